#pragma once

// Bytes compared 16 or 64 at once with the machine's vector instructions,
// SSE2 on x86-64 (and on i686 built with it), NEON on little-endian
// aarch64, or a byte at a time elsewhere: bit i of a mask describes p[i].

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define BYTE_SCAN_SSE2 1
#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>
#define BYTE_SCAN_NEON 1
#endif

// The bytes scanned at once by byte_matches_quick, and by byte_matches_64_quick.
inline constexpr unsigned scan_width = 16;
inline constexpr unsigned wide_scan_width = 64;

// The same mask as byte_matches_quick, a byte at a time, for any machine.
inline std::uint32_t byte_matches_plain(const char *p, char c)
{
	std::uint32_t mask = 0;
	for (unsigned i = 0; i < scan_width; ++i)
		mask |= static_cast<std::uint32_t>(p[i] == c) << i;
	return mask;
}

// The same mask as byte_matches_64_quick, a byte at a time.
inline std::uint64_t byte_matches_64_plain(const char *p, char c)
{
	std::uint64_t mask = 0;
	for (unsigned i = 0; i < wide_scan_width; ++i)
		mask |= static_cast<std::uint64_t>(p[i] == c) << i;
	return mask;
}

// The marks of the 16 bytes from p: each byte all ones where it is c, or a
// digit, all zeros elsewhere.
#if defined(BYTE_SCAN_SSE2)
using byte_block = __m128i;

inline byte_block equal_bytes(const char *p, char c)
{
	return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), _mm_set1_epi8(c));
}

// A digit's distance above '0', taken unsigned, is at most 9: the unsigned
// minimum with 9 leaves it as it is.
inline byte_block digit_bytes(const char *p)
{
	const __m128i above_zero = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)), _mm_set1_epi8('0'));
	return _mm_cmpeq_epi8(_mm_min_epu8(above_zero, _mm_set1_epi8(9)), above_zero);
}

inline std::uint32_t block_mask(byte_block marks)
{
	return static_cast<std::uint32_t>(_mm_movemask_epi8(marks));
}

// The mask of the 64 bytes from p where `marks` of each 16 marks them.
template <typename Marks>
std::uint64_t marks_64(const char *p, Marks marks)
{
	std::uint64_t mask = 0;
	for (unsigned i = 0; i < wide_scan_width; i += scan_width)
		mask |= std::uint64_t{block_mask(marks(p + i))} << i;
	return mask;
}
#elif defined(BYTE_SCAN_NEON)
using byte_block = uint8x16_t;

inline byte_block equal_bytes(const char *p, char c)
{
	return vceqq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t *>(p)), vdupq_n_u8(static_cast<std::uint8_t>(c)));
}

inline byte_block digit_bytes(const char *p)
{
	return vcleq_u8(vsubq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t *>(p)), vdupq_n_u8('0')), vdupq_n_u8(9));
}

// NEON has no movemask. Each marked byte keeps its own bit of its half, 1
// to 128, and pairwise additions gather the bits of each 8 bytes in one.
inline byte_block weighed(byte_block marks)
{
	const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
	return vandq_u8(marks, weights);
}

inline std::uint32_t block_mask(byte_block marks)
{
	uint8x16_t bits = weighed(marks);
	bits = vpaddq_u8(bits, bits);
	bits = vpaddq_u8(bits, bits);
	bits = vpaddq_u8(bits, bits);
	return vgetq_lane_u16(vreinterpretq_u16_u8(bits), 0);
}

// The four blocks share the additions: half the work of four block_mask.
template <typename Marks>
std::uint64_t marks_64(const char *p, Marks marks)
{
	const auto block = [&](unsigned i) { return weighed(marks(p + i)); };
	uint8x16_t bits = vpaddq_u8(vpaddq_u8(block(0), block(16)), vpaddq_u8(block(32), block(48)));
	bits = vpaddq_u8(bits, bits);
	return vgetq_lane_u64(vreinterpretq_u64_u8(bits), 0);
}
#endif

// Bit i set when p[i] == c, for the scan_width bytes from p, all of which
// must be readable.
inline std::uint32_t byte_matches_quick(const char *p, char c)
{
#if defined(BYTE_SCAN_SSE2) || defined(BYTE_SCAN_NEON)
	return block_mask(equal_bytes(p, c));
#else
	return byte_matches_plain(p, c);
#endif
}

// The same for the wide_scan_width bytes from p.
inline std::uint64_t byte_matches_64_quick(const char *p, char c)
{
#if defined(BYTE_SCAN_SSE2) || defined(BYTE_SCAN_NEON)
	return marks_64(p, [c](const char *block) { return equal_bytes(block, c); });
#else
	return byte_matches_64_plain(p, c);
#endif
}

// Bit i set when p[i] - lo, taken unsigned, is below 128, for the 64 bytes
// from p: among digits, those from lo on. With SSE2 the move of lo to 128
// sets the high bit of each such byte; elsewhere a byte at a time.
inline std::uint64_t bytes_from_64(const char *p, char lo)
{
#if defined(BYTE_SCAN_SSE2)
	return marks_64(p, [lo](const char *b) {
		return _mm_add_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(b)), _mm_set1_epi8(static_cast<char>(128 - lo)));
	});
#else
	std::uint64_t mask = 0;
	for (unsigned i = 0; i < wide_scan_width; ++i)
		mask |= std::uint64_t{static_cast<unsigned char>(p[i] - lo) < 128} << i;
	return mask;
#endif
}
