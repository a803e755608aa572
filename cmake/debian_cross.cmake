# What a cross build with Debian's cross compilers shares: the compilers for
# target_triple, and the target's C library and its headers in
# /usr/TRIPLE (target_root), where every library and package is looked for.
# Each toolchain file sets CMAKE_SYSTEM_PROCESSOR and target_triple, then
# includes this.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${target_triple}-g++)
# GoogleTest's own build needs the C compiler too.
set(CMAKE_C_COMPILER ${target_triple}-gcc)

set(target_root /usr/${target_triple})
set(CMAKE_FIND_ROOT_PATH ${target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
