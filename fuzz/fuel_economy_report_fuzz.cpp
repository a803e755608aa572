#include "fuel_economy_report.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	run_on_fuzz_input(data, size, fuel_economy_report);
	return 0;
}
