/*
 * Checks how read_line cuts input into lines, reports its end or an error, and works with a linked
 * output_writer. Most tests feed a string through memory_reader, and those that need a real
 * descriptor use fd_reader on a directory or a pipe. lines_of gathers the plain results through
 * all_lines. For echoing, echo_of runs a reader and a writer into one string, and parts_of splits
 * that string back into echoed text and the caller's own output.
 */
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
		// The view points into the reader's buffer, so the text is copied out before the next
		// read_line can reuse that space.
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
	// The empty line between the two newlines counts as a line, but nothing follows the final
	// newline: four newlines give four lines.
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
	// The explicit length of 7 keeps the NUL and what follows it; built from the literal alone,
	// the string would end at "x".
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
	// The line of 300000 bytes is longer than twice the largest chunk, so it has to be joined from
	// at least three pieces at every size tried.
	const std::string bytes = "12 34\n\n0\r\n" + std::string(300000, 'y') + "\nlast";
	const lines expected = lines_of(bytes, newline::keep);
	for (std::size_t chunk : {1, 2, 3, 7, 4096, 131071, 131072, 131073})
		EXPECT_EQ(lines_of(bytes, newline::keep, chunk), expected) << "chunk " << chunk;
}

TEST(read_line, reports_a_read_error_apart_from_the_end_of_input)
{
	// A directory opens read-only without trouble, but reading from it fails with EISDIR, which
	// gives a real read error on a valid descriptor.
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

	// Both questions go into the pipe in one write, before the first read, so the second needs no
	// waiting.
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
	// Closing the write end is what ends the reader's input, and it happens only after the answer
	// has arrived.
	std::thread other_end([&] {
		if (::read(from_writer[0], got.data(), got.size()) < 0)
			got = "read failed";
		::close(to_reader[1]);
	});
	EXPECT_FALSE(read_line(in, line, newline::drop));
	// The thread writes to `got`, so it must be joined before the string is compared.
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
	// On /dev/full the flush fails with ENOSPC, so the writer already holds an error when
	// read_line is called, and line "a" is not returned although it is there.
	flush_output(out);
	std::string_view line;
	EXPECT_FALSE(read_line(in, line, newline::drop));
	EXPECT_EQ(out.error, ENOSPC);
	::close(full);
}

// What an echoing reader writes once it has returned `count` lines.
std::string echo_of(std::string_view bytes, std::size_t chunk, std::size_t count)
{
	std::string sink;
	output_writer out = memory_writer(sink);
	line_reader in = memory_reader(bytes, chunk, &out);
	in.echo = true;
	std::string_view line;
	// The count is tested before read_line, so no line beyond `count` is asked for.
	for (std::size_t i = 0; i < count && read_line(in, line, newline::drop); ++i)
		write_text(out, "<" + std::string(line) + ">");
	echo_lines(in);
	flush_output(out);
	return sink;
}

// The echo and the caller's own output, `<line>` for each line returned,
// told apart: the caller's output must land between echoed lines, never
// inside one.
struct echo_parts {
	std::string echo;
	std::string own;
};

// Takes '<' as the start of the caller's output, so the input lines must hold neither '<' nor '>'.
// For example, "<0>0\n" gives own "<0>" and echo "0\n".
echo_parts parts_of(const std::string &output)
{
	echo_parts p;
	for (std::size_t i = 0; i < output.size();) {
		if (output[i] == '<') {
			EXPECT_TRUE(p.echo.empty() || p.echo.back() == '\n') << "inside an echoed line";
			const std::size_t close = output.find('>', i);
			p.own += output.substr(i, close + 1 - i);
			i = close + 1;
		} else {
			p.echo += output[i++];
		}
	}
	return p;
}

// The echo holds the lines returned, as read, and only those.
TEST(read_line, echoes_the_lines_it_returns_as_read)
{
	const std::string first(std::string_view("a;1\r\n\nbb\0b\n", 11));
	const std::string lines = first + std::string(10000, 'x') + "\n";
	const std::string bytes = lines + "last";
	for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
		// The input has five lines, so a count of 100 reads to its end; the last line is echoed
		// with a newline that the input lacks.
		const echo_parts all = parts_of(echo_of(bytes, chunk, 100));
		EXPECT_TRUE(all.echo == lines + "last\n") << "chunk " << chunk;
		EXPECT_TRUE(all.own == "<a;1\r><><bb" + std::string(1, '\0') + "b><" + std::string(10000, 'x') + "><last>")
			<< "chunk " << chunk;
		const echo_parts two = parts_of(echo_of(bytes, chunk, 2));
		EXPECT_EQ(two.echo, "a;1\r\n\n") << "chunk " << chunk;
		EXPECT_EQ(two.own, "<a;1\r><>") << "chunk " << chunk;
	}
	EXPECT_EQ(echo_of("0\n1\n", 0, 1), "<0>0\n");
	EXPECT_EQ(echo_of("", 0, 1), "");
}

TEST(read_line, stops_once_the_echo_cannot_be_written)
{
	const int full = ::open("/dev/full", O_WRONLY);
	ASSERT_GE(full, 0);
	output_writer out = fd_writer(full);
	// Each byte is an empty line, so a reader that never stopped would count 1048576 lines; the
	// loop writes nothing itself, which leaves the echo as the only source of the error.
	const std::string bytes(1 << 20, '\n');
	line_reader in = memory_reader(bytes, 0, &out);
	in.echo = true;
	std::string_view line;
	std::size_t lines = 0;
	while (read_line(in, line, newline::drop))
		++lines;
	EXPECT_EQ(out.error, ENOSPC);
	EXPECT_LT(lines, bytes.size());
	::close(full);
}

} // namespace
