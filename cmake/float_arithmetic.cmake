# fuel_economy_report computes in single precision and hemisphere_finder and
# city_prize_ranking in double: each result must be rounded to its type. On
# 32-bit x86 the compilers evaluate floating point on the x87 unit, in 80-bit
# registers, unless asked for SSE2 arithmetic. A build asks for it there, and
# refuses to configure for a machine whose compiler cannot do without excess
# precision, whose programs would list other cars.
include(CheckCXXSourceCompiles)
include(CMakePushCheckState)

set(float_in_own_precision "
#include <cfloat>
static_assert(FLT_EVAL_METHOD == 0, \"float and double evaluated wider\");
int main() { return 0; }
")
check_cxx_source_compiles("${float_in_own_precision}" float_arithmetic_exact)
if(NOT float_arithmetic_exact)
	cmake_push_check_state(RESET)
	set(CMAKE_REQUIRED_FLAGS "-msse2 -mfpmath=sse")
	check_cxx_source_compiles("${float_in_own_precision}" float_arithmetic_exact_with_sse2)
	cmake_pop_check_state()
	if(float_arithmetic_exact_with_sse2)
		add_compile_options(-msse2 -mfpmath=sse)
	else()
		message(FATAL_ERROR "${CMAKE_CXX_COMPILER} evaluates float and double expressions in a wider "
			"precision (FLT_EVAL_METHOD is not 0), even with -msse2 -mfpmath=sse. The programs need "
			"IEEE single and double arithmetic rounded at every step: build them for a machine "
			"with such arithmetic (x86-64, aarch64, or 32-bit x86 with SSE2).")
	endif()
endif()
