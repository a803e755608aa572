#pragma once

// Decimal digits read eight at a time from a 64-bit word, the first byte in
// memory in its low bits on every machine: the word-wise pieces of the
// decimal reader and of the quick ways.

#include <array>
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

// ---- Figures that begin a word (recipe_totals) ----

// The value of the first n (1 to 8) digits of a word in memory order,
// whatever its other bytes: less '0' by xor, moved up to end in the top byte.
inline std::uint64_t first_digits_value(std::uint64_t word, unsigned n)
{
	return eight_digits_value(((word ^ zero_digits) << (8 * (8 - n))) | zero_digits);
}

// ---- Figures that end a word (fuel_economy_report) ----

// The last k (0 to 8) bytes of a word in memory order.
inline constexpr auto last_bytes = [] {
	std::array<std::uint64_t, 9> masks{};
	for (unsigned k = 1; k < masks.size(); ++k)
		masks[k] = ~std::uint64_t{0} << (64 - 8 * k);
	return masks;
}();

// The last n (1 to 8) digits of a word, the bytes before them made zeros.
inline std::uint64_t trailing_digits(std::uint64_t word, unsigned n)
{
	return (word & last_bytes[n]) | (zero_digits & ~last_bytes[n]);
}

// The word without its byte k + 1 from the end, those before moved up: its
// last digits closed up over a point before their last k (8: no point).
inline std::uint64_t without_byte_before_last(std::uint64_t word, unsigned k)
{
	return (word & last_bytes[k]) | ((word << 8) & ~last_bytes[k]);
}

} // namespace digit_words
