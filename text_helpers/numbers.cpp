#include "numbers.h"

#include "decimal_reader.h"
#include "digit_words.h"

#include <climits>
#include <cstdint>
#include <locale.h>
#include <stdlib.h>
#include <string>

namespace {

using namespace digit_words;

using decimal_reader_detail::is_digit;
using decimal_reader_detail::is_space;
using decimal_reader_detail::skip_spaces_and_sign;

bool may_be_in_number(char c)
{
	return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
	       c == '+' || c == '-' || c == '_' || c == '(' || c == ')';
}

// The C locale, made once: strtod would follow the decimal point of the
// process's LC_NUMERIC, which a program that links this library may set.
// glibc hands out its built-in C locale, which takes no memory.
locale_t c_locale()
{
	static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
	return c;
}

// strtod needs a terminated string: hand it the longest prefix that can
// belong to a number, so the copy stays short whatever follows.
double atof_by_strtod(std::string_view text, std::size_t number_start)
{
	std::size_t end = number_start;
	while (end < text.size() && may_be_in_number(text[end]))
		++end;
	const std::string copy(text.substr(number_start, end - number_start));
	return strtod_l(copy.c_str(), nullptr, c_locale());
}

// A plain decimal with at most 19 significant digits whose mantissa fits a
// double exactly and whose power of ten is exact is converted with a single
// correctly rounded multiplication or division, so the result is the one
// strtod gives. Everything else goes to strtod itself.
[[gnu::noinline]] double atof_by_exact_power(std::string_view text)
{
	std::size_t number_start = 0;
	while (number_start < text.size() && is_space(text[number_start]))
		++number_start;
	std::size_t i = number_start;
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-'))
		negative = text[i++] == '-';

	std::uint64_t mantissa = 0;
	int significant_digits = 0;
	int exponent = 0;
	bool any_digit = false;
	bool point = false;
	for (; i < text.size(); ++i) {
		if (text[i] == '.' && !point) {
			point = true;
			continue;
		}
		if (!is_digit(text[i]))
			break;
		any_digit = true;
		if (point && --exponent < -400)
			return atof_by_strtod(text, number_start);
		if (mantissa == 0 && text[i] == '0')
			continue;
		mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
		if (++significant_digits > 19)
			return atof_by_strtod(text, number_start);
	}
	// No digit, or the "0x" of a hex number.
	if (!any_digit || (!point && i < text.size() && (text[i] == 'x' || text[i] == 'X')))
		return atof_by_strtod(text, number_start);
	if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
		std::size_t j = i + 1;
		bool exponent_negative = false;
		if (j < text.size() && (text[j] == '+' || text[j] == '-'))
			exponent_negative = text[j++] == '-';
		int written = 0;
		for (; j < text.size() && is_digit(text[j]); ++j) {
			if (written > 100000)
				return atof_by_strtod(text, number_start);
			written = written * 10 + (text[j] - '0');
		}
		exponent += exponent_negative ? -written : written;
	}

	if (mantissa > std::uint64_t{1} << 53 || (mantissa != 0 && (exponent < -22 || exponent > 22)))
		return atof_by_strtod(text, number_start);
	double value = static_cast<double>(mantissa);
	if (mantissa != 0)
		value = exponent < 0 ? value / exact_powers_of_ten[-exponent] : value * exact_powers_of_ten[exponent];
	return negative ? -value : value;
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

// The common case first, the decimals that read_decimal_parts_plain reads;
// anything else takes the whole way.
double atof_view(std::string_view text)
{
	decimal_parts parts;
	const decimal_shape shape = read_decimal_parts_plain(text, parts);
	return shape == decimal_shape::needs_strtod ? atof_by_exact_power(text) : decimal_value(parts);
}
