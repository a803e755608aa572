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

TEST(byte_matches, agrees_with_the_portable_form_on_random_blocks)
{
	std::mt19937 random(2024);
	char block[scan_width];
	for (int round = 0; round < 20000; ++round) {
		for (char &c : block)
			c = static_cast<char>(random() % 4 == 0 ? ';' : random() % 256);
		const char sought = random() % 2 ? ';' : static_cast<char>(random() % 256);
		ASSERT_EQ(byte_matches(block, sought), byte_matches_portable(block, sought));
	}
}

} // namespace
