#pragma once

#include "io_calls.h"

#include <cstddef>
#include <string_view>
#include <vector>


struct output_writer;

// Reads whole lines of any length from a file descriptor, or from bytes in
// memory handed over `memory_chunk` bytes at a time (0: all at once).
struct line_reader {
	int fd = -1;
	const io_calls *io = &system_io;
	std::string_view memory;
	std::size_t memory_chunk = 0;
	// Flushed before the reader waits for input, so that every answer already
	// computed reaches the other end of a pipe before the next question.
	// Reading also stops once a write to it has failed.
	output_writer *answers = nullptr;
	// While set, every line returned is also written to `answers` as it was
	// read, with a newline after a last line that has none. The lines go out
	// in runs straight from the buffer: before the buffer moves, before the
	// reader waits, and when echo_lines is called.
	bool echo = false;
	std::size_t echoed = 0; // first returned byte not yet echoed
	bool last_line_unterminated = false;
	std::vector<char> buffer;
	std::size_t start = 0;   // first byte not yet returned
	std::size_t scanned = 0; // bytes from start known to hold no newline
	std::size_t end = 0;     // end of the bytes read
	bool at_end = false;
	int error = 0; // errno of a failed read
};

line_reader fd_reader(int fd, output_writer *answers, const io_calls &io = system_io);
line_reader memory_reader(std::string_view bytes, std::size_t chunk = 0,
                          output_writer *answers = nullptr);

enum class newline { drop, keep };

// Every line read is followed in memory by at least this many readable
// bytes of unspecified value, so that a caller may look at a whole block of
// bytes that begins inside the line without checking where the line ends.
inline constexpr std::size_t line_padding = 64;

// The next line, ended by a newline or by the end of input, with or without
// its newline. False at the end of input, after a read error (then `error`
// is set) or once a write to `answers` has failed. The line stays valid
// until the next call.
bool read_line(line_reader &r, std::string_view &line, newline mode);

// Writes to `answers` the lines returned and not yet echoed.
void echo_lines(line_reader &r);

// The bytes read ahead and not yet returned as lines, with line_padding
// readable bytes of unspecified value behind them: for a caller that takes
// whole lines straight from the buffer. Valid until the next call that
// reads: skip_unread leaves the bytes where they are.
std::string_view unread_bytes(const line_reader &r);

// Counts the first `n` bytes of unread_bytes, which the caller has taken as
// whole lines (so they end in a newline), as lines read_line has returned.
void skip_unread(line_reader &r, std::size_t n);

// Moves the descriptor's offset back over the bytes read and not returned,
// as head -n does, so that it stands just after the last line returned and
// whoever reads the descriptor next goes on from there. Where no offset can
// be moved, on a pipe, a terminal or a socket, those bytes are lost.
void give_back_unread_input(line_reader &r);
