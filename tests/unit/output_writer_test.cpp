/*
 * Checks that output_writer delivers the bytes it is given, in order, and remembers a failed
 * write. Most tests write to a string through memory_writer and compare it after flush_output,
 * since small writes stay in the writer until then. The failures come from fd_writer on /dev/full,
 * a Linux device that opens normally and refuses each write with ENOSPC.
 */
#include "output_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TEST(output_writer, writes_text_characters_and_integers)
{
	std::string sink;
	output_writer out = memory_writer(sink);
	write_text(out, "Ovos ");
	write_integer(out, 0);
	write_char(out, ' ');
	write_integer(out, -1250);
	write_char(out, ' ');
	write_integer(out, INT64_MAX);
	write_char(out, ' ');
	// INT64_MIN has no positive counterpart in 64 bits, so its digits cannot come from a plain
	// signed negation.
	write_integer(out, INT64_MIN);
	write_char(out, '\n');
	EXPECT_TRUE(sink.empty());
	EXPECT_TRUE(flush_output(out));
	EXPECT_EQ(sink, "Ovos 0 -1250 9223372036854775807 -9223372036854775808\n");
}

// Around every power of ten, and at random magnitudes, as printf writes them.
TEST(output_writer, writes_integers_of_every_length_as_printf)
{
	std::vector<std::int64_t> numbers = {0, 1, -1, 9, -9, INT64_MAX, INT64_MIN, INT64_MIN + 1};
	std::int64_t power = 1;
	// 10^18 is the largest power of ten an int64_t holds; one more round would overflow power.
	for (int digits = 1; digits <= 18; ++digits) {
		power *= 10;
		// The last value falls between powers: 57 when power is 100.
		for (const std::int64_t n : {power - 1, power, power + 1, power / 2 + 7})
			numbers.insert(numbers.end(), {n, -n});
	}
	std::mt19937_64 random(77);
	for (int i = 0; i < 20000; ++i)
		numbers.push_back(static_cast<std::int64_t>(random()) >> (random() % 64));
	std::string sink;
	output_writer out = memory_writer(sink);
	std::string expected;
	for (const std::int64_t n : numbers) {
		write_integer(out, n);
		write_char(out, ';');
		expected += std::to_string(n) + ';';
	}
	flush_output(out);
	EXPECT_EQ(sink, expected);

	std::string formatted;
	for (const std::int64_t n : numbers) {
		// The longest integer, INT64_MIN, takes 20 characters with its sign. No NUL is relied on:
		// the result of format_integer bounds what append takes, and room is filled before append
		// reads it.
		char room[integer_characters];
		formatted.append(room, format_integer(room, n));
		formatted += ';';
	}
	EXPECT_EQ(formatted, expected);
}

TEST(output_writer, keeps_every_byte_of_output_larger_than_its_buffer)
{
	std::string sink;
	output_writer out = memory_writer(sink);
	std::string expected;
	// The loop writes 588890 bytes in small pieces: 488890 digits and 100000 newlines.
	for (int i = 0; i < 100000; ++i) {
		write_integer(out, i);
		write_char(out, '\n');
		expected += std::to_string(i) + '\n';
	}
	// A single text of 1 MiB follows the numbers, and must come out after whatever the writer
	// still holds of them.
	const std::string huge(1 << 20, 'z');
	write_text(out, huge);
	expected += huge;
	flush_output(out);
	EXPECT_EQ(sink, expected);
}

TEST(output_writer, reports_a_failed_write_and_drops_what_follows)
{
	const int full = ::open("/dev/full", O_WRONLY);
	ASSERT_GE(full, 0);
	output_writer out = fd_writer(full);
	write_text(out, "lost");
	EXPECT_FALSE(flush_output(out));
	EXPECT_EQ(out.error, ENOSPC);
	// Once error is set, even a text this large is dropped and not held, so nothing is pending
	// afterwards and the flush still reports failure.
	write_text(out, std::string(1 << 20, 'z'));
	EXPECT_FALSE(flush_output(out));
	EXPECT_FALSE(output_pending(out));
	::close(full);
}

TEST(output_writer, writes_through_after_what_it_holds)
{
	std::string sink;
	output_writer out = memory_writer(sink);
	write_text(out, "held ");
	// No flush is needed here: the held bytes go out first, then the new ones.
	write_through(out, "through");
	EXPECT_EQ(sink, "held through");
	EXPECT_FALSE(output_pending(out));

	const int full = ::open("/dev/full", O_WRONLY);
	ASSERT_GE(full, 0);
	output_writer lost = fd_writer(full);
	write_through(lost, "x");
	EXPECT_EQ(lost.error, ENOSPC);
	::close(full);
}

// Texts of 0 to 32 bytes, with junk in the rest of their storage, written
// as one block where there is room and as text near the end of the
// buffer: the same bytes as write_text writes.
TEST(output_writer, writes_short_texts_as_write_text_does)
{
	std::mt19937 random(32);
	std::string quick_sink;
	std::string plain_sink;
	output_writer quick = memory_writer(quick_sink);
	output_writer plain = memory_writer(plain_sink);
	for (int round = 0; round < 20000; ++round) {
		// The storage has its full size whatever the length, since a block copy may read all of
		// it. '#' is outside the letters used, so a junk byte that reached the output would show.
		std::string storage(short_text_room, '#');
		const std::size_t length = random() % (short_text_room + 1);
		for (std::size_t i = 0; i < length; ++i)
			storage[i] = static_cast<char>('a' + random() % 26);
		write_short_text(quick, std::string_view(storage.data(), length));
		write_text(plain, std::string_view(storage.data(), length));
	}
	flush_output(quick);
	flush_output(plain);
	EXPECT_EQ(quick_sink, plain_sink);
	// Lengths average 16, so about 320000 bytes are expected; the bound keeps two nearly empty
	// outputs from passing as equal.
	EXPECT_GT(quick_sink.size(), 100000u);
}

} // namespace
