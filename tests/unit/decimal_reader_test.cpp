/*
 * Checks the decimal and integer readers against atof_view and atoi_view, and the quick reading of
 * the parts against the plain one. Texts are copied in front of bytes that a reader running past
 * the view's end would take for more of the number, so an overrun shows as a wrong value. Most
 * checks go through expect_as_references, which tries a text behind each padding, while a table
 * pins shape and parts for fixed texts. The sweeps over widths, short texts and random texts use
 * fixed seeds, so a failing text comes up again on the next run.
 */
#include "decimal_reader.h"
#include "every_text.h"
#include "numbers.h"
#include "read_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

std::uint64_t bits(double d)
{
	// Compared as integers, -0.0 and 0.0 differ and a NaN equals itself, neither of which holds
	// for == on doubles. So "-0" must keep its sign to pass.
	std::uint64_t b;
	std::memcpy(&b, &d, sizeof b);
	return b;
}

// Bytes behind the text that would change its number if they were read as
// part of it.
const std::string paddings[] = {std::string(decimal_padding, '9'), ".5e5x.95.5e5x.9.5e5x.95.5e5x.9..",
                                "e9e9e9e9e9e9e9e9e9e9e9e9e9e9e9e9", std::string(decimal_padding, '\0')};

// The text with decimal_padding bytes of `padding` behind it.
struct padded_text {
	std::string buffer;
	// Points into buffer, so it holds only while buffer stays unchanged and in place.
	std::string_view text;
};

padded_text pad(std::string_view text, const std::string &padding)
{
	padded_text t;
	t.buffer.assign(text);
	// Takes at most what padding holds: a string in paddings shorter than decimal_padding would
	// leave too few bytes behind the text.
	t.buffer.append(padding, 0, decimal_padding);
	// Made after the append, which may move the buffer's bytes.
	t.text = std::string_view(t.buffer.data(), text.size());
	return t;
}

// The quick form of the parts against the plain reading: the same shape,
// and the same parts where they are given.
void expect_parts_twins(std::string_view text, const padded_text &t)
{
	// The two start out different in every field, so a field that both readers leave unwritten
	// fails the comparison.
	decimal_parts plain_parts{1, 1, true};
	decimal_parts quick_parts{2, 2, false};
	const decimal_shape shape = read_decimal_parts_plain(t.text, plain_parts);
	// A failed ASSERT leaves only this helper; the caller goes on with its next padding or text.
	ASSERT_EQ(read_decimal_parts_quick(t.text, quick_parts), shape) << '"' << text << '"';
	if (shape != decimal_shape::needs_strtod) {
		ASSERT_EQ(quick_parts.mantissa, plain_parts.mantissa) << '"' << text << '"';
		ASSERT_EQ(quick_parts.decimals, plain_parts.decimals) << '"' << text << '"';
		ASSERT_EQ(quick_parts.negative, plain_parts.negative) << '"' << text << '"';
	}
}

// The readers against the references, behind every padding.
void expect_as_references(std::string_view text)
{
	for (const std::string &padding : paddings) {
		const padded_text t = pad(text, padding);
		// The reference gets the caller's text, not the padded copy, so the padding has no part in
		// the expected value.
		const double expected = atof_view(text);
		ASSERT_EQ(bits(read_decimal_plain(t.text)), bits(expected)) << '"' << text << "\" atof_view " << expected;
		ASSERT_EQ(bits(read_decimal_quick(t.text)), bits(expected)) << '"' << text << "\" atof_view " << expected;
		ASSERT_EQ(read_integer(t.text), atoi_view(text)) << '"' << text << '"';
		expect_parts_twins(text, t);
	}
}

decimal_shape shape_of(std::string_view text, decimal_parts &parts)
{
	// With nines behind the text, a digit read too many would lengthen the mantissa.
	const padded_text t = pad(text, paddings[0]);
	return read_decimal_parts_plain(t.text, parts);
}

struct parts_case {
	std::string_view text;
	decimal_shape shape;
	decimal_parts parts; // for plain and no_number
};

constexpr auto plain = decimal_shape::plain;
constexpr auto no_number = decimal_shape::no_number;
constexpr auto needs_strtod = decimal_shape::needs_strtod;

// The mantissa is the digits without their point, and decimals counts those after it: "-23.5" is
// 235 with 1. A second point ends the number, so "1.2.3" is 12 with 1. Without a digit there is no
// number, and negative stays false even for "-". 9007199254740992, which is 2 to the 53, is still
// plain and the next integer is not. 22 digits go to strtod even where their value is 1.
const parts_case parts_cases[] = {
	{"0", plain, {0, 0, false}},
	{"-0", plain, {0, 0, true}},
	{"+7", plain, {7, 0, false}},
	{"51", plain, {51, 0, false}},
	{"-23.5", plain, {235, 1, true}},
	{"1958.38", plain, {195838, 2, false}},
	{".5", plain, {5, 1, false}},
	{"-.25", plain, {25, 2, true}},
	{"5.", plain, {5, 0, false}},
	{"007", plain, {7, 0, false}},
	{"0.000", plain, {0, 3, false}},
	{"  \t-12", plain, {12, 0, true}},
	{"\r\n\v\f3", plain, {3, 0, false}},
	{"12\r", plain, {12, 0, false}},
	{"12 30", plain, {12, 0, false}},
	{"-23;-46", plain, {23, 0, true}},
	{"1.2.3", plain, {12, 1, false}},
	{"1..", plain, {1, 0, false}},
	{"5-", plain, {5, 0, false}},
	{"5+", plain, {5, 0, false}},
	{"1_2", plain, {1, 0, false}},
	{"3a", plain, {3, 0, false}},
	{"9007199254740992", plain, {9007199254740992, 0, false}},
	{"9007199254740993", needs_strtod, {}},
	{"99999999999999999.99", needs_strtod, {}},
	{"1234567890123456789", needs_strtod, {}},
	{"12345678901234567890", needs_strtod, {}},
	{"0000000000000000000001", needs_strtod, {}},
	{"1e5", needs_strtod, {}},
	{"1E", needs_strtod, {}},
	{"2.5e-3", needs_strtod, {}},
	{"0x1p3", needs_strtod, {}},
	{"-0X10", needs_strtod, {}},
	{"5.x", needs_strtod, {}},
	{"inf", needs_strtod, {}},
	{"-Infinity", needs_strtod, {}},
	{"nan", needs_strtod, {}},
	{" +NaN(1)", needs_strtod, {}},
	{"", no_number, {0, 0, false}},
	{";", no_number, {0, 0, false}},
	{"-", no_number, {0, 0, false}},
	{"+", no_number, {0, 0, false}},
	{".", no_number, {0, 0, false}},
	{"-.", no_number, {0, 0, false}},
	{"-.e5", no_number, {0, 0, false}},
	{".inf", no_number, {0, 0, false}},
	{"\r", no_number, {0, 0, false}},
	{"   ", no_number, {0, 0, false}},
	{"x9", no_number, {0, 0, false}},
	{"- 3", no_number, {0, 0, false}},
	{"+-1", no_number, {0, 0, false}},
	{"e5", no_number, {0, 0, false}},
	{"\xa0" "5", no_number, {0, 0, false}},
};

TEST(read_decimal_parts_plain, takes_the_honest_decimals_apart_and_leaves_the_rest)
{
	for (const parts_case &c : parts_cases) {
		// No row expects 99, so a mantissa or decimals left unwritten shows.
		decimal_parts parts{99, 99, true};
		const decimal_shape shape = shape_of(c.text, parts);
		EXPECT_EQ(shape, c.shape) << '"' << c.text << '"';
		if (shape == c.shape && shape != needs_strtod) {
			EXPECT_EQ(parts.mantissa, c.parts.mantissa) << '"' << c.text << '"';
			EXPECT_EQ(parts.decimals, c.parts.decimals) << '"' << c.text << '"';
			EXPECT_EQ(parts.negative, c.parts.negative) << '"' << c.text << '"';
		}
		expect_as_references(c.text);
	}
}

TEST(read_decimal_parts_plain, leaves_a_mantissa_beyond_two_to_the_53_to_strtod)
{
	decimal_parts parts{};
	// The limit is on the digits without the point: 900719925474099.3 gives 9007199254740993, one
	// past 2 to the 53, while 900719925474099.2 gives exactly 2 to the 53 and stays plain.
	EXPECT_EQ(shape_of("1234567890123456.789", parts), needs_strtod);
	EXPECT_EQ(shape_of("-900719925474099.3", parts), needs_strtod);
	EXPECT_EQ(shape_of("900719925474099.2", parts), plain);
	expect_as_references("1234567890123456.789");
	expect_as_references("-900719925474099.3");
}

TEST(read_decimal_parts_plain, stops_at_the_end_of_the_text)
{
	decimal_parts parts{};
	const std::string buffer = "12.5e3" + std::string(decimal_padding, '9');
	// The view ends before "e3": reading on would find an exponent and answer needs_strtod.
	EXPECT_EQ(read_decimal_parts_plain(std::string_view(buffer.data(), 4), parts), plain);
	EXPECT_EQ(parts.mantissa, 125u);
	EXPECT_EQ(parts.decimals, 1u);
	EXPECT_EQ(read_decimal_plain(std::string_view(buffer.data(), 3)), 12.0);
	EXPECT_EQ(read_integer(std::string_view(buffer.data(), 1)), 1);
	// Cuts the text at every place, after the point and after the bare 'e' too. At size 6 exactly
	// decimal_padding nines are left behind the view.
	for (std::size_t size = 0; size <= 6; ++size)
		expect_parts_twins(buffer.substr(0, size), {buffer, std::string_view(buffer.data(), size)});
	EXPECT_EQ(read_decimal_quick(std::string_view(buffer.data(), 3)), 12.0);
	EXPECT_EQ(read_decimal_quick(std::string_view(buffer.data(), 2)), 12.0);
}

// The quick form reads a figure of up to eight digits as one word, and goes
// on a byte at a time past it: prizes of every width, in the field alone.
TEST(read_decimal_quick, reads_figures_longer_than_its_word)
{
	// The last two have mantissas beyond 2 to the 53, the very last by one.
	const char *const texts[] = {"12345678", "123456789", "1234567.8", "12345678.9", "123456789.12",
	                             "9999999999.99", "1234567.8e5", "12345678.", "12345678.e1", "1234567.89.5",
	                             "-12345678.90", "1234567890123456.5", "90071992547409.93"};
	for (const char *text : texts)
		expect_as_references(text);
	// Literal values, so these hold without atof_view. The temporary from pad lives to the end of
	// the full expression, so its buffer outlasts the read.
	EXPECT_EQ(read_decimal_quick(pad("123456789.12", paddings[0]).text), 123456789.12);
	EXPECT_EQ(read_decimal_quick(pad("-12345678.90", paddings[0]).text), -12345678.9);
}

// The digits of `width` figures, varied from one text to the next.
std::string digits_of(unsigned width, std::mt19937_64 &random)
{
	std::string digits;
	for (unsigned i = 0; i < width; ++i)
		digits += static_cast<char>('0' + random() % 10);
	return digits;
}

// Every width of 1 to 19 digits, the point before, among and after them,
// with and without a sign and white space, ended by what ends fields in
// honest lines (the end, CR, CRLF, a space, a ';') and by what does not.
TEST(read_decimal_plain, gives_atof_view_for_every_width_and_point)
{
	const char *const leads[] = {"", "-", "+", " ", "\t-"};
	const char *const ends[] = {"", "\r", "\r\n", " ", ";", "\n", "x", "e5", "E-3", ".", ".5", "-1", "0x"};
	const std::string all_nines(19, '9');
	std::mt19937_64 random(2323);
	int plain_seen = 0;
	for (unsigned width = 1; width <= 19; ++width) {
		for (const std::string &digits : {digits_of(width, random), digits_of(width, random),
		                                  all_nines.substr(0, width), std::string(width, '0')}) {
			// For "123", point 0 gives ".123", 3 gives "123." and 4, width + 1, leaves the point
			// out.
			for (unsigned point = 0; point <= width + 1; ++point) {
				std::string figure = digits;
				if (point <= width)
					figure.insert(point, ".");
				for (const char *lead : leads)
					for (const char *end : ends) {
						const std::string text = lead + figure + end;
						expect_as_references(text);
						decimal_parts parts{};
						const decimal_shape shape = shape_of(text, parts);
						// For the empty end, end[0] is the terminating zero, which strchr finds
						// too, so it counts as honest.
						const bool honest_end = std::strchr("\r\n ;-", end[0]) != nullptr;
						// 15 nines are still below 2 to the 53; 16 are not, so wider figures may
						// rightly go to strtod.
						if (honest_end && width <= 15) {
							EXPECT_EQ(shape, plain) << '"' << text << '"';
							++plain_seen;
						}
					}
			}
		}
	}
	// Guards against a sweep that skips its shape check: 600 figures of up to 15 digits, 5 leads
	// and 7 honest ends make 21000.
	EXPECT_GT(plain_seen, 5000);
}

// Every text of up to five characters of the bytes numbers are made of.
TEST(read_decimal_plain, gives_atof_view_for_every_short_text)
{
	// 11 characters make 177156 texts, the empty one included.
	for_every_text("-+.05e \rxin", 0, 5, [](std::string_view text, std::size_t) { expect_as_references(text); });
}

TEST(read_integer, saturates_as_atoi_view)
{
	const char *const texts[] = {"2147483647", "2147483648", "-2147483648", "-2147483649", "2147483647.9",
	                             "-2147483648.5", "999999999999999999", "9999999999.5", "12.75", "-0.5"};
	for (const char *text : texts)
		expect_as_references(text);
	// One past the largest int stays at the largest; below, the fraction is cut toward zero, where
	// rounding down would give -13.
	EXPECT_EQ(read_integer(pad("2147483648", paddings[0]).text), 2147483647);
	EXPECT_EQ(read_integer(pad("-12.75", paddings[0]).text), -12);
}

TEST(read_decimal_plain, agrees_with_atof_view_on_random_texts)
{
	std::mt19937 random(777);
	// Repeated characters come up more often, which favours digits and points over letters.
	const std::string alphabet = "0123456789000999.....eE+-  xXinfaN\t\r\n;";
	for (int round = 0; round < 100000; ++round) {
		std::string text;
		// From 0 to 27 characters, enough for figures too long for a 64-bit mantissa.
		const int length = static_cast<int>(random() % 28);
		for (int i = 0; i < length; ++i)
			text += alphabet[random() % alphabet.size()];
		expect_as_references(text);
	}
}

} // namespace
