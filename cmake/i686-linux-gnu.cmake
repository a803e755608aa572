# A cross build for 32-bit x86 Linux with Debian's cross compiler
# (g++-i686-linux-gnu, with the i386 C library in /usr/i686-linux-gnu).
# An x86-64 kernel runs its programs natively: the tests start them through
# the cross C library's own loader, which needs no 32-bit libraries
# installed on the system. (Under qemu-i386 7.2, the tests that wait for
# input that is not there yet spin without end.)

set(CMAKE_SYSTEM_PROCESSOR i686)
set(target_triple i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR ${target_root}/lib/ld-linux.so.2 --library-path ${target_root}/lib)
