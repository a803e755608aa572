#include "numbers.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_space(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(char c)
{
	return c >= '0' && c <= '9';
}

std::size_t skip_spaces(std::string_view text)
{
	std::size_t i = 0;
	while (i < text.size() && is_space(text[i]))
		++i;
	return i;
}

bool may_be_in_number(char c)
{
	return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
	       c == '+' || c == '-' || c == '_' || c == '(' || c == ')';
}

// strtod needs a terminated string: hand it the longest prefix that can
// belong to a number, so the copy stays short whatever follows.
double atof_by_strtod(std::string_view text, std::size_t number_start)
{
	std::size_t end = number_start;
	while (end < text.size() && may_be_in_number(text[end]))
		++end;
	const std::string copy(text.substr(number_start, end - number_start));
	return std::strtod(copy.c_str(), nullptr);
}

// Exact powers of ten: every one up to 1e22 is a double without rounding.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal with at most 19 significant digits whose mantissa fits a
// double exactly and whose power of ten is exact is converted with a single
// correctly rounded multiplication or division, so the result is the one
// strtod gives. Everything else goes to strtod itself.
[[gnu::noinline]] double atof_in_full(std::string_view text)
{
	const std::size_t number_start = skip_spaces(text);
	std::size_t i = number_start;
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-'))
		negative = text[i++] == '-';

	std::uint64_t mantissa = 0;
	int significant_digits = 0;
	int exponent = 0;
	bool any_digit = false;
	for (; i < text.size() && is_digit(text[i]); ++i) {
		any_digit = true;
		if (mantissa == 0 && text[i] == '0')
			continue;
		mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
		if (++significant_digits > 19)
			return atof_by_strtod(text, number_start);
	}
	if (any_digit && i < text.size() && (text[i] == 'x' || text[i] == 'X'))
		return atof_by_strtod(text, number_start);
	if (i < text.size() && text[i] == '.') {
		for (++i; i < text.size() && is_digit(text[i]); ++i) {
			any_digit = true;
			if (--exponent < -400)
				return atof_by_strtod(text, number_start);
			if (mantissa == 0 && text[i] == '0')
				continue;
			mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
			if (++significant_digits > 19)
				return atof_by_strtod(text, number_start);
		}
	}
	if (!any_digit)
		return atof_by_strtod(text, number_start);
	if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
		std::size_t j = i + 1;
		bool exponent_negative = false;
		if (j < text.size() && (text[j] == '+' || text[j] == '-'))
			exponent_negative = text[j++] == '-';
		if (j < text.size() && is_digit(text[j])) {
			int written = 0;
			for (; j < text.size() && is_digit(text[j]); ++j) {
				if (written > 100000)
					return atof_by_strtod(text, number_start);
				written = written * 10 + (text[j] - '0');
			}
			exponent += exponent_negative ? -written : written;
		}
	}

	if (mantissa > (std::uint64_t{1} << 53))
		return atof_by_strtod(text, number_start);
	double value = static_cast<double>(mantissa);
	if (mantissa != 0) {
		if (exponent < -22 || exponent > 22)
			return atof_by_strtod(text, number_start);
		if (exponent < 0)
			value /= exact_powers_of_ten[-exponent];
		else
			value *= exact_powers_of_ten[exponent];
	}
	return negative ? -value : value;
}

// The first character after the leading white space and an optional sign.
const char *skip_spaces_and_sign(const char *p, const char *end, bool &negative)
{
	while (p != end && is_space(*p))
		++p;
	if (p != end && (*p == '+' || *p == '-'))
		negative = *p++ == '-';
	return p;
}

// Adds the run of decimal digits from p on to n; returns its end.
const char *accumulate_digits(const char *p, const char *end, std::uint64_t &n)
{
	for (; p != end; ++p) {
		const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
		if (digit > 9)
			break;
		n = n * 10 + digit;
	}
	return p;
}

constexpr std::uint64_t in_each_byte(std::uint8_t b)
{
	return std::uint64_t{0x0101010101010101} * b;
}

// How many of the bytes of a word, in memory order on a little-endian
// machine, are decimal digits before the first one that is not: 0 to 8.
unsigned leading_digits(std::uint64_t word)
{
	// After the xor a digit byte holds 0 to 9: a zero high nibble, and a low
	// nibble that stays below 16 when 6 is added. No sum carries out of its
	// byte, so each byte is judged on its own.
	const std::uint64_t x = word ^ in_each_byte('0');
	const std::uint64_t not_digit =
		(x & in_each_byte(0xf0)) | (((x & in_each_byte(0x0f)) + in_each_byte(6)) & in_each_byte(0x10));
	const std::uint64_t marks =
		(((not_digit & in_each_byte(0x7f)) + in_each_byte(0x7f)) | not_digit) & in_each_byte(0x80);
	return marks == 0 ? 8 : static_cast<unsigned>(std::countr_zero(marks)) / 8;
}

// The value of the first `count` bytes of a word, 1 to 8 decimal digits in
// memory order on a little-endian machine: the digits move to the top of the
// word behind zeros, then pairs, fours and eights are combined with three
// multiplications.
std::uint64_t digits_value(std::uint64_t word, unsigned count)
{
	std::uint64_t v = (word ^ in_each_byte('0')) << (8 * (8 - count));
	v = v * 10 + (v >> 8);
	constexpr std::uint64_t low_bytes = 0x000000ff000000ff;
	constexpr std::uint64_t hundreds = 100 + (std::uint64_t{1000000} << 32);
	constexpr std::uint64_t ones = 1 + (std::uint64_t{10000} << 32);
	v = ((v & low_bytes) * hundreds + ((v >> 16) & low_bytes) * ones) >> 32;
	return v & 0xffffffff;
}

constexpr std::uint64_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

std::uint64_t word_at(const char *p)
{
	std::uint64_t word;
	std::memcpy(&word, p, sizeof word);
	return word;
}

} // namespace

int atoi_view(std::string_view text)
{
	// Most texts begin with a few digits: up to 9 of them fit an int as they
	// come, and only a text that holds more, or that begins otherwise, takes
	// the whole way below.
	std::uint32_t quick = 0;
	std::size_t i = 0;
	for (const std::size_t stop = text.size() < 9 ? text.size() : 9; i < stop; ++i) {
		const std::uint32_t digit = static_cast<unsigned char>(text[i]) - std::uint32_t{'0'};
		if (digit > 9)
			break;
		quick = quick * 10 + digit;
	}
	if (i > 0 && (i == text.size() || !is_digit(text[i])))
		return static_cast<int>(quick);

	const char *const end = text.data() + text.size();
	bool negative = false;
	const char *p = skip_spaces_and_sign(text.data(), end, negative);
	std::uint64_t magnitude = 0;
	for (; p != end && is_digit(*p); ++p) {
		magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
		// From 2^31 on the value saturates, whatever digits follow.
		if (magnitude > INT_MAX)
			return negative ? INT_MIN : INT_MAX;
	}
	const int value = static_cast<int>(magnitude);
	return negative ? -value : value;
}

// The common case first: an optionally signed decimal of at most 19 digits
// in all, such as 1958.38 or -46, with no exponent after it. Its digits make
// an exact integer, and one correctly rounded division by an exact power of
// ten gives the value strtod gives. Anything else takes the whole way.
double atof_view(std::string_view text)
{
	const char *const end = text.data() + text.size();
	bool negative = false;
	const char *p = skip_spaces_and_sign(text.data(), end, negative);
	std::uint64_t mantissa = 0; // wraps beyond 19 digits, which are refused below
	const char *const digits_start = p;
	p = accumulate_digits(p, end, mantissa);
	std::ptrdiff_t digits = p - digits_start;
	std::ptrdiff_t decimals = 0;
	if (p != end && *p == '.') {
		const char *const decimals_start = ++p;
		p = accumulate_digits(p, end, mantissa);
		decimals = p - decimals_start;
		digits += decimals;
	}
	const bool exponent_or_hex = p != end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X');
	if (digits == 0 || digits > 19 || decimals > 22 || exponent_or_hex || mantissa > (std::uint64_t{1} << 53))
		return atof_in_full(text);
	double value = static_cast<double>(mantissa);
	if (decimals > 0)
		value /= exact_powers_of_ten[decimals];
	return negative ? -value : value;
}

// An optional sign, one to seven digits, and optionally a point and up to
// seven more digits: each run read in one word, without a branch per digit.
// Any other text is left to atof_view. The mantissa stays below 10^14, far
// within the 2^53 that a double holds exactly.
double atof_padded(std::string_view text)
{
	if constexpr (std::endian::native != std::endian::little)
		return atof_view(text);
	const char *p = text.data();
	const char *const end = p + text.size();
	bool negative = false;
	if (p != end && (*p == '-' || *p == '+'))
		negative = *p++ == '-';
	std::uint64_t word = word_at(p);
	const auto whole = static_cast<unsigned>(std::min<std::size_t>(leading_digits(word), static_cast<std::size_t>(end - p)));
	if (whole == 0 || whole == 8)
		return atof_view(text);
	std::uint64_t mantissa = digits_value(word, whole);
	p += whole;
	unsigned decimals = 0;
	if (p != end && *p == '.') {
		++p;
		word = word_at(p);
		decimals = static_cast<unsigned>(std::min<std::size_t>(leading_digits(word), static_cast<std::size_t>(end - p)));
		if (decimals == 8)
			return atof_view(text);
		if (decimals > 0) {
			mantissa = mantissa * powers_of_ten[decimals] + digits_value(word, decimals);
			p += decimals;
		}
	}
	if (p != end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X'))
		return atof_view(text);
	double value = static_cast<double>(mantissa);
	if (decimals > 0)
		value /= exact_powers_of_ten[decimals];
	return negative ? -value : value;
}
