/*
 * Checks the scans that turn a block of bytes into a mask whose bit i stands for byte i. Fixed
 * blocks pin the bit order by hand-worked masks, then seeded random blocks compare each quick form
 * with its plain one, or with a byte loop written in the test.
 */
#include "byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(byte_matches_quick, marks_each_byte_equal_to_the_one_sought)
{
	// The semicolons stand at 1, 3, 4 and 7 to 15, and the newline at 6.
	const std::string block = "a;b;;c\n;;;;;;;;;";
	EXPECT_EQ(byte_matches_quick(block.data(), ';'), 0b1111'1111'1001'1010u);
	EXPECT_EQ(byte_matches_quick(block.data(), '\n'), 1u << 6);
	EXPECT_EQ(byte_matches_quick(block.data(), 'z'), 0u);
}

TEST(byte_matches_64_quick, marks_each_byte_equal_to_the_one_sought)
{
	std::string block(wide_scan_width, 'x');
	for (const std::size_t at : {0, 7, 8, 15, 16, 31, 32, 47, 48, 63})
		block[at] = ';';
	// 0xbb is ';' (0x3b) with the top bit set, so a comparison that dropped that bit would mark
	// byte 20 too.
	block[20] = '\xbb';
	EXPECT_EQ(byte_matches_64_quick(block.data(), ';'), 0x8001'8001'8001'8181u);
	EXPECT_EQ(byte_matches_64_quick(block.data(), '\xbb'), 1u << 20);
	EXPECT_EQ(byte_matches_64_quick(block.data(), 'z'), 0u);
}

TEST(byte_matches_quick, agrees_with_the_plain_form_on_random_blocks)
{
	std::mt19937 random(2024);
	char block[scan_width];
	for (int round = 0; round < 20000; ++round) {
		for (char &c : block)
			c = static_cast<char>(random() % 4 == 0 ? ';' : random() % 256);
		// When the sought byte is random, matches are rare, which tests masks that are nearly
		// empty.
		const char sought = random() % 2 ? ';' : static_cast<char>(random() % 256);
		ASSERT_EQ(byte_matches_quick(block, sought), byte_matches_plain(block, sought));
	}
}

TEST(byte_matches_64_quick, agrees_with_the_plain_form_on_random_blocks)
{
	std::mt19937 random(2025);
	char block[wide_scan_width];
	for (int round = 0; round < 20000; ++round) {
		const char sought = random() % 2 ? ';' : static_cast<char>(random() % 256);
		for (char &c : block)
			c = static_cast<char>(random() % 4 == 0 ? sought : random() % 256);
		ASSERT_EQ(byte_matches_64_quick(block, sought), byte_matches_64_plain(block, sought));
	}
}

// The bytes from '6' and from any other byte on, against a byte loop: each
// byte is marked where it lies less than 128 above the bound, taken unsigned.
TEST(bytes_from_64, agrees_with_a_byte_loop_on_random_blocks)
{
	std::mt19937 random(2026);
	for (int round = 0; round < 20000; ++round) {
		// A random bound may be 128 or more, where the marked range wraps: from 200 it covers 200
		// to 255 and 0 to 71.
		const auto lo = static_cast<char>(round % 2 == 0 ? '6' : random() % 256);
		std::string block(wide_scan_width, ' ');
		for (char &c : block)
			c = static_cast<char>(random() % 3 == 0 ? '0' + random() % 10 : random() % 256);
		std::uint64_t expected = 0;
		// The cast back to unsigned char takes the difference modulo 256: from '6', '5' gives 255
		// and stays unmarked.
		for (unsigned i = 0; i < wide_scan_width; ++i)
			expected |= std::uint64_t{static_cast<unsigned char>(static_cast<unsigned char>(block[i]) - static_cast<unsigned char>(lo)) < 128} << i;
		ASSERT_EQ(bytes_from_64(block.data(), lo), expected) << round;
	}
}

} // namespace
