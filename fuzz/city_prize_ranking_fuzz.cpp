#include "city_prize_ranking.h"
#include "fuzz_input.h"

#include <cstdlib>

namespace {

// Every record through the read-ahead queue, however small the index.
void sempre_com_fila(line_reader &in, output_writer &out)
{
	city_prize_ranking_com_fila(in, out, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	if (run_on_fuzz_input(data, size, city_prize_ranking) != run_on_fuzz_input(data, size, sempre_com_fila))
		std::abort();
	return 0;
}
