# A cross build for 64-bit ARM Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu, with the arm64 C library in /usr/aarch64-linux-gnu).
# The tests run the programs under qemu-user's qemu-aarch64, which finds the
# target's loader and libraries in the same place.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(target_triple aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)
set(CMAKE_C_COMPILER ${target_triple}-gcc)

set(target_root /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${target_root})
