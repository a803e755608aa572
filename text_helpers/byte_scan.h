#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>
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
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
	// NEON has no movemask: each equal byte keeps its own bit of its half,
	// and three pairwise additions gather each half's eight bits into one
	// byte.
	const uint8x16_t bytes = vld1q_u8(reinterpret_cast<const std::uint8_t *>(p));
	const uint8x16_t equal = vceqq_u8(bytes, vdupq_n_u8(static_cast<std::uint8_t>(c)));
	const uint8x16_t bit = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
	uint8x16_t bits = vandq_u8(equal, bit);
	bits = vpaddq_u8(bits, bits);
	bits = vpaddq_u8(bits, bits);
	bits = vpaddq_u8(bits, bits);
	return vgetq_lane_u16(vreinterpretq_u16_u8(bits), 0);
#else
	return byte_matches_portable(p, c);
#endif
}
