#include "city_prize_ranking.h"
#include "fuzz_input.h"

#include <cstdlib>

namespace {

// Every record added in a batch, however small the index.
void sempre_em_lotes(line_reader &in, output_writer &out)
{
	city_prize_ranking_em_lotes(in, out, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	if (run_on_fuzz_input(data, size, city_prize_ranking) != run_on_fuzz_input(data, size, sempre_em_lotes))
		std::abort();
	return 0;
}
