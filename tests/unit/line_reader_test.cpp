#include "line_reader.h"
#include "output_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Every line, each checked to lie in the reader's buffer with the promised
// padding behind it.
std::vector<std::string> all_lines(line_reader &r, newline mode)
{
	std::vector<std::string> lines;
	std::string_view line;
	while (read_line(r, line, mode)) {
		EXPECT_GE(line.data(), r.buffer.data());
		EXPECT_LE(line.data() + line.size() + line_padding, r.buffer.data() + r.buffer.size());
		lines.emplace_back(line);
	}
	return lines;
}

std::vector<std::string> lines_of(std::string_view bytes, newline mode, std::size_t chunk = 0)
{
	line_reader r = memory_reader(bytes, chunk);
	return all_lines(r, mode);
}

using lines = std::vector<std::string>;

TEST(read_line, drops_or_keeps_the_newline)
{
	EXPECT_EQ(lines_of("a\nbc\n\nd\n", newline::drop), (lines{"a", "bc", "", "d"}));
	EXPECT_EQ(lines_of("a\nbc\n\nd\n", newline::keep), (lines{"a\n", "bc\n", "\n", "d\n"}));
}

TEST(read_line, returns_a_last_line_without_newline)
{
	EXPECT_EQ(lines_of("a\nlast", newline::drop), (lines{"a", "last"}));
	EXPECT_EQ(lines_of("a\nlast", newline::keep), (lines{"a\n", "last"}));
	EXPECT_EQ(lines_of("", newline::drop), lines{});
}

TEST(read_line, keeps_a_carriage_return_and_nul_bytes)
{
	const std::string bytes("0\r\nx\0y\n", 7);
	EXPECT_EQ(lines_of(bytes, newline::drop), (lines{"0\r", std::string("x\0y", 3)}));
}

TEST(read_line, returns_lines_far_longer_than_its_buffer_whole)
{
	const std::string longest(3 * 1024 * 1024 + 17, 'x');
	const std::string bytes = "a\n" + longest + "\nb\n" + longest;
	EXPECT_EQ(lines_of(bytes, newline::drop), (lines{"a", longest, "b", longest}));
}

TEST(read_line, gives_the_same_lines_whatever_the_input_is_split_into)
{
	const std::string bytes = "12 34\n\n0\r\n" + std::string(300000, 'y') + "\nlast";
	const lines expected = lines_of(bytes, newline::keep);
	for (std::size_t chunk : {1, 2, 3, 7, 4096, 131071, 131072, 131073})
		EXPECT_EQ(lines_of(bytes, newline::keep, chunk), expected) << "chunk " << chunk;
}

TEST(read_line, reports_a_read_error_apart_from_the_end_of_input)
{
	const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
	ASSERT_GE(fd, 0);
	line_reader r = fd_reader(fd, nullptr);
	std::string_view line;
	EXPECT_FALSE(read_line(r, line, newline::drop));
	EXPECT_EQ(r.error, EISDIR);
	::close(fd);

	line_reader empty = memory_reader("");
	EXPECT_FALSE(read_line(empty, line, newline::drop));
	EXPECT_EQ(empty.error, 0);
}

TEST(read_line, flushes_pending_answers_before_it_waits_for_input)
{
	int to_reader[2];
	int from_writer[2];
	ASSERT_EQ(::pipe(to_reader), 0);
	ASSERT_EQ(::pipe(from_writer), 0);
	output_writer out = fd_writer(from_writer[1]);
	line_reader in = fd_reader(to_reader[0], &out);

	ASSERT_EQ(::write(to_reader[1], "q1\nq2\n", 6), 6);
	std::string_view line;
	ASSERT_TRUE(read_line(in, line, newline::drop));
	write_text(out, "answer\n");
	// The second line is already here, so nothing needs flushing yet.
	ASSERT_TRUE(read_line(in, line, newline::drop));
	EXPECT_TRUE(output_pending(out));

	// The other end waits for the answer before it ends the input: the
	// reader has to flush before it waits, or both wait for ever.
	std::string got(7, '\0');
	std::thread other_end([&] {
		if (::read(from_writer[0], got.data(), got.size()) < 0)
			got = "read failed";
		::close(to_reader[1]);
	});
	EXPECT_FALSE(read_line(in, line, newline::drop));
	other_end.join();
	EXPECT_EQ(got, "answer\n");
	EXPECT_FALSE(output_pending(out));
	::close(to_reader[0]);
	::close(from_writer[0]);
	::close(from_writer[1]);
}

TEST(read_line, stops_once_the_answers_cannot_be_written)
{
	const int full = ::open("/dev/full", O_WRONLY);
	ASSERT_GE(full, 0);
	output_writer out = fd_writer(full);
	line_reader in = memory_reader("a\nb\n", 1, &out);
	write_text(out, "x");
	flush_output(out);
	std::string_view line;
	EXPECT_FALSE(read_line(in, line, newline::drop));
	EXPECT_EQ(out.error, ENOSPC);
	::close(full);
}

} // namespace
