#pragma once

// The one exact reader of the decimals that honest data holds: an optional
// sign, up to 19 digits and a point anywhere among them. Every other text is
// left to atof_view and atoi_view, so that the results are theirs always.

#include "digit_words.h"
#include "numbers.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The readable bytes of any value that must follow in memory the text handed
// to the readers below: a line of a line_reader, or a field within one,
// has them.
inline constexpr std::size_t decimal_padding = 32;

// value = mantissa / 10^decimals, negated when `negative`.
struct decimal_parts {
	std::uint64_t mantissa;
	unsigned decimals;
	bool negative;
};

namespace decimal_reader_detail {

inline constexpr unsigned max_digits = 19;
inline constexpr std::uint64_t max_exact_mantissa = std::uint64_t{1} << 53;

inline constexpr std::uint64_t powers_of_ten[] = {1,
                                                  10,
                                                  100,
                                                  1000,
                                                  10000,
                                                  100000,
                                                  1000000,
                                                  10000000,
                                                  100000000,
                                                  1000000000,
                                                  10000000000,
                                                  100000000000,
                                                  1000000000000,
                                                  10000000000000,
                                                  100000000000000,
                                                  1000000000000000,
                                                  10000000000000000,
                                                  100000000000000000,
                                                  1000000000000000000,
                                                  10000000000000000000u};

inline bool is_space(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

// inf, infinity and nan, in any case.
inline bool may_begin_a_word_number(char c)
{
	return c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

// After the digits: an exponent, or the x of a hex number after a 0.
inline bool continues_a_number(char c)
{
	return c == 'e' || c == 'E' || c == 'x' || c == 'X';
}

// Adds the run of decimal digits from p on to n; returns its end.
inline const char *accumulate_digits(const char *p, const char *end, std::uint64_t &n)
{
	for (; p != end; ++p) {
		const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
		if (digit > 9)
			break;
		n = n * 10 + digit;
	}
	return p;
}

} // namespace decimal_reader_detail

enum class decimal_shape { plain, no_number, needs_strtod };

// Leading C-locale white space, an optional sign, then up to 19 digits with
// a point anywhere among them (at least one digit), stopped by any byte that
// cannot continue a number and with a mantissa up to 2^53: plain, with its
// parts. Text without a digit there, that could not begin inf, nan or a hex
// number either: no_number, the parts of +0, as atof gives. Anything else
// (more digits, an exponent or an x ahead, inf or nan, a mantissa beyond
// 2^53): needs_strtod, and the parts are unspecified.
[[gnu::always_inline]] inline decimal_shape read_decimal_parts(std::string_view text, decimal_parts &parts);

// The value of plain parts: the mantissa and the power of ten are exact
// doubles, so the one division rounds as strtod does.
inline double decimal_value(decimal_parts parts)
{
	const double magnitude =
		static_cast<double>(parts.mantissa) / digit_words::exact_powers_of_ten[parts.decimals];
	return parts.negative ? -magnitude : magnitude;
}

// atof_view(text), bit for bit, always.
inline double read_decimal(std::string_view text)
{
	decimal_parts parts;
	switch (read_decimal_parts(text, parts)) {
	case decimal_shape::plain:
		return decimal_value(parts);
	case decimal_shape::no_number:
		return 0;
	case decimal_shape::needs_strtod:
		break;
	}
	return atof_view(text);
}

// atoi_view(text), always: the digits before the point, saturated at the
// bounds of int.
inline int read_integer(std::string_view text)
{
	decimal_parts parts;
	const decimal_shape shape = read_decimal_parts(text, parts);
	if (shape == decimal_shape::needs_strtod)
		return atoi_view(text);
	std::uint64_t whole = parts.mantissa;
	if (parts.decimals != 0)
		whole /= decimal_reader_detail::powers_of_ten[parts.decimals];
	if (whole > INT_MAX)
		return parts.negative ? INT_MIN : INT_MAX;
	const int value = static_cast<int>(whole);
	return parts.negative ? -value : value;
}

[[gnu::always_inline]] inline decimal_shape read_decimal_parts(std::string_view text, decimal_parts &parts)
{
	using namespace decimal_reader_detail;
	const char *p = text.data();
	const char *const end = p + text.size();
	while (p != end && is_space(*p))
		++p;
	bool negative = false;
	if (p != end && (*p == '+' || *p == '-'))
		negative = *p++ == '-';
	const char *const number_start = p;
	// The mantissa wraps past 19 digits, which are then refused.
	std::uint64_t mantissa = 0;
	p = accumulate_digits(p, end, mantissa);
	std::size_t digits = static_cast<std::size_t>(p - number_start);
	std::size_t decimals = 0;
	if (p != end && *p == '.') {
		const char *const decimals_start = ++p;
		p = accumulate_digits(p, end, mantissa);
		decimals = static_cast<std::size_t>(p - decimals_start);
		digits += decimals;
	}
	if (digits == 0) {
		if (number_start != end && may_begin_a_word_number(*number_start))
			return decimal_shape::needs_strtod;
		parts = {0, 0, false};
		return decimal_shape::no_number;
	}
	if (digits > max_digits || (p != end && continues_a_number(*p)) || mantissa > max_exact_mantissa)
		return decimal_shape::needs_strtod;
	parts = {mantissa, static_cast<unsigned>(decimals), negative};
	return decimal_shape::plain;
}
