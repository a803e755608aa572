#pragma once

// The bytes that the programs split their lines on, found for 64 bytes at
// once: bit i of each mask describes p[i].

#include "byte_scan.h"
#include "quick_ways.h"

#include <cstdint>

struct structure_masks {
	std::uint64_t newline, carriage_return, space, semicolon, point, minus, digit;
};

// The bytes scanned at once.
inline constexpr unsigned structure_width = wide_scan_width;

// The masks of the 64 bytes from p, all of which must be readable, a byte at
// a time on any machine.
inline structure_masks scan_structure_plain(const char *p)
{
	structure_masks m{};
	for (unsigned i = 0; i < structure_width; ++i) {
		const char c = p[i];
		const std::uint64_t bit = std::uint64_t{1} << i;
		m.newline |= c == '\n' ? bit : 0;
		m.carriage_return |= c == '\r' ? bit : 0;
		m.space |= c == ' ' ? bit : 0;
		m.semicolon |= c == ';' ? bit : 0;
		m.point |= c == '.' ? bit : 0;
		m.minus |= c == '-' ? bit : 0;
		m.digit |= c >= '0' && c <= '9' ? bit : 0;
	}
	return m;
}

// The same masks with the machine's vector instructions, where it has them.
inline structure_masks scan_structure_quick(const char *p)
{
#if defined(BYTE_SCAN_SSE2) || defined(BYTE_SCAN_NEON)
	return {byte_matches_64_quick(p, '\n'), byte_matches_64_quick(p, '\r'), byte_matches_64_quick(p, ' '),
	        byte_matches_64_quick(p, ';'),  byte_matches_64_quick(p, '.'),  byte_matches_64_quick(p, '-'),
	        marks_64(p, [](const char *block) { return digit_bytes(block); })};
#else
	return scan_structure_plain(p);
#endif
}

// The masks of the 64 bytes from p, all of which must be readable: the quick
// way, or the plain twin where the quick ways are off. Inline, so that the
// masks a caller never reads are not made.
inline structure_masks scan_structure(const char *p)
{
	return quick_ways ? scan_structure_quick(p) : scan_structure_plain(p);
}
