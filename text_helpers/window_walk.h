#pragma once

// The one walk of the quick ways over the input. The bytes read ahead are
// looked at 64 at a time, each window beginning at a line's first byte; a
// program's classifier takes the whole lines of a window from its masks and
// stops at a line it refuses. That line, a line that no window holds whole
// and the last line of the bytes read go to the program's plain line
// function through read_line, one line each, and the walk goes on after it.
//
//   bytes read:  "12 3\n4 5\n-x\n6 7\n..."
//   window 1:    newlines at 4, 8, 11; the classifier takes 9 bytes and
//                stops at "-x", which the line function reads the plain way
//   window 2:    begins at "6 7\n"

#include "line_reader.h"
#include "structure_scan.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The newlines of a window that lie within its `available` bytes: the
// padding behind the bytes read ends no line.
inline std::uint64_t newlines_within(std::uint64_t newline, std::size_t available)
{
	return available >= structure_width ? newline : newline & ((std::uint64_t{1} << available) - 1);
}

// How many lines after a run of refused lines go the plain way untried:
// none after a line refused alone, then 1, 2, 4 ... up to 64 while every
// line tried is refused again, so that input of rare lines costs next to
// nothing more than the plain reading, and no honest line ever starts a run.
inline std::size_t lines_untried(std::size_t refused_in_a_row)
{
	if (refused_in_a_row < 2)
		return 0;
	return std::size_t{1} << std::min<std::size_t>(refused_in_a_row - 2, 6);
}

// Walks the input till `take_line` returns false (true then) or the input
// ends (false; `in.error` tells a read error).
//   take_window(const char *window, const structure_masks &m, std::uint64_t newlines)
//     gets a window of 64 readable bytes, its masks and the newlines that end
//     its whole lines (at least one), and returns the bytes it took from the
//     window's start, whole lines, none when it refuses the first;
//   take_line(std::string_view line) reads one line the plain way, with or
//     without its newline as `mode` says, and returns false to end the walk.
// A line of 64 bytes or more counts as refused; one cut by the end of the
// bytes read does not.
template <class Window, class Line>
bool walk_windows(line_reader &in, newline mode, Window &&take_window, Line &&take_line)
{
	std::size_t refused_in_a_row = 0;
	std::size_t untried = 0;
	for (;;) {
		if (untried > 0) {
			--untried;
		} else {
			const std::string_view bytes = unread_bytes(in);
			std::size_t taken = 0;
			bool refused = false;
			while (taken < bytes.size()) {
				const char *const window = bytes.data() + taken;
				const structure_masks m = scan_structure(window);
				const std::uint64_t newlines = newlines_within(m.newline, bytes.size() - taken);
				if (newlines == 0) {
					refused = bytes.size() - taken >= structure_width;
					break;
				}
				const std::size_t whole = structure_width - static_cast<std::size_t>(std::countl_zero(newlines));
				const std::size_t n = take_window(window, m, newlines);
				taken += n;
				if (n < whole) {
					refused = true;
					break;
				}
			}
			skip_unread(in, taken);
			if (taken > 0)
				refused_in_a_row = 0;
			if (refused)
				untried = lines_untried(++refused_in_a_row);
		}
		std::string_view line;
		if (!read_line(in, line, mode))
			return false;
		if (!take_line(line))
			return true;
	}
}
