# A cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu, with the arm64 C library in /usr/aarch64-linux-gnu).
# The tests run the programs under qemu-user's qemu-aarch64, which finds the
# target's loader and libraries in the same place.

set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(target_triple aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${target_root})
