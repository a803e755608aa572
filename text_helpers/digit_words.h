#pragma once

// Decimal digits read eight at a time from a 64-bit word, the first byte in
// memory in its low bits on every machine: the word-wise pieces of the
// decimal reader and of the quick ways.

#include "little_endian.h"

#include <cstdint>

namespace digit_words {

inline constexpr std::uint64_t zero_digits = 0x3030303030303030; // "00000000"

// Exact powers of ten: every one up to 1e22 is a double without rounding.
inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of eight digits in memory order: pairs, fours and the eight are
// combined in the lanes of the word with three multiplications.
inline std::uint64_t eight_digits_value(std::uint64_t word)
{
	std::uint64_t v = word - zero_digits;
	v = v * 10 + (v >> 8);
	constexpr std::uint64_t low_bytes = 0x000000ff000000ff;
	constexpr std::uint64_t hundreds = 100 + (std::uint64_t{1000000} << 32);
	constexpr std::uint64_t ones = 1 + (std::uint64_t{10000} << 32);
	v = ((v & low_bytes) * hundreds + ((v >> 16) & low_bytes) * ones) >> 32;
	return v & 0xffffffff;
}

// ---- Figures of 1 to 16 digits with a point among them (fuel_economy_report) ----

// The value of the first n (1 to 8) digits of a word in memory order, the
// bytes after them anything: moved to the top behind zeros, so that a borrow
// from a byte after them goes out of the word.
inline std::uint64_t leading_digits_value(std::uint64_t word, unsigned n)
{
	return eight_digits_value(((word - zero_digits) << (8 * (8 - n))) + zero_digits);
}

// The eight bytes from p without the byte p[skipped] (0 to 8; 8: all eight
// from p): a figure's digits closed up over its point.
inline std::uint64_t word_without_byte(const char *p, unsigned skipped)
{
	const std::uint64_t before = skipped >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * skipped)) - 1;
	return (load_le64(p) & before) | (load_le64(p + 1) & ~before);
}

} // namespace digit_words
