#include "fuzz_input.h"
#include "numbers.h"
#include "recipe_totals.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The plain reading: every line through read_line, every order line split
// the plain way, every report put together in full.
std::string plain_reading(std::string_view input)
{
	std::string output;
	line_reader in = memory_reader(input);
	pedidos p;
	std::string_view line;
	while (read_line(in, line, newline::drop) && !line.starts_with('0')) {
		const int q = atoi_view(line);
		for (int i = 0; i < q && read_line(in, line, newline::drop); ++i)
			adiciona_pedido(p, line);
		output += relatorio_completo(p);
	}
	return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string output = run_on_fuzz_input(data, size, recipe_totals);
	const std::string_view input = size > 0 ? std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1)
	                                        : std::string_view();
	if (output != plain_reading(input))
		std::abort();
	return 0;
}
