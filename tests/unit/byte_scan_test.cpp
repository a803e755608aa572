#include "byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(byte_matches, marks_each_byte_equal_to_the_one_sought)
{
	const std::string block = "a;b;;c\n;;;;;;;;;";
	EXPECT_EQ(byte_matches(block.data(), ';'), 0b1111'1111'1001'1010u);
	EXPECT_EQ(byte_matches(block.data(), '\n'), 1u << 6);
	EXPECT_EQ(byte_matches(block.data(), 'z'), 0u);
}

TEST(byte_matches_64, marks_each_byte_equal_to_the_one_sought)
{
	std::string block(wide_scan_width, 'x');
	for (const std::size_t at : {0, 7, 8, 15, 16, 31, 32, 47, 48, 63})
		block[at] = ';';
	block[20] = '\xbb';
	EXPECT_EQ(byte_matches_64(block.data(), ';'), 0x8001'8001'8001'8181u);
	EXPECT_EQ(byte_matches_64(block.data(), '\xbb'), 1u << 20);
	EXPECT_EQ(byte_matches_64(block.data(), 'z'), 0u);
}

TEST(byte_matches, agrees_with_the_plain_form_on_random_blocks)
{
	std::mt19937 random(2024);
	char block[scan_width];
	for (int round = 0; round < 20000; ++round) {
		for (char &c : block)
			c = static_cast<char>(random() % 4 == 0 ? ';' : random() % 256);
		const char sought = random() % 2 ? ';' : static_cast<char>(random() % 256);
		ASSERT_EQ(byte_matches(block, sought), byte_matches_plain(block, sought));
	}
}

TEST(byte_matches_64, agrees_with_the_plain_form_on_random_blocks)
{
	std::mt19937 random(2025);
	char block[wide_scan_width];
	for (int round = 0; round < 20000; ++round) {
		const char sought = random() % 2 ? ';' : static_cast<char>(random() % 256);
		for (char &c : block)
			c = static_cast<char>(random() % 4 == 0 ? sought : random() % 256);
		ASSERT_EQ(byte_matches_64(block, sought), byte_matches_64_plain(block, sought));
	}
}

// Every range of bytes, the digits 6 to 9 and ranges of 128 bytes among
// them, against a byte loop: each byte is marked where it lies between the
// bounds, taken unsigned.
TEST(byte_range_64, agrees_with_a_byte_loop_on_random_blocks)
{
	std::mt19937 random(2026);
	for (int round = 0; round < 30000; ++round) {
		const int kind = round % 3;
		const auto lo = static_cast<char>(kind == 0 ? '6' : random() % 256);
		const auto hi = static_cast<char>(kind == 0 ? '9' : kind == 1 ? lo + 127 : random() % 256);
		std::string block(wide_scan_width, ' ');
		for (char &c : block)
			c = static_cast<char>(random() % 3 == 0 ? '0' + random() % 10 : random() % 256);
		std::uint64_t expected = 0;
		for (unsigned i = 0; i < wide_scan_width; ++i) {
			const auto c = static_cast<unsigned char>(block[i]);
			expected |= std::uint64_t{static_cast<unsigned char>(c - static_cast<unsigned char>(lo)) <=
			                          static_cast<unsigned char>(hi - lo)}
			            << i;
		}
		ASSERT_EQ(byte_range_64(block.data(), lo, hi), expected) << round;
	}
}

} // namespace
