#include "output_writer.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::size_t buffer_size = 128 * 1024;

bool write_all(int fd, const char *bytes, std::size_t n, int &error)
{
	while (n > 0) {
		const ssize_t written = ::write(fd, bytes, n);
		if (written < 0) {
			if (errno == EINTR)
				continue;
			error = errno;
			return false;
		}
		bytes += written;
		n -= static_cast<std::size_t>(written);
	}
	return true;
}

} // namespace

output_writer fd_writer(int fd)
{
	output_writer w;
	w.fd = fd;
	w.buffer.resize(buffer_size);
	return w;
}

output_writer memory_writer(std::string &sink)
{
	output_writer w;
	w.memory = &sink;
	w.buffer.resize(buffer_size);
	return w;
}

bool flush_output(output_writer &w)
{
	const std::size_t n = w.used;
	w.used = 0;
	if (w.error != 0 || n == 0)
		return w.error == 0;
	if (w.memory != nullptr)
		w.memory->append(w.buffer.data(), n);
	else
		write_all(w.fd, w.buffer.data(), n, w.error);
	return w.error == 0;
}

void write_long_text(output_writer &w, std::string_view text)
{
	flush_output(w);
	if (text.size() <= w.buffer.size()) {
		text.copy(w.buffer.data(), text.size());
		w.used = text.size();
	} else if (w.error == 0) {
		if (w.memory != nullptr)
			w.memory->append(text);
		else
			write_all(w.fd, text.data(), text.size(), w.error);
	}
}

void write_integer(output_writer &w, std::int64_t n)
{
	char digits[24];
	char *p = digits + sizeof digits;
	// Work on the magnitude as unsigned so that INT64_MIN needs no special case.
	std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
	do {
		*--p = static_cast<char>('0' + magnitude % 10);
		magnitude /= 10;
	} while (magnitude != 0);
	if (n < 0)
		*--p = '-';
	write_text(w, std::string_view(p, static_cast<std::size_t>(digits + sizeof digits - p)));
}
