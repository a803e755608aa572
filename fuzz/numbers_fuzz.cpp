// The conversions against the C library, and the decimal reader against
// them: any text, bit for bit.
#include "decimal_reader.h"
#include "numbers.h"
#include "../tests/unit/read_integer.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// read_decimal_plain, its quick form and read_integer of the text, with
// decimal_padding bytes of the text's own behind it, against atof_view and
// atoi_view; the quick form's parts against the plain reading's.
void expect_reader_as_views(const std::string &text)
{
	std::string padded = text;
	for (std::size_t i = 0; i < decimal_padding; ++i)
		padded += text.empty() ? '5' : text[i % text.size()];
	const std::string_view view(padded.data(), text.size());
	const double expected = atof_view(text);
	const double plain_value = read_decimal_plain(view);
	const double quick_value = read_decimal_quick(view);
	if (std::memcmp(&expected, &plain_value, sizeof plain_value) != 0 ||
	    std::memcmp(&expected, &quick_value, sizeof quick_value) != 0)
		__builtin_trap();
	if (read_integer(view) != atoi_view(text))
		__builtin_trap();
	decimal_parts plain_parts{};
	decimal_parts quick_parts{};
	const decimal_shape shape = read_decimal_parts_plain(view, plain_parts);
	if (read_decimal_parts_quick(view, quick_parts) != shape)
		__builtin_trap();
	if (shape != decimal_shape::needs_strtod &&
	    (quick_parts.mantissa != plain_parts.mantissa || quick_parts.decimals != plain_parts.decimals ||
	     quick_parts.negative != plain_parts.negative))
		__builtin_trap();
}

// A figure made of the input: a sign or none, 1 to 19 digits from its
// bytes, a point at a place its second byte chooses or none, and the line
// end or separator its third byte chooses, so that every width and CRLF
// are drawn.
std::string figure_of(const std::uint8_t *data, std::size_t size)
{
	if (size < 3)
		return {};
	static const char *const signs[] = {"", "-", "+", ""};
	static const char *const ends[] = {"", "\r", "\r\n", " ", ";", "\n", "e1", "x"};
	const unsigned width = 1 + data[0] % 19;
	std::string figure = signs[data[1] >> 6];
	for (unsigned i = 0; i < width; ++i)
		figure += static_cast<char>('0' + (3 + i < size ? data[3 + i] : i) % 10);
	const unsigned point = data[1] % 32;
	if (point <= width)
		figure.insert(figure.size() - width + point, ".");
	return figure + ends[data[2] % 8];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	const char *terminated = text.c_str();

	const double expected = std::strtod(terminated, nullptr);
	const double got = atof_view(std::string_view(terminated));
	if (std::memcmp(&expected, &got, sizeof got) != 0)
		__builtin_trap();

	const long reference = std::strtol(terminated, nullptr, 10);
	const int saturated = reference > INT_MAX ? INT_MAX : reference < INT_MIN ? INT_MIN : static_cast<int>(reference);
	if (atoi_view(std::string_view(terminated)) != saturated)
		__builtin_trap();

	expect_reader_as_views(text);
	expect_reader_as_views(text + "\r");
	expect_reader_as_views(figure_of(data, size));
	return 0;
}
