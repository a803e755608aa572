/*
 * Checks little-endian loads and stores, then the masks that mark kinds of bytes in a 64-byte
 * block. The plain scan is held to masks written out by hand, and then serves as the reference for
 * the quick and the chosen scan. A last digit mask comes from mask_of, which uses none of the
 * scans.
 */
#include "little_endian.h"
#include "structure_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Bit i of the mask of `text`'s bytes for which `is` holds.
template <typename Predicate>
std::uint64_t mask_of(const std::string &text, Predicate is)
{
	// `text` must hold at least 64 bytes, since the index is unchecked.
	std::uint64_t mask = 0;
	for (std::size_t i = 0; i < 64; ++i)
		if (is(text[i]))
			mask |= std::uint64_t{1} << i;
	return mask;
}

void expect_equal(const structure_masks &a, const structure_masks &b, const std::string &what)
{
	EXPECT_EQ(a.newline, b.newline) << what;
	EXPECT_EQ(a.carriage_return, b.carriage_return) << what;
	EXPECT_EQ(a.space, b.space) << what;
	EXPECT_EQ(a.semicolon, b.semicolon) << what;
	EXPECT_EQ(a.point, b.point) << what;
	EXPECT_EQ(a.minus, b.minus) << what;
	EXPECT_EQ(a.digit, b.digit) << what;
}

TEST(little_endian, puts_the_first_byte_in_the_low_bits)
{
	const char bytes[] = "\x01\x02\x03\x04\x05\x06\x07\x88";
	EXPECT_EQ(load_le64(bytes), 0x8807060504030201u);
	char stored[8];
	store_le64(stored, 0x1122334455667788u);
	EXPECT_EQ(std::string(stored, 8), "\x88\x77\x66\x55\x44\x33\x22\x11");
	// The first stored byte, 0x88, has its high bit set: a load that sign-extended it would spoil
	// the bytes above.
	EXPECT_EQ(load_le64(stored), 0x1122334455667788u);
}

TEST(scan_structure, marks_each_kind_of_byte)
{
	const std::string text = "-23 32.25;51\r\n0/:,+ \x80\xb0\xae\xad" + std::string(40, 'a');
	ASSERT_EQ(text.size(), 64u);
	const structure_masks m = scan_structure_plain(text.data());
	EXPECT_EQ(m.minus, 0x1u);
	// Bits 1, 2, 4, 5, 7, 8, 10, 11 and 14. The neighbours of the digits, '/' at 15 and ':' at 16,
	// stay clear, as does 0xb0 at 21, which is '0' with the high bit set.
	EXPECT_EQ(m.digit, 0b0100'1101'1011'0110u);
	EXPECT_EQ(m.space, 0x8u | 1u << 19);
	EXPECT_EQ(m.point, 1u << 6);
	EXPECT_EQ(m.semicolon, 1u << 9);
	EXPECT_EQ(m.carriage_return, 1u << 12);
	EXPECT_EQ(m.newline, 1u << 13);
}

// The machine's kernel, and the scan the switch chooses, against the
// portable twin: on every byte value at every position, and on random
// bytes, of any value or of the alphabet of the lines.
TEST(scan_structure, equals_its_plain_twin)
{
	std::string text(64, 'a');
	for (int value = 0; value < 256; ++value)
		for (std::size_t at = 0; at < 64; ++at) {
			// The filler never equals the byte under test, because value and 255 - value differ in
			// every bit.
			text.assign(64, static_cast<char>(255 - value));
			text[at] = static_cast<char>(value);
			expect_equal(scan_structure_quick(text.data()), scan_structure_plain(text.data()),
			             "byte " + std::to_string(value) + " at " + std::to_string(at));
		}
	// A fixed seed repeats the same bytes on each run, so a reported round can be reproduced.
	std::mt19937 random(64);
	const std::string alphabet = "0123456789 ;.-\r\n/:\x80\xff\xae\xb0,+";
	for (int round = 0; round < 20000; ++round) {
		for (char &c : text)
			c = round % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
		expect_equal(scan_structure_quick(text.data()), scan_structure_plain(text.data()),
		             "random round " + std::to_string(round));
		expect_equal(scan_structure(text.data()), scan_structure_plain(text.data()), "chosen, round " + std::to_string(round));
		// Stops at the first round with a failure, including one left by the byte loop above.
		ASSERT_FALSE(::testing::Test::HasFailure());
	}
	const std::string line = "-23 32.25;51\r\n" + std::string(50, '7');
	const structure_masks m = scan_structure(line.data());
	EXPECT_EQ(m.digit, mask_of(line, [](char c) { return c >= '0' && c <= '9'; }));
}

} // namespace
