# A cross build for 64-bit IBM Z Linux with Debian's cross compiler
# (g++-s390x-linux-gnu, with the s390x C library in /usr/s390x-linux-gnu):
# a big-endian machine, where every answer must be the one a little-endian
# machine gives. The tests run the programs under qemu-user's qemu-s390x,
# which finds the target's loader and libraries in the same place.

set(CMAKE_SYSTEM_PROCESSOR s390x)
set(target_triple s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-s390x -L ${target_root})
