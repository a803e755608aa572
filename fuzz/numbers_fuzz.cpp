// The conversions against the C library: any text, bit for bit.
#include "numbers.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	const char *terminated = text.c_str();

	const double expected = std::strtod(terminated, nullptr);
	const double got = atof_view(std::string_view(terminated));
	if (std::memcmp(&expected, &got, sizeof got) != 0)
		__builtin_trap();

	// atof_padded reads past the text: the bytes there, here the input's
	// first ones, must not change what it gives.
	std::string padded = text;
	for (std::size_t i = 0; i < number_padding; ++i)
		padded += size > 0 ? text[i % size] : '9';
	const double got_padded = atof_padded(std::string_view(padded.data(), size));
	if (std::memcmp(&expected, &got_padded, sizeof got_padded) != 0)
		__builtin_trap();

	double got_short = 0;
	if (short_decimal(std::string_view(padded.data(), size), got_short) &&
	    std::memcmp(&expected, &got_short, sizeof got_short) != 0)
		__builtin_trap();

	const long reference = std::strtol(terminated, nullptr, 10);
	const int saturated = reference > INT_MAX ? INT_MAX : reference < INT_MIN ? INT_MIN : static_cast<int>(reference);
	if (atoi_view(std::string_view(terminated)) != saturated)
		__builtin_trap();
	return 0;
}
