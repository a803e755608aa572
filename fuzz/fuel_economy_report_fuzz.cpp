#include "fuel_economy_report.h"
#include "fuzz_input.h"

#include "line_reader.h"

#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Each line that the quick way takes, with the bytes that follow it in the
// input and then the padding behind, must give the plain way's figure, bit
// for bit.
void check_quick_figures(std::string_view input)
{
	const std::string padded = std::string(input) + std::string(line_padding, '5');
	for (std::size_t start = 0; start < input.size();) {
		const std::size_t newline_at = std::min(input.find('\n', start), input.size());
		const std::string_view line(padded.data() + start, newline_at - start);
		const float plain = consumo_plain(line);
		float quick = 0;
		if (consumo_quick(line, quick) && std::memcmp(&quick, &plain, sizeof quick) != 0)
			std::abort();
		start = newline_at + 1;
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	// The quick way, which takes the lines from the reader's buffer, against
	// the plain reading of the same bytes.
	if (run_on_fuzz_input(data, size, fuel_economy_report_quick) !=
	    run_on_fuzz_input(data, size, fuel_economy_report_plain))
		std::abort();
	if (size > 0)
		check_quick_figures(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
	return 0;
}
