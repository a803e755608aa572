#include "fuel_economy_report.h"
#include "fuzz_input.h"

#include "line_walk.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Each line that the quick way takes, as the walk over the reader's buffer
// hands it over with the padding behind, must give the plain way's figure,
// bit for bit.
void check_quick_figures(std::string_view input)
{
	const std::string padded = std::string(input) + std::string(line_padding, '5');
	line_walk w = walk_lines(std::string_view(padded.data(), input.size()));
	std::string_view line;
	while (next_line(w, line)) {
		float quick = 0;
		const float plain = consumo_plain(line);
		if (consumo_quick(line, current_masks(w), quick) && std::memcmp(&quick, &plain, sizeof quick) != 0)
			std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	// The program, which takes the lines from the reader's buffer, against
	// its plain reading of the same bytes.
	if (run_on_fuzz_input(data, size, fuel_economy_report) != run_on_fuzz_input(data, size, fuel_economy_report_plain))
		std::abort();
	if (size > 0)
		check_quick_figures(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
	return 0;
}
