#pragma once

// An integer read through the decimal reader's parts, for the tests and the
// fuzz target to hold those parts to atoi_view.

#include "decimal_reader.h"
#include "numbers.h"

#include <climits>
#include <cstdint>
#include <string_view>

// atoi_view(text), always: the digits before the point, saturated at the
// bounds of int.
inline int read_integer(std::string_view text)
{
	decimal_parts parts;
	if (read_decimal_parts_plain(text, parts) == decimal_shape::needs_strtod)
		return atoi_view(text);
	std::uint64_t whole = parts.mantissa;
	for (unsigned d = 0; d < parts.decimals; ++d)
		whole /= 10;
	if (whole > INT_MAX)
		return parts.negative ? INT_MIN : INT_MAX;
	const int value = static_cast<int>(whole);
	return parts.negative ? -value : value;
}
