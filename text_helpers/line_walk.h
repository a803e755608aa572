#pragma once

// The whole lines at the front of a buffer, their ends found once: each
// 64-byte stretch is scanned with scan_structure a single time, and its
// masks are kept for the lines inside it, so that a line refused by a quick
// way is handled by the plain way without another look at its bytes.

#include "structure_scan.h"

#include <bit>
#include <cstddef>
#include <string_view>

// The masks of one line's bytes, bit 0 its first byte. Only the bits of the
// line and of its newline are specified, and only when the line `fits`:
// when it is shorter than structure_width bytes.
struct line_masks {
	structure_masks masks;
	bool fits;
};

// Stretches are counted from the start of `bytes`; `last` holds the masks
// of the stretch where the current line ends, `first` those of the stretch
// where it begins when that is another one.
struct line_walk {
	std::string_view bytes;
	std::size_t next = 0;       // first byte after the lines returned
	std::size_t line_start = 0; // the current line
	std::size_t line_end = 0;   // its newline
	std::size_t first_stretch = 0;
	std::size_t last_stretch = 0;
	structure_masks first{};
	structure_masks last{};
	bool scanned = false; // whether `last` holds the masks of last_stretch
};

// A walk over the whole lines at the front of `bytes`, such as a
// line_reader's unread_bytes(): line_padding readable bytes of any value
// must follow them.
inline line_walk walk_lines(std::string_view bytes)
{
	line_walk w;
	w.bytes = bytes;
	return w;
}

// The next whole line, without its newline, and true; false when the bytes
// left hold no whole line (consumed(w) bytes are then the whole lines
// already returned).
inline bool next_line(line_walk &w, std::string_view &line)
{
	const std::size_t start = w.next;
	const std::size_t size = w.bytes.size();
	if (start >= size)
		return false;
	std::size_t stretch = start - start % structure_width;
	if (!w.scanned || stretch != w.last_stretch) {
		w.last = scan_structure(w.bytes.data() + stretch);
		w.last_stretch = stretch;
		w.scanned = true;
	}
	w.first_stretch = stretch;
	std::size_t end = 0;
	if (const std::uint64_t newlines = w.last.newline >> (start - stretch); newlines != 0) {
		end = start + static_cast<std::size_t>(std::countr_zero(newlines));
	} else {
		w.first = w.last;
		for (;;) {
			stretch += structure_width;
			if (stretch >= size)
				return false;
			w.last = scan_structure(w.bytes.data() + stretch);
			w.last_stretch = stretch;
			if (w.last.newline != 0)
				break;
		}
		end = stretch + static_cast<std::size_t>(std::countr_zero(w.last.newline));
	}
	// A newline in the padding behind the bytes ends no line.
	if (end >= size)
		return false;
	w.line_start = start;
	w.line_end = end;
	w.next = end + 1;
	line = w.bytes.substr(start, end - start);
	return true;
}

// The bytes of the lines returned, their newlines included: what the
// caller hands to skip_unread.
inline std::size_t consumed(const line_walk &w)
{
	return w.next;
}

namespace line_walk_detail {

inline std::uint64_t joined(std::uint64_t first, std::uint64_t last, unsigned shift)
{
	return shift == 0 ? first : first >> shift | last << (structure_width - shift);
}

} // namespace line_walk_detail

// The masks of the line that next_line returned last.
inline line_masks current_masks(const line_walk &w)
{
	using line_walk_detail::joined;
	const auto shift = static_cast<unsigned>(w.line_start - w.first_stretch);
	const bool fits = w.line_end - w.line_start < structure_width;
	const structure_masks &l = w.last;
	if (w.first_stretch == w.last_stretch)
		return {{l.newline >> shift, l.carriage_return >> shift, l.space >> shift, l.semicolon >> shift,
		         l.point >> shift, l.minus >> shift, l.digit >> shift},
		        fits};
	const structure_masks &f = w.first;
	return {{joined(f.newline, l.newline, shift), joined(f.carriage_return, l.carriage_return, shift),
	         joined(f.space, l.space, shift), joined(f.semicolon, l.semicolon, shift),
	         joined(f.point, l.point, shift), joined(f.minus, l.minus, shift), joined(f.digit, l.digit, shift)},
	        fits};
}
