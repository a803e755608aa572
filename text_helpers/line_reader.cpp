#include "line_reader.h"

#include "byte_scan.h"
#include "out_of_memory.h"
#include "output_writer.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t initial_buffer_size = 128 * 1024;
// Memory sources serve tests and fuzzing, which make many small readers.
constexpr std::size_t initial_memory_buffer_size = 4 * 1024;

static_assert(line_padding >= scan_width);

// The room for input: the buffer less the padding behind the data.
std::size_t capacity(const line_reader &r)
{
	return r.buffer.size() - line_padding;
}

// Doubles the room for a line that does not fit. A line longer than the
// largest doubling (1 GiB on a 32-bit machine) fails as memory that runs out,
// not with vector's length_error.
void grow(line_reader &r)
{
	if (capacity(r) > (r.buffer.max_size() - line_padding) / 2)
		out_of_memory();
	r.buffer.resize(capacity(r) * 2 + line_padding);
}

void make_room(line_reader &r)
{
	echo_lines(r);
	if (r.start > 0) {
		std::memmove(r.buffer.data(), r.buffer.data() + r.start, r.end - r.start);
		r.end -= r.start;
		r.start = 0;
		r.echoed = 0;
	}
	if (r.end == capacity(r))
		grow(r);
}

void fill_from_memory(line_reader &r)
{
	std::size_t n = capacity(r) - r.end;
	if (r.memory_chunk != 0 && r.memory_chunk < n)
		n = r.memory_chunk;
	if (r.memory.size() < n)
		n = r.memory.size();
	if (n == 0) {
		r.at_end = true;
		return;
	}
	r.memory.copy(r.buffer.data() + r.end, n);
	r.memory.remove_prefix(n);
	r.end += n;
}

bool stopped(const line_reader &r)
{
	return r.error != 0 || (r.answers != nullptr && r.answers->error != 0);
}

// Every answer computed goes out before the reader waits for more input.
void send_answers(line_reader &r)
{
	if (r.answers != nullptr)
		flush_output(*r.answers);
}

void fill_from_fd(line_reader &r)
{
	if (r.answers != nullptr && output_pending(*r.answers) && !input_ready(*r.io, r.fd))
		send_answers(r);
	for (;;) {
		const ssize_t n = r.io->read(r.fd, r.buffer.data() + r.end, capacity(r) - r.end);
		if (n > 0) {
			r.end += static_cast<std::size_t>(n);
			return;
		}
		if (n == 0) {
			r.at_end = true;
			return;
		}
		if (errno == EAGAIN || errno == EWOULDBLOCK) {
			send_answers(r);
			if (stopped(r))
				return;
			r.error = wait_until_ready(*r.io, r.fd, POLLIN);
			if (r.error != 0)
				return;
		} else if (errno != EINTR) {
			r.error = errno;
			return;
		}
	}
}

// Takes the buffered line whose newline lies `length` bytes after its start.
void take_line(line_reader &r, std::string_view &line, newline mode, std::size_t length)
{
	line = std::string_view(r.buffer.data() + r.start, mode == newline::keep ? length + 1 : length);
	r.start += length + 1;
	r.scanned = 0;
}

// The bytes left at the end of input, which hold no newline, as the last line.
bool take_last_line(line_reader &r, std::string_view &line)
{
	const std::size_t pending = r.end - r.start;
	if (stopped(r) || pending == 0)
		return false;
	line = std::string_view(r.buffer.data() + r.start, pending);
	r.start = r.end;
	r.scanned = 0;
	r.last_line_unterminated = true;
	return true;
}

// Looks for the newline of the line being read among the buffered bytes not
// yet scanned. The padding behind the data lets every look take a whole
// scan_width bytes; a match beyond the data is stale and does not count.
bool find_line(line_reader &r, std::string_view &line, newline mode)
{
	const char *from = r.buffer.data() + r.start;
	const std::size_t pending = r.end - r.start;
	for (std::size_t i = r.scanned; i < pending; i += scan_width) {
		if (const std::uint32_t found = byte_matches_quick(from + i, '\n'); found != 0) {
			const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(found));
			if (at >= pending)
				break;
			take_line(r, line, mode, at);
			return true;
		}
	}
	r.scanned = pending;
	return false;
}

// Reads more input until the line being read is complete or input ends.
[[gnu::noinline]] bool read_more(line_reader &r, std::string_view &line, newline mode)
{
	for (;;) {
		if (r.at_end || stopped(r))
			return take_last_line(r, line);
		make_room(r);
		if (r.fd >= 0)
			fill_from_fd(r);
		else
			fill_from_memory(r);
		if (find_line(r, line, mode))
			return true;
	}
}

} // namespace

void echo_lines(line_reader &r)
{
	if (!r.echo || r.answers == nullptr || r.echoed == r.start)
		return;
	write_through(*r.answers, std::string_view(r.buffer.data() + r.echoed, r.start - r.echoed));
	r.echoed = r.start;
	if (r.last_line_unterminated)
		write_char(*r.answers, '\n');
}

line_reader fd_reader(int fd, output_writer *answers, const io_calls &io)
{
	line_reader r;
	r.fd = fd;
	r.io = &io;
	r.answers = answers;
	r.buffer.resize(initial_buffer_size + line_padding);
	return r;
}

line_reader memory_reader(std::string_view bytes, std::size_t chunk, output_writer *answers)
{
	line_reader r;
	r.memory = bytes;
	r.memory_chunk = chunk;
	r.answers = answers;
	r.buffer.resize(initial_memory_buffer_size + line_padding);
	return r;
}

void give_back_unread_input(line_reader &r)
{
	const auto unread = static_cast<off_t>(r.end - r.start);
	// A failure needs no report: the descriptor cannot seek, or another
	// process that shares the offset has moved it.
	if (r.fd >= 0 && unread > 0)
		r.io->lseek(r.fd, -unread, SEEK_CUR);
}

bool read_line(line_reader &r, std::string_view &line, newline mode)
{
	return find_line(r, line, mode) || read_more(r, line, mode);
}

std::string_view unread_bytes(const line_reader &r)
{
	return std::string_view(r.buffer.data() + r.start, r.end - r.start);
}

void skip_unread(line_reader &r, std::size_t n)
{
	r.start += n;
	r.scanned = 0;
}
