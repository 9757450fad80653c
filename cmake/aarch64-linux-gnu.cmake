# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu) and the arm64 libraries of multiarch (libpng-dev:arm64, libgif-dev:arm64,
# libgtest-dev:arm64, libstdc++6:arm64); ctest runs the built programs under
# qemu-user. Usage (scripts/test-portable does it):
#   cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 libraries sit beside the host's: pkg-config must see only theirs.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The programs run on the arm64 loader and libraries of multiarch, where the
# system keeps them. Not with -L /usr/aarch64-linux-gnu (the cross compiler's
# copies): under the qemu of Debian 12 a child that such a program forks then
# spins before its first system call, and the tests that fork never end.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64)
