#pragma once

#include "digit_words.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// atoi over a span: leading white space, an optional sign, then the longest
// run of decimal digits; 0 without digits. Values beyond int saturate at
// INT_MIN or INT_MAX.
int atoi_view(std::string_view text);

// atof over a span: the value strtod reads from its start in the C locale,
// whatever locale the process has set (decimals, exponents, hex floats,
// inf, infinity, nan, nan(...)); 0 when no number begins there.
double atof_view(std::string_view text);

// The readable bytes that atof_padded may look at past the end of its text.
inline constexpr std::size_t number_padding = 16;

// atof_view of a text that at least number_padding readable bytes follow in
// memory, of any value: the same result, read a block at a time.
double atof_padded(std::string_view text);


// A short decimal taken apart: its value is mantissa / 10^decimals, negated
// when `negative`, and only when `valid`.
struct short_decimal_parts {
	std::uint32_t mantissa;
	unsigned decimals;
	bool negative;
	bool valid;
};

// The parts of a text of one to eight bytes that is all an optional '-',
// one or more digits and optionally a point and more digits, such as 51,
// -23, 5. or 59.9, when number_padding readable bytes of any value follow
// it in memory; not valid for any other text. One word holds the text
// after the sign: the point is found in it as a byte equal to '.', the
// digits behind it are moved up a byte to close up behind those before it,
// and the eight digits are checked and valued at once, without a branch.
// Inline, so that the fields of a line are taken apart side by side.
inline short_decimal_parts read_short_decimal(std::string_view text)
{
	using namespace digit_words;
	const char *p = text.data();
	const bool negative = !text.empty() && *p == '-';
	const std::size_t after_sign = text.size() - (negative ? 1 : 0);
	const bool fits = after_sign - 1 < 7; // 1 to 7 bytes
	const unsigned n = fits ? static_cast<unsigned>(after_sign) : 1;
	const std::uint64_t word = word_at(p + (negative ? 1 : 0));
	// Bit 7 of byte n stands for the end, when there is no point before it.
	const std::uint64_t stops = point_bytes(word, n) | std::uint64_t{0x80} << (8 * n);
	const auto whole = static_cast<unsigned>(std::countr_zero(stops)) / 8;
	const unsigned digits = whole < n ? n - 1 : n;
	const std::uint64_t before = (std::uint64_t{1} << (8 * whole)) - 1;
	const std::uint64_t joined =
		as_eight_digits((word & before) | ((word >> 8) & ~before), digits == 0 ? 1 : digits);
	const bool valid = fits && whole != 0 && all_digits(joined);
	return {static_cast<std::uint32_t>(eight_digits_value(joined)), digits - whole, negative, valid};
}

// The value of valid parts, as atof_view gives it for their text: the
// mantissa and its power of ten are exact, so the one division rounds as
// strtod does.
inline double short_decimal_value(short_decimal_parts parts)
{
	const double magnitude = static_cast<double>(parts.mantissa) / digit_words::exact_powers_of_ten[parts.decimals];
	return parts.negative ? -magnitude : magnitude;
}

// atof_view of a short decimal (see read_short_decimal) in `value`, and
// true; false, and `value` unchanged, for any other text.
inline bool short_decimal(std::string_view text, double &value)
{
	const short_decimal_parts parts = read_short_decimal(text);
	if (parts.valid)
		value = short_decimal_value(parts);
	return parts.valid;
}
