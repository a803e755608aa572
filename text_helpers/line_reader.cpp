#include "line_reader.h"

#include "output_writer.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t initial_buffer_size = 128 * 1024;
// Memory sources serve tests and fuzzing, which make many small readers.
constexpr std::size_t initial_memory_buffer_size = 4 * 1024;

bool input_ready(int fd)
{
	pollfd p{fd, POLLIN, 0};
	return ::poll(&p, 1, 0) > 0;
}

void make_room(line_reader &r)
{
	if (r.start > 0) {
		std::memmove(r.buffer.data(), r.buffer.data() + r.start, r.end - r.start);
		r.end -= r.start;
		r.start = 0;
	}
	if (r.end == r.buffer.size())
		r.buffer.resize(r.buffer.size() * 2);
}

void fill_from_memory(line_reader &r)
{
	std::size_t n = r.buffer.size() - r.end;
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

void fill_from_fd(line_reader &r)
{
	if (r.answers != nullptr && output_pending(*r.answers) && !input_ready(r.fd))
		flush_output(*r.answers);
	for (;;) {
		const ssize_t n = ::read(r.fd, r.buffer.data() + r.end, r.buffer.size() - r.end);
		if (n > 0) {
			r.end += static_cast<std::size_t>(n);
			return;
		}
		if (n == 0) {
			r.at_end = true;
			return;
		}
		if (errno != EINTR) {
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

bool stopped(const line_reader &r)
{
	return r.error != 0 || (r.answers != nullptr && r.answers->error != 0);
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
	return true;
}

// Finds the end of a line that the quick look at its first bytes missed,
// reading more input as needed.
[[gnu::noinline]] bool read_long_line(line_reader &r, std::string_view &line, newline mode)
{
	for (;;) {
		const char *from = r.buffer.data() + r.start;
		const std::size_t pending = r.end - r.start;
		if (const void *found = std::memchr(from + r.scanned, '\n', pending - r.scanned)) {
			take_line(r, line, mode, static_cast<std::size_t>(static_cast<const char *>(found) - from));
			return true;
		}
		r.scanned = pending;
		if (r.at_end || stopped(r))
			return take_last_line(r, line);
		make_room(r);
		if (r.fd >= 0)
			fill_from_fd(r);
		else
			fill_from_memory(r);
	}
}

// The bytes of a word that hold a newline, flagged by their high bit. The
// lowest flag marks the first newline; flags above it may be false.
std::uint64_t newline_flags(std::uint64_t word)
{
	constexpr std::uint64_t ones = 0x0101010101010101;
	word ^= ones * '\n';
	return (word - ones) & ~word & ones * 0x80;
}

// Most lines are short: a look at their first bytes, a word at a time, finds
// their end at a fraction of the fixed cost of a call to memchr.
[[gnu::noinline]] bool read_line_after_first_word(line_reader &r, std::string_view &line, newline mode)
{
	constexpr std::size_t quick_look = 32;
	const char *from = r.buffer.data() + r.start;
	const std::size_t pending = r.end - r.start;
	std::size_t i = r.scanned;
	const std::size_t head = pending - i < quick_look ? pending : i + quick_look;
	if constexpr (std::endian::native == std::endian::little) {
		for (; head - i >= 8; i += 8) {
			std::uint64_t word;
			std::memcpy(&word, from + i, sizeof word);
			if (const std::uint64_t flags = newline_flags(word); flags != 0) {
				take_line(r, line, mode, i + static_cast<std::size_t>(std::countr_zero(flags)) / 8);
				return true;
			}
		}
	}
	for (; i < head; ++i) {
		if (from[i] == '\n') {
			take_line(r, line, mode, i);
			return true;
		}
	}
	r.scanned = head;
	return read_long_line(r, line, mode);
}

} // namespace

line_reader fd_reader(int fd, output_writer *answers)
{
	line_reader r;
	r.fd = fd;
	r.answers = answers;
	r.buffer.resize(initial_buffer_size);
	return r;
}

line_reader memory_reader(std::string_view bytes, std::size_t chunk, output_writer *answers)
{
	line_reader r;
	r.memory = bytes;
	r.memory_chunk = chunk;
	r.answers = answers;
	r.buffer.resize(initial_memory_buffer_size);
	return r;
}

// The first word on its own: the shortest lines, the commonest, end in it.
bool read_line(line_reader &r, std::string_view &line, newline mode)
{
	if constexpr (std::endian::native == std::endian::little) {
		if (r.scanned == 0 && r.end - r.start >= 8) {
			std::uint64_t word;
			std::memcpy(&word, r.buffer.data() + r.start, sizeof word);
			if (const std::uint64_t flags = newline_flags(word); flags != 0) {
				take_line(r, line, mode, static_cast<std::size_t>(std::countr_zero(flags)) / 8);
				return true;
			}
			r.scanned = sizeof word;
		}
	}
	return read_line_after_first_word(r, line, mode);
}
