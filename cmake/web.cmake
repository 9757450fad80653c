# SPDX-License-Identifier: MIT
# The browser page (emcmake cmake -DBRINDLEX_WEB=ON; scripts/web does it): the
# program's floors as they are, the hall and the page's own room
# (src/host/page), into BRINDLEX_WEB_DIR beside the page and the help file
# packed in.
# With BRINDLEX_WEB_SIMD (ON unless asked otherwise) every floor is compiled
# with -msimd128 and the engine takes its 128-bit path: set in CMakeLists.txt,
# before the floors are made.
set(BRINDLEX_WEB_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where the served files go")

add_executable(brindlex ${page_program_sources})
target_link_libraries(brindlex PRIVATE bx_page)
set_target_properties(brindlex PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY
                                                        ${BRINDLEX_WEB_DIR})
# The program's loops block as they do on a PC: ASYNCIFY turns the host's
# waits into yields to the browser. It instruments the functions that may be
# on the stack at such a wait (-sASYNCIFY_ADVISE lists them): the firmware
# calls, which may present and let the page have its turn, and their callers,
# Go's loop among them, but not the engine, which never calls out. The
# current directory is the browser's
# storage (the page keeps it in IndexedDB itself); the help file is in the
# program's folder, /brindlex.
set(web_async_imports "['web_wait_input','web_sleep','web_yield','web_keep','web_refresh']")
target_link_options(
  brindlex PRIVATE
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=${web_async_imports}"
  -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  "--embed-file=${CMAKE_SOURCE_DIR}/share/brindlex.hlp@/brindlex/brindlex.hlp")
set_property(TARGET brindlex APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/share/brindlex.hlp)
configure_file(${CMAKE_SOURCE_DIR}/web/index.html ${BRINDLEX_WEB_DIR}/index.html COPYONLY)

# The engine's paths as the page has them (bx_life, compiled as above),
# step by step against the reference under Node: tests/life/wasm_oracle.cpp.
# scripts/web builds and runs it after the page; it stays out of the served
# folder.
add_executable(wasm_oracle ${CMAKE_SOURCE_DIR}/tests/life/wasm_oracle.cpp)
target_link_libraries(wasm_oracle PRIVATE bx_life)
target_link_options(wasm_oracle PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)
set_target_properties(wasm_oracle PROPERTIES SUFFIX ".js")
