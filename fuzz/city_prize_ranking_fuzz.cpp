#include "city_prize_ranking.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	run_on_fuzz_input(data, size, city_prize_ranking);
	return 0;
}
