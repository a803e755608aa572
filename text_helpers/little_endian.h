#pragma once

// The one place where byte order lives: every word trick in the project
// loads and stores its words through these, so that p[0] is the low 8 bits
// of the word on every machine.

#include <bit>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big,
              "a machine of mixed byte order");

inline std::uint64_t load_le64(const char *p)
{
	std::uint64_t word;
	std::memcpy(&word, p, sizeof word);
	if constexpr (std::endian::native == std::endian::big)
		word = __builtin_bswap64(word);
	return word;
}

// The inverse of load_le64: the low 8 bits of the word go to p[0].
inline void store_le64(char *p, std::uint64_t word)
{
	if constexpr (std::endian::native == std::endian::big)
		word = __builtin_bswap64(word);
	std::memcpy(p, &word, sizeof word);
}
