#include "fuzz_input.h"
#include "recipe_totals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	run_on_fuzz_input(data, size, recipe_totals);
	return 0;
}
