#include "fuel_economy_report.h"
#include "fuzz_input.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Each line that a quick way reads, with the reader's padding behind it,
// must give the plain way's figure, bit for bit.
void check_quick_figures(std::string_view input)
{
	while (!input.empty()) {
		const std::size_t newline_at = input.find('\n');
		const std::size_t length = newline_at == std::string_view::npos ? input.size() : newline_at;
		const std::string padded = std::string(input.substr(0, length)) + std::string(line_padding, '5');
		const std::string_view line(padded.data(), length);
		input.remove_prefix(newline_at == std::string_view::npos ? length : length + 1);
		const float plain = consumo_simples(line);
		float quick = 0;
		if (consumo_rapido(line, quick) && std::memcmp(&quick, &plain, sizeof quick) != 0)
			std::abort();
		// The same line with its newline, as carro_rapido finds it in the
		// reader's buffer.
		std::string with_newline = padded;
		with_newline[length] = '\n';
		const std::size_t taken = carro_rapido(std::string_view(with_newline.data(), length + 1), quick);
		if (taken != 0 && (taken != length + 1 || std::memcmp(&quick, &plain, sizeof quick) != 0))
			std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	// The program, which takes the common lines from the reader's buffer,
	// against its plain reading of the same bytes.
	if (run_on_fuzz_input(data, size, fuel_economy_report) != run_on_fuzz_input(data, size, fuel_economy_report_simples))
		std::abort();
	if (size > 0)
		check_quick_figures(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
	return 0;
}
