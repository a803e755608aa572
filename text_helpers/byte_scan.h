#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The bytes scanned at once by byte_matches.
inline constexpr unsigned scan_width = 16;

// The same mask as byte_matches, a byte at a time, for any machine.
inline std::uint32_t byte_matches_portable(const char *p, char c)
{
	std::uint32_t mask = 0;
	for (unsigned i = 0; i < scan_width; ++i)
		mask |= static_cast<std::uint32_t>(p[i] == c) << i;
	return mask;
}

// Bit i set when p[i] == c, for the scan_width bytes from p, all of which
// must be readable.
inline std::uint32_t byte_matches(const char *p, char c)
{
#if defined(__SSE2__)
	const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
	return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
#else
	return byte_matches_portable(p, c);
#endif
}
