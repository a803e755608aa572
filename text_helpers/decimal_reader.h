#pragma once

// The one exact reader of the decimals that honest data holds: an optional
// sign, up to 19 digits with a mantissa up to 2^53, and a point anywhere
// among them. Every other text is left to atof_view, so that the results are
// its own always.

#include "digit_words.h"
#include "little_endian.h"
#include "numbers.h"
#include "quick_ways.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The readable bytes of any value that must follow in memory the text handed
// to the readers below: a line of a line_reader, or a field within one,
// has them. The quick forms read words of them.
inline constexpr std::size_t decimal_padding = 32;

// value = mantissa / 10^decimals, negated when `negative`.
struct decimal_parts {
	std::uint64_t mantissa;
	unsigned decimals;
	bool negative;
};

enum class decimal_shape { plain, no_number, needs_strtod };

namespace decimal_reader_detail {

inline bool is_space(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

inline bool is_digit(char c)
{
	return static_cast<unsigned char>(c) - unsigned{'0'} <= 9;
}

// Adds the run of decimal digits from p on to n, and moves p past it;
// returns its length. n wraps past 19 digits, which are then refused.
inline std::size_t accumulate_digits(const char *&p, const char *end, std::uint64_t &n)
{
	const char *const start = p;
	for (; p != end; ++p) {
		const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
		if (digit > 9)
			break;
		n = n * 10 + digit;
	}
	return static_cast<std::size_t>(p - start);
}

// The first byte after the leading white space and an optional sign.
[[gnu::always_inline]] inline const char *skip_spaces_and_sign(const char *p, const char *end, bool &negative)
{
	while (p != end && is_space(*p))
		++p;
	if (p != end && (*p == '+' || *p == '-'))
		negative = *p++ == '-';
	return p;
}

// A figure without a digit that begins at p: the parts of +0, as atof
// gives, unless strtod could read inf, infinity or nan there.
[[gnu::always_inline]] inline decimal_shape no_digits(const char *p, const char *end, decimal_parts &parts)
{
	if (p != end && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
		return decimal_shape::needs_strtod;
	parts = {0, 0, false};
	return decimal_shape::no_number;
}

// The figure from p on, after leading white space and a sign, which follows
// the `digits` that `parts` holds already, and their point when
// `after_point`: its further digits, then the checks that strtod would read
// no more of it (no exponent, no x of a hex number).
[[gnu::always_inline]] inline decimal_shape read_rest_of_figure(const char *p, const char *end, std::size_t digits,
                                                                bool after_point, decimal_parts &parts)
{
	const char *const number_start = p;
	std::uint64_t mantissa = parts.mantissa;
	std::size_t decimals = parts.decimals;
	if (!after_point) {
		digits += accumulate_digits(p, end, mantissa);
		after_point = p != end && *p == '.';
		p += after_point;
	}
	if (after_point) {
		const std::size_t more = accumulate_digits(p, end, mantissa);
		decimals += more;
		digits += more;
	}
	if (digits == 0)
		return no_digits(number_start, end, parts);
	if (digits > 19 || (p != end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X')) ||
	    mantissa > std::uint64_t{1} << 53)
		return decimal_shape::needs_strtod;
	parts = {mantissa, static_cast<unsigned>(decimals), parts.negative};
	return decimal_shape::plain;
}

// The high bit of each byte of the word that is not a decimal digit, right
// up to the first such byte. Each byte less '0' is its digit; a byte past 9
// or below 0 sets its high bit in `beyond_nine` or in `digits`. A borrow or
// a carry starts only at such a byte and goes only to the bytes after it.
inline std::uint64_t non_digits(std::uint64_t word)
{
	constexpr std::uint64_t byte_ones = 0x0101010101010101;
	const std::uint64_t digits = word - digit_words::zero_digits;
	const std::uint64_t beyond_nine = digits + 0x76 * byte_ones;
	return (digits | beyond_nine) & 0x80 * byte_ones;
}

} // namespace decimal_reader_detail

// Leading C-locale white space, an optional sign, then up to 19 digits with
// a point anywhere among them (at least one digit), stopped by any byte that
// cannot continue a number and with a mantissa up to 2^53: plain, with its
// parts. Text without a digit there, that could not begin inf, nan or a hex
// number either: no_number, the parts of +0, as atof gives. Anything else
// (more digits, an exponent or an x ahead, inf or nan, a mantissa beyond
// 2^53): needs_strtod, and the parts mean nothing. A byte at a time.
[[gnu::always_inline]] inline decimal_shape read_decimal_parts_plain(std::string_view text, decimal_parts &parts)
{
	using namespace decimal_reader_detail;
	const char *const end = text.data() + text.size();
	bool negative = false;
	const char *const p = skip_spaces_and_sign(text.data(), end, negative);
	parts = {0, 0, negative};
	return read_rest_of_figure(p, end, 0, false, parts);
}

// The same, the figure after the white space and the sign read as one word
// of the padding's bytes, its digits after a point closed up behind those
// before it, and only what lies past eight digits a byte at a time: fewer
// steps than the byte loop from some four digits on, more on the shortest
// figures.
[[gnu::always_inline]] inline decimal_shape read_decimal_parts_quick(std::string_view text, decimal_parts &parts)
{
	using namespace decimal_reader_detail;
	const char *p = text.data();
	std::size_t size = text.size();
	bool negative = false;
	if (size == 0 || !is_digit(*p)) [[unlikely]] {
		const char *const end = p + size;
		p = skip_spaces_and_sign(p, end, negative);
		// An empty text may have no memory behind it.
		if (p == end)
			return no_digits(p, end, parts);
		size = static_cast<std::size_t>(end - p);
	}
	const std::uint64_t word = load_le64(p);
	const std::uint64_t ends = non_digits(word);
	const auto whole = static_cast<unsigned>(std::min<std::size_t>(std::countr_zero(ends) / 8, size));
	std::uint64_t digits_word = word;
	unsigned digits = whole;
	const bool pointed = whole < size && p[whole] == '.';
	if (pointed) {
		// The bytes before the first that is not a digit, all eight when
		// there is none, then those after the point, read a byte later.
		const std::uint64_t before = ((ends & -ends) >> 7) - 1;
		digits_word = (word & before) | (load_le64(p + 1) & ~before);
		digits = static_cast<unsigned>(std::min<std::size_t>(std::countr_zero(non_digits(digits_word)) / 8, size - 1));
	}
	if (digits == 0)
		return no_digits(p, p + size, parts);
	// The digits less '0' moved to the end of the word behind zeros: a
	// borrow from the bytes after them goes out at the top.
	const std::uint64_t values = (digits_word - digit_words::zero_digits) << (8 * (8 - digits));
	parts = {digit_words::eight_digits_value(values + digit_words::zero_digits), digits - whole, negative};
	// Only a byte from '.' on may go on with the figure: a digit past the
	// word, a point, an exponent, the x of a hex number.
	const std::size_t after = digits + pointed;
	if (after < size && static_cast<unsigned char>(p[after]) >= '.')
		return read_rest_of_figure(p + after, p + size, digits, pointed, parts);
	return decimal_shape::plain;
}

// The value of plain parts (and of no_number's, +0): the mantissa and the
// power of ten are exact doubles, so the one division rounds as strtod does.
inline double decimal_value(decimal_parts parts)
{
	// Within 2^53, the mantissa converts as a signed number, in fewer steps.
	const double magnitude = static_cast<double>(static_cast<std::int64_t>(parts.mantissa)) /
	                         digit_words::exact_powers_of_ten[parts.decimals];
	return parts.negative ? -magnitude : magnitude;
}

// atof_view(text), bit for bit, always.
inline double read_decimal_plain(std::string_view text)
{
	decimal_parts parts;
	return read_decimal_parts_plain(text, parts) == decimal_shape::needs_strtod ? atof_view(text) : decimal_value(parts);
}

// The same, through read_decimal_parts_quick: for long figures, as prizes.
inline double read_decimal_quick(std::string_view text)
{
	decimal_parts parts;
	const decimal_shape shape = quick_ways ? read_decimal_parts_quick(text, parts) : read_decimal_parts_plain(text, parts);
	return shape == decimal_shape::needs_strtod ? atof_view(text) : decimal_value(parts);
}
