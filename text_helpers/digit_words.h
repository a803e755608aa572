#pragma once

// Decimal digits read eight at a time from a 64-bit word, the first byte in
// memory in its low bits on every machine: the word-wise pieces of the
// conversions in numbers.cpp and of the quick ways.

#include "little_endian.h"

#include <cstdint>

namespace digit_words {

inline std::uint64_t word_at(const char *p)
{
	return load_le64(p);
}

inline constexpr std::uint64_t zero_digits = 0x3030303030303030; // "00000000"

// Exact powers of ten: every one up to 1e22 is a double without rounding.
inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The first `count` bytes of a word in memory order, 1 to 8 of them, moved
// to its end behind '0' digits: a number of eight digits with the same
// value when they are digits.
inline std::uint64_t as_eight_digits(std::uint64_t word, unsigned count)
{
	const unsigned shift = 8 * (8 - count);
	return shift == 0 ? word : word << shift | zero_digits >> (64 - shift);
}

// Whether all eight bytes are decimal digits: each must be 0x30 to 0x3f,
// and stay so when 6 is added. A carry from one byte to the next can only
// come from a byte that fails the first test.
inline bool all_digits(std::uint64_t word)
{
	constexpr std::uint64_t high_nibbles = 0xf0f0f0f0f0f0f0f0;
	return ((word & high_nibbles) | ((word + 0x0606060606060606) & high_nibbles) >> 4) == 0x3333333333333333;
}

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

} // namespace digit_words
