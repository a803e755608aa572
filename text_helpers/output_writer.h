#pragma once

#include "io_calls.h"
#include "little_endian.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>


// Buffered output to a file descriptor or to a string. The first failed write
// is kept in `error` and everything written after it is dropped.
struct output_writer {
	int fd = -1;
	const io_calls *io = &system_io;
	std::string *memory = nullptr;
	std::vector<char> buffer;
	std::size_t used = 0;
	int error = 0;
};

output_writer fd_writer(int fd, const io_calls &io = system_io);
output_writer memory_writer(std::string &sink);

// Whether the memory for fd_writer's buffer can be had, tried without an
// allocation that could throw: for when the runtime may lack the memory to
// throw bad_alloc with.
bool fd_writer_memory_available();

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

// The bytes that write_short_text copies at once.
inline constexpr std::size_t short_text_room = 32;

// write_text of a text of at most short_text_room bytes whose storage holds
// that many from its start: copied as one block of that size when the
// buffer has the room, which needs no call.
inline void write_short_text(output_writer &w, std::string_view text)
{
	if (w.buffer.size() - w.used >= short_text_room) {
		std::memcpy(w.buffer.data() + w.used, text.data(), short_text_room);
		w.used += text.size();
	} else {
		write_text(w, text);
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

// "00" to "99": integers are written two digits at a time.
inline constexpr auto decimal_pairs = [] {
	std::array<std::array<char, 2>, 100> pairs{};
	for (std::size_t i = 0; i < pairs.size(); ++i)
		pairs[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
	return pairs;
}();

// 0, then 10 to 10^19: the smallest number of each count of digits from 2 on.
inline constexpr auto digit_thresholds = [] {
	std::array<std::uint64_t, 20> thresholds{};
	std::uint64_t power = 1;
	for (std::size_t digits = 1; digits < thresholds.size(); ++digits)
		thresholds[digits] = power *= 10;
	return thresholds;
}();

inline std::size_t decimal_digits(std::uint64_t magnitude)
{
	// bit_width * 1233 / 4096 is floor(log10(2^bit_width)), one short of the
	// digit count or equal to it.
	const std::size_t estimate = static_cast<std::size_t>(std::bit_width(magnitude | 1)) * 1233 >> 12;
	return estimate + (magnitude >= digit_thresholds[estimate] ? 1 : 0);
}

// The room that format_integer needs at its destination: a sign and 19
// digits.
inline constexpr std::size_t integer_characters = 20;

// The eight decimal digits of a number below 10^8, leading zeros included,
// as a word that holds them in memory order when stored by store_le64. The
// two halves of four digits are split in the word's lanes, each by a
// multiplication that divides exactly over its range: x / 100 is
// x * 10486 >> 20 for x below 10^4, y / 10 is y * 103 >> 10 for y below 100.
inline std::uint64_t eight_digit_word(std::uint32_t value)
{
	std::uint64_t v = value / 10000 | std::uint64_t{value % 10000} << 32;
	std::uint64_t q = (v * 10486 >> 20) & 0x0000007f0000007f;
	v = q | (v - q * 100) << 16;
	q = (v * 103 >> 10) & 0x000f000f000f000f;
	v = q | (v - q * 10) << 8;
	return v + 0x3030303030303030;
}

// format_integer for any magnitude.
char *format_long_integer(char *to, std::int64_t n);

// Writes what write_integer writes at `to`, where there is room for
// integer_characters, and returns the end of it: for output put together in
// a caller's own memory. Inline, so that numbers written one after another
// are worked out side by side: up to eight digits are made as one word, two
// at a time from the table, and stored at once with the leading zeros
// shifted out; a '-' is written first and kept only for a negative number.
inline char *format_integer(char *to, std::int64_t n)
{
	const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
	if (magnitude < 100000000) {
		const std::size_t digits = decimal_digits(magnitude);
		const std::uint64_t word = eight_digit_word(static_cast<std::uint32_t>(magnitude)) >> (8 * (8 - digits));
		*to = '-';
		to += n < 0 ? 1 : 0;
		store_le64(to, word);
		return to + digits;
	}
	return format_long_integer(to, n);
}
