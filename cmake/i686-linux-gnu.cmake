# A cross build for 32-bit x86 Linux with Debian's cross compiler
# (g++-i686-linux-gnu, with the i386 C library in /usr/i686-linux-gnu).
# An x86-64 kernel runs its programs natively: the tests start them through
# the cross C library's own loader, which needs no 32-bit libraries
# installed on the system.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(target_triple i686-linux-gnu)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)
set(CMAKE_C_COMPILER ${target_triple}-gcc)

set(target_root /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${target_root}/lib/ld-linux.so.2 --library-path ${target_root}/lib)
