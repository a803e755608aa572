/*
 * Checks atoi_view, atof_view and read_decimal_quick against fixed answers and against the C
 * library. The table of decimal texts and both random tests go through expect_as_strtod, which
 * takes strtod's result and compares bit patterns, first with atof_view and then with
 * read_decimal_quick before each padding. The generators have fixed seeds, so a failing text comes
 * back on the next run.
 */
#include "decimal_reader.h"
#include "numbers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

struct int_case {
	std::string_view text;
	int expected;
};

// The last literal is split in two because a hex escape takes every hex digit after it, so "\xa05"
// would be one escape. Byte 0xa0 is not skipped as white space, hence 0.
const int_case int_cases[] = {
	{"42", 42}, {"  -17x", -17}, {"+8", 8}, {"\t\n\v\f\r 5", 5}, {"", 0}, {"-", 0},
	{"x9", 0}, {"- 3", 0}, {"0009", 9}, {"3 4", 3}, {"2147483647", INT_MAX},
	{"2147483648", INT_MAX}, {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN},
	{"99999999999999999999999", INT_MAX}, {"-99999999999999999999999", INT_MIN},
	{"\xa0" "5", 0},
};

TEST(atoi_view, reads_like_atoi_and_saturates_beyond_int)
{
	for (const int_case &c : int_cases)
		EXPECT_EQ(atoi_view(c.text), c.expected) << '"' << c.text << '"';
}

TEST(atoi_view, stops_at_the_end_of_the_span)
{
	// The digits go on past the span: reading to the NUL would give 12345.
	EXPECT_EQ(atoi_view(std::string_view("12345", 2)), 12);
}

std::uint64_t bits(double d)
{
	// The representation is compared because == holds -0.0 equal to 0.0 and a NaN unequal to
	// itself.
	std::uint64_t b;
	std::memcpy(&b, &d, sizeof b);
	return b;
}

// Bytes that would change a number if they were read as part of it.
const std::string_view paddings[] = {
	"99999999999999999999999999999999", "5.5e5x.95.5e5x.95.5e5x.95.5e5x.9", ".9999999999999999999999999999999",
	"e9999999999999999999999999999999", "x1234567890123451234567890123456", "12345.6712345.6712345.6712345.67",
};

double read_decimal_quick_before(const std::string &text, std::string_view padding)
{
	// The padding lies directly behind the text and outside the view: "1" before "e999..." must
	// stay 1 and not become infinity.
	const std::string buffer = text + std::string(padding);
	return read_decimal_quick(std::string_view(buffer.data(), text.size()));
}

// strtod is the reference; the text is compared bit for bit, NaN sign
// included, and so is read_decimal_quick whatever follows the text.
void expect_as_strtod(const std::string &text)
{
	const double expected = std::strtod(text.c_str(), nullptr);
	const double got = atof_view(text);
	EXPECT_EQ(bits(got), bits(expected)) << '"' << text << "\" gave " << got << ", strtod " << expected;
	for (const std::string_view padding : paddings) {
		// Checked before the call, which is given at least decimal_padding bytes after the text.
		// ASSERT_GE returns from this helper alone, and needs it to return void.
		ASSERT_GE(padding.size(), decimal_padding);
		const double padded = read_decimal_quick_before(text, padding);
		EXPECT_EQ(bits(padded), bits(expected))
			<< "read_decimal_quick \"" << text << "\" before \"" << padding << "\" gave " << padded << ", strtod " << expected;
	}
}

// Among these are limits of rounding and range: 9007199254740993 is 2^53 + 1, halfway between two
// doubles, and goes to the even 9007199254740992; 1e22 is an exact double and 1e23 is not; 1e309
// overflows to infinity and 1e-400 underflows to zero.
const char *const double_texts[] = {
	"0", "-0", "+0", "1", "-1", "300", "20", "150.5", "10.25", "14.285714", " 5", "\t-2.5e3",
	".5", "5.", "-.5", "-0.", ".", "-", "+", "", "x", "e5", "1e", "1e+", "1e-2", "1E22", "1e23",
	"1e-22", "1e-23", "123456789012345678", "12345678901234567890", "9007199254740993",
	"9007199254740992", "0.1", "0.30000000000000004", "1.7976931348623157e308", "1e309",
	"-1e309", "4.9e-324", "1e-400", "0x1p3", "0X1.8P1", "0x", "-0x10", "inf", "-INF",
	"infinity", "Infinityx", "infinit", "nan", "-nan", "NaN(123)", "nan(", "nan(abc_1)", "20,5",
	"300 20", "59.99", "-90", "0001", "0.000", "1e00000000000000000000000001", "0e99999",
	"00000000000000000000000000000000000001.5", "0.0000000000000000000000000000001",
	"1.00000000000000000000000000000000000000000000000000001", "2.5\r", "7\n",
	"1234567890123456789e-5", "1_2", "+-1", "1958.38", "64825.42", "9999999.9999999",
	"12345678", "1234567.12345678", "-7.", "+00000001.10000000", "0.0000000", "1.5e",
	"123456789", "12345678.1234567", "12345678.12345678", "1.2.3", "-12345678.9", "5x", "1 ", "+.5",
	"99999999.9999999", "0.5", "00000000.0000001",
};

TEST(atof_view, reads_like_strtod)
{
	for (const char *text : double_texts)
		expect_as_strtod(text);
}

TEST(atof_view, stops_at_the_end_of_the_span)
{
	EXPECT_EQ(atof_view(std::string_view("1.25e3", 4)), 1.25);
	EXPECT_EQ(atof_view(std::string_view("infinity", 3)), INFINITY);
	// The quick reader gets its padding as NULs after the whole number, so the bytes "e3" stay
	// directly behind the span "1.25".
	const std::string exponent = "1.25e3" + std::string(decimal_padding, '\0');
	EXPECT_EQ(read_decimal_quick(std::string_view(exponent.data(), 4)), 1.25);
	const std::string decimals = "123.456789" + std::string(decimal_padding, '\0');
	EXPECT_EQ(read_decimal_quick(std::string_view(decimals.data(), 6)), 123.45);
}

// Random texts built from the characters numbers are made of, compared with
// strtod and strtol.
TEST(conversions, agree_with_the_c_library_on_random_texts)
{
	std::mt19937 random(12345);
	const std::string alphabet = "0123456789000999.....eE+-  xXpPinfaNn()\t";
	for (int round = 0; round < 200000; ++round) {
		std::string text;
		const int length = static_cast<int>(random() % 24);
		for (int i = 0; i < length; ++i)
			text += alphabet[random() % alphabet.size()];
		expect_as_strtod(text);
		const long reference = std::strtol(text.c_str(), nullptr, 10);
		// strtol saturates at the limits of long, which may be wider than int, so its result is
		// clamped again: 3000000000 becomes INT_MAX.
		const int expected = reference > INT_MAX ? INT_MAX : reference < INT_MIN ? INT_MIN : static_cast<int>(reference);
		ASSERT_EQ(atoi_view(text), expected) << '"' << text << '"';
	}
}

TEST(conversions, agree_with_strtod_on_random_decimals)
{
	std::mt19937_64 random(6789);
	for (int round = 0; round < 200000; ++round) {
		// Shifting by 0 to 63 bits gives numbers of every magnitude, from one digit to twenty.
		std::string text = std::to_string(random() >> (random() % 64));
		if (random() % 2)
			text.insert(random() % (text.size() + 1), ".");
		// The exponent runs from -30 to 29; the cast comes before the subtraction, which would
		// wrap in unsigned arithmetic.
		if (random() % 3 == 0)
			text += "e" + std::to_string(static_cast<int>(random() % 60) - 30);
		if (random() % 2)
			text.insert(0, "-");
		expect_as_strtod(text);
	}
}

} // namespace
