/*
 * Gathers output in a buffer and passes it on, when room runs short or a flush is asked for, to a
 * descriptor or a string. Whatever bypasses or refills the buffer calls flush_output first, so
 * bytes leave in the order written. After the first error, later output is dropped.
 */
#include "output_writer.h"

#include <cstring>

namespace {

constexpr std::size_t buffer_size = 128 * 1024;
// Memory sinks serve tests and fuzzing, which make many small writers.
constexpr std::size_t memory_buffer_size = 4 * 1024;

// Writes the decimal digits of `magnitude`, after a '-' when `negative`, as
// the `length` characters at `first`.
[[gnu::always_inline]] inline void put_decimal(char *first, std::size_t length, std::uint64_t magnitude, bool negative)
{
	char *p = first + length;
	// Four digits a step: the two pairs of each step do not wait on each other.
	while (magnitude >= 10000) {
		const auto four = static_cast<std::uint32_t>(magnitude % 10000);
		magnitude /= 10000;
		p -= 4;
		std::memcpy(p, decimal_pairs[four / 100].data(), 2);
		std::memcpy(p + 2, decimal_pairs[four % 100].data(), 2);
	}
	auto rest = static_cast<std::uint32_t>(magnitude);
	if (rest >= 100) {
		p -= 2;
		std::memcpy(p, decimal_pairs[rest % 100].data(), 2);
		rest /= 100;
	}
	// Below 100 by now: 12345 had 2345 put by the loop, and its remaining 1 goes to p[-1].
	if (rest >= 10)
		std::memcpy(p - 2, decimal_pairs[rest].data(), 2);
	else
		p[-1] = static_cast<char>('0' + rest);
	if (negative)
		*first = '-';
}

} // namespace

output_writer fd_writer(int fd, const io_calls &io)
{
	output_writer w;
	w.fd = fd;
	w.io = &io;
	w.buffer.resize(buffer_size);
	return w;
}

output_writer memory_writer(std::string &sink)
{
	output_writer w;
	w.memory = &sink;
	w.buffer.resize(memory_buffer_size);
	return w;
}

bool flush_output(output_writer &w)
{
	const std::size_t n = w.used;
	// Reset even after an error, so that write_char and write_long_text, which store right after a
	// flush, stay inside the buffer.
	w.used = 0;
	if (w.error != 0 || n == 0)
		return w.error == 0;
	if (w.memory != nullptr)
		w.memory->append(w.buffer.data(), n);
	else
		w.error = write_all(*w.io, w.fd, w.buffer.data(), n);
	return w.error == 0;
}

void write_through(output_writer &w, std::string_view text)
{
	flush_output(w);
	if (w.error != 0 || text.empty())
		return;
	if (w.memory != nullptr)
		w.memory->append(text);
	else
		w.error = write_all(*w.io, w.fd, text.data(), text.size());
}

void write_long_text(output_writer &w, std::string_view text)
{
	// A text no larger than the whole buffer fits once that is emptied.
	if (text.size() > w.buffer.size()) {
		write_through(w, text);
		return;
	}
	flush_output(w);
	text.copy(w.buffer.data(), text.size());
	w.used = text.size();
}

char *format_long_integer(char *to, std::int64_t n)
{
	// Negated as unsigned, since -INT64_MIN overflows; its magnitude is 2^63.
	const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
	const std::size_t length = (n < 0 ? 1 : 0) + decimal_digits(magnitude);
	put_decimal(to, length, magnitude, n < 0);
	return to + length;
}

void write_integer(output_writer &w, std::int64_t n)
{
	// format_integer stores eight bytes even for a one-digit number, so the room is checked for
	// the longest case; near the buffer's end the digits are made aside.
	if (w.buffer.size() - w.used < integer_characters) {
		char digits[integer_characters];
		write_text(w, std::string_view(digits, static_cast<std::size_t>(format_integer(digits, n) - digits)));
		return;
	}
	char *start = w.buffer.data() + w.used;
	w.used += static_cast<std::size_t>(format_integer(start, n) - start);
}
