/*
 * Gives writes the behaviour of a blocking descriptor even when it is non-blocking: write_line
 * gathers its text for write_all, which waits through wait_until_ready, and failures come back as
 * returned errno values.
 */
#include "io_calls.h"

#include <array>
#include <cerrno>
#include <unistd.h>

const io_calls system_io = {::read, ::write, ::poll, ::close, ::lseek, ::fstat};

int wait_until_ready(const io_calls &io, int fd, short events)
{
	pollfd p{fd, events, 0};
	// A hangup or error on fd also ends the wait with 0; the caller's next read or write then
	// reports it.
	while (io.poll(&p, 1, -1) < 0)
		if (errno != EINTR)
			return errno;
	return 0;
}

bool input_ready(const io_calls &io, int fd)
{
	pollfd p{fd, POLLIN, 0};
	// Timeout 0 asks without waiting; a failed poll counts as not ready.
	return io.poll(&p, 1, 0) > 0;
}

int write_all(const io_calls &io, int fd, const char *bytes, std::size_t n)
{
	while (n > 0) {
		const ssize_t written = io.write(fd, bytes, n);
		if (written > 0) {
			bytes += written;
			n -= static_cast<std::size_t>(written);
		} else if (written == 0) {
			// Nothing taken and no reason given: as gnulib's full_write
			// does, take it for a full device rather than ask again.
			return ENOSPC;
		} else if (errno == EAGAIN || errno == EWOULDBLOCK) {
			if (const int error = wait_until_ready(io, fd, POLLOUT); error != 0)
				return error;
		} else if (errno != EINTR) {
			return errno;
		}
	}
	return 0;
}

int write_line(const io_calls &io, int fd, std::initializer_list<std::string_view> parts)
{
	std::array<char, 512> line;
	std::size_t used = 0;
	const auto put = [&](std::string_view text) {
		while (!text.empty()) {
			// Written out only when full and more text follows: 600 bytes of parts go out as 512,
			// then 88 and the newline.
			if (used == line.size()) {
				if (const int error = write_all(io, fd, line.data(), used); error != 0)
					return error;
				used = 0;
			}
			const std::size_t taken = text.copy(line.data() + used, line.size() - used);
			used += taken;
			text.remove_prefix(taken);
		}
		return 0;
	};
	for (const std::string_view part : parts)
		if (const int error = put(part); error != 0)
			return error;
	if (const int error = put("\n"); error != 0)
		return error;
	return write_all(io, fd, line.data(), used);
}
