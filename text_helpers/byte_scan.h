#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define BYTE_SCAN_SSE2 1
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>
#define BYTE_SCAN_NEON 1
#endif

// The bytes scanned at once by byte_matches, and by byte_matches_64.
inline constexpr unsigned scan_width = 16;
inline constexpr unsigned wide_scan_width = 64;

// The same mask as byte_matches, a byte at a time, for any machine.
inline std::uint32_t byte_matches_plain(const char *p, char c)
{
	std::uint32_t mask = 0;
	for (unsigned i = 0; i < scan_width; ++i)
		mask |= static_cast<std::uint32_t>(p[i] == c) << i;
	return mask;
}

// The same mask as byte_matches_64, a byte at a time.
inline std::uint64_t byte_matches_64_plain(const char *p, char c)
{
	std::uint64_t mask = 0;
	for (unsigned i = 0; i < wide_scan_width; ++i)
		mask |= static_cast<std::uint64_t>(p[i] == c) << i;
	return mask;
}

#if defined(BYTE_SCAN_NEON)
// NEON has no movemask. Each byte of 16 that is all ones keeps its own bit
// of its half, 1 to 128: pairwise additions then gather the bits of each 8
// bytes into one byte.
inline uint8x16_t neon_bit_weights(uint8x16_t all_ones)
{
	const uint8x16_t bit = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
	return vandq_u8(all_ones, bit);
}

inline uint8x16_t neon_match_bits(const char *p, char c)
{
	const uint8x16_t bytes = vld1q_u8(reinterpret_cast<const std::uint8_t *>(p));
	return neon_bit_weights(vceqq_u8(bytes, vdupq_n_u8(static_cast<std::uint8_t>(c))));
}

// The 16 bits of neon_bit_weights gathered in one word.
inline std::uint32_t neon_gather(uint8x16_t bits)
{
	bits = vpaddq_u8(bits, bits);
	bits = vpaddq_u8(bits, bits);
	bits = vpaddq_u8(bits, bits);
	return vgetq_lane_u16(vreinterpretq_u16_u8(bits), 0);
}
#endif

// Bit i set when p[i] == c, for the scan_width bytes from p, all of which
// must be readable.
inline std::uint32_t byte_matches(const char *p, char c)
{
#if defined(BYTE_SCAN_SSE2)
	const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
	return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
#elif defined(BYTE_SCAN_NEON)
	return neon_gather(neon_match_bits(p, c));
#else
	return byte_matches_plain(p, c);
#endif
}

// Bit i set when p[i] == c, for the wide_scan_width bytes from p, all of
// which must be readable.
inline std::uint64_t byte_matches_64(const char *p, char c)
{
#if defined(BYTE_SCAN_NEON)
	// The four blocks share the additions: half the work of four
	// byte_matches.
	const uint8x16_t first = vpaddq_u8(neon_match_bits(p, c), neon_match_bits(p + 16, c));
	const uint8x16_t second = vpaddq_u8(neon_match_bits(p + 32, c), neon_match_bits(p + 48, c));
	uint8x16_t bits = vpaddq_u8(first, second);
	bits = vpaddq_u8(bits, bits);
	return vgetq_lane_u64(vreinterpretq_u64_u8(bits), 0);
#else
	std::uint64_t mask = 0;
	for (unsigned i = 0; i < wide_scan_width; i += scan_width)
		mask |= std::uint64_t{byte_matches(p + i, c)} << i;
	return mask;
#endif
}
