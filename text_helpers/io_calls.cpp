#include "io_calls.h"

#include <cerrno>
#include <unistd.h>

const io_calls system_io = {::read, ::write, ::poll, ::close};

int wait_until_ready(const io_calls &io, int fd, short events)
{
	pollfd p{fd, events, 0};
	while (io.poll(&p, 1, -1) < 0)
		if (errno != EINTR)
			return errno;
	return 0;
}

bool input_ready(const io_calls &io, int fd)
{
	pollfd p{fd, POLLIN, 0};
	return io.poll(&p, 1, 0) > 0;
}

int write_all(const io_calls &io, int fd, const char *bytes, std::size_t n)
{
	while (n > 0) {
		const ssize_t written = io.write(fd, bytes, n);
		if (written >= 0) {
			bytes += written;
			n -= static_cast<std::size_t>(written);
		} else if (errno == EAGAIN || errno == EWOULDBLOCK) {
			if (const int error = wait_until_ready(io, fd, POLLOUT); error != 0)
				return error;
		} else if (errno != EINTR) {
			return errno;
		}
	}
	return 0;
}
