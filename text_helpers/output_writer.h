#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Buffered output to a file descriptor or to a string. The first failed write
// is kept in `error` and everything written after it is dropped.
struct output_writer {
	int fd = -1;
	std::string *memory = nullptr;
	std::vector<char> buffer;
	std::size_t used = 0;
	int error = 0;
};

output_writer fd_writer(int fd);
output_writer memory_writer(std::string &sink);

// Writes out the buffer; false once any write has failed.
bool flush_output(output_writer &w);

inline bool output_pending(const output_writer &w)
{
	return w.used != 0;
}

void write_long_text(output_writer &w, std::string_view text);

// Writes out the buffer and then the text itself, without copying it into
// the buffer: for long runs of bytes that are already in memory.
void write_through(output_writer &w, std::string_view text);

inline void write_text(output_writer &w, std::string_view text)
{
	if (text.size() <= w.buffer.size() - w.used) {
		text.copy(w.buffer.data() + w.used, text.size());
		w.used += text.size();
	} else {
		write_long_text(w, text);
	}
}

inline void write_char(output_writer &w, char c)
{
	if (w.used == w.buffer.size())
		flush_output(w);
	w.buffer[w.used++] = c;
}

// Decimal digits of n, with a leading '-' when negative, as printf's %lld.
void write_integer(output_writer &w, std::int64_t n);
