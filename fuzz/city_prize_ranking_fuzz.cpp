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

// The quick way, with and without batches, writes what the plain reading
// writes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const auto plain = run_on_fuzz_input(data, size, city_prize_ranking_plain);
	if (run_on_fuzz_input(data, size, city_prize_ranking_quick) != plain ||
	    run_on_fuzz_input(data, size, sempre_em_lotes) != plain)
		std::abort();
	return 0;
}
