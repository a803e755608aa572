# Offsets of 64 bits on every machine. A 32-bit C library (i686) has a
# 32-bit off_t unless asked for large files: fstat then fails with EOVERFLOW
# on a file past 2 GiB, which hid the refusal of input that is also the
# output, and lseek cannot return an offset past it. Where off_t is 64 bits
# already, nothing is added.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <sys/types.h>
static_assert(sizeof(off_t) >= 8);
int main() {}
" off_t_has_64_bits)
if(NOT off_t_has_64_bits)
	add_compile_definitions(_FILE_OFFSET_BITS=64)
endif()
