# SPDX-License-Identifier: MIT
# Reads the floor map (cmake/floors.txt) and makes its libraries: bx_NAME for
# each library named there, in order, each linked to the floor under it, a
# room linked to the hall. Each folder's CMakeLists.txt lists its sources with
# brindlex_sources(); a folder that builds nothing in this build (a room the
# page has no use for) simply lists none. Every library is then linked whole
# over what it may use into a program floor_check_NAME, so that a lower floor
# cannot reach a symbol of a higher one even where the whole program would
# have linked it from elsewhere.

# Adds sources to the library of the folder being read, making the library
# on first use.
function(brindlex_sources)
  if(NOT TARGET ${floor_library})
    add_library(${floor_library} STATIC)
    target_include_directories(${floor_library} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${floor_library} PUBLIC ${floor_links})
  endif()
  target_sources(${floor_library} PRIVATE ${ARGN})
endfunction()

file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/floors.txt floor_lines)
set(below "")      # the highest floor so far
set(hall "")       # the floor the rooms stand on
set(floor_libraries "")
foreach(line IN LISTS floor_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(GET fields 0 folder)
  list(GET fields 2 name)
  list(LENGTH fields count)
  set(room FALSE)
  if(count GREATER 3)
    list(GET fields 3 mark)
    if(mark STREQUAL "room")
      set(room TRUE)
    endif()
  endif()
  if(name STREQUAL "-")
    continue()  # a file the program is built from, no library
  endif()
  set(floor_library bx_${name})
  if(room)
    set(floor_links ${hall})
  else()
    set(floor_links ${below})
  endif()
  if(NOT TARGET ${floor_library})
    list(APPEND floor_libraries ${floor_library})
  endif()
  add_subdirectory(${CMAKE_SOURCE_DIR}/src/${folder} ${CMAKE_BINARY_DIR}/src/${folder})
  if(TARGET ${floor_library} AND NOT room)
    set(below ${floor_library})
    set(hall ${floor_library})
  endif()
endforeach()

file(WRITE ${CMAKE_BINARY_DIR}/floor_check_main.cpp "int main() { return 0; }\n")
foreach(lib IN LISTS floor_libraries)
  if(TARGET ${lib})
    string(REGEX REPLACE "^bx_" "" name ${lib})
    get_target_property(links ${lib} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    add_executable(floor_check_${name} ${CMAKE_BINARY_DIR}/floor_check_main.cpp)
    target_link_libraries(floor_check_${name} PRIVATE -Wl,--whole-archive ${lib}
                          -Wl,--no-whole-archive ${links})
  endif()
endforeach()
