/*
 * Aborts unless the quick recipe totals, read in chunks sized by the first byte, equal the plain
 * reading of the remaining bytes.
 */
#include "fuzz_input.h"
#include "recipe_totals.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The plain reading, of the whole input at once.
std::string plain_reading(std::string_view input)
{
	std::string output;
	output_writer out = memory_writer(output);
	line_reader in = memory_reader(input, 0, &out);
	recipe_totals_plain(in, out);
	flush_output(out);
	return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string output = run_on_fuzz_input(data, size, recipe_totals_quick);
	// With no input there is no chunk byte to skip, and size - 1 would wrap.
	const std::string_view input = size > 0 ? std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1)
	                                        : std::string_view();
	if (output != plain_reading(input))
		std::abort();
	return 0;
}
