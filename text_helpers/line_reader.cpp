#include "line_reader.h"

#include "output_writer.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::size_t initial_buffer_size = 128 * 1024;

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
	r.buffer.resize(initial_buffer_size);
	return r;
}

bool read_line(line_reader &r, std::string_view &line, newline mode)
{
	for (;;) {
		const char *from = r.buffer.data() + r.start;
		const std::size_t pending = r.end - r.start;
		if (const void *found = std::memchr(from + r.scanned, '\n', pending - r.scanned)) {
			const std::size_t length = static_cast<std::size_t>(static_cast<const char *>(found) - from);
			line = std::string_view(from, mode == newline::keep ? length + 1 : length);
			r.start += length + 1;
			r.scanned = 0;
			return true;
		}
		r.scanned = pending;
		if (r.error != 0 || (r.answers != nullptr && r.answers->error != 0))
			return false;
		if (r.at_end) {
			if (pending == 0)
				return false;
			line = std::string_view(from, pending);
			r.start = r.end;
			r.scanned = 0;
			return true;
		}
		make_room(r);
		if (r.fd >= 0)
			fill_from_fd(r);
		else
			fill_from_memory(r);
	}
}
