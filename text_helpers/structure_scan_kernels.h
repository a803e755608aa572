#pragma once

// scan_structure_quick: the masks of structure_scan.h made with the vector
// instructions of the machine, SSE2 on x86-64 (and on i686 built with it),
// NEON on little-endian aarch64. STRUCTURE_SCAN_KERNEL is defined where one
// of them is built; scan_structure chooses it or the portable twin.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define STRUCTURE_SCAN_KERNEL 1

namespace structure_scan_detail {

// The signs of the bytes of four comparisons, 16 bits each, in one word.
// movemask leaves the bits above its 16 clear.
inline std::uint64_t signs(__m128i a, __m128i b, __m128i c, __m128i d)
{
	const auto bits = [](__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); };
	const std::uint32_t low = bits(a) | bits(b) << 16;
	const std::uint32_t high = bits(c) | bits(d) << 16;
	return low | std::uint64_t{high} << 32;
}

} // namespace structure_scan_detail

// 16 bytes compared at once; the signs of each comparison's bytes make 16
// bits of a mask.
inline structure_masks scan_structure_quick(const char *p)
{
	using structure_scan_detail::signs;
	const auto *v = reinterpret_cast<const __m128i *>(p);
	const __m128i b0 = _mm_loadu_si128(v), b1 = _mm_loadu_si128(v + 1), b2 = _mm_loadu_si128(v + 2),
	              b3 = _mm_loadu_si128(v + 3);
	const auto bits_of = [&](char c) {
		const __m128i x = _mm_set1_epi8(c);
		return signs(_mm_cmpeq_epi8(b0, x), _mm_cmpeq_epi8(b1, x), _mm_cmpeq_epi8(b2, x), _mm_cmpeq_epi8(b3, x));
	};
	// A digit is a byte whose distance above '0', taken unsigned, is at
	// most 9: the unsigned minimum with 9 leaves it as it is.
	const auto digits = [](__m128i b) {
		const __m128i above_zero = _mm_sub_epi8(b, _mm_set1_epi8('0'));
		return _mm_cmpeq_epi8(_mm_min_epu8(above_zero, _mm_set1_epi8(9)), above_zero);
	};
	return {bits_of('\n'), bits_of('\r'), bits_of(' '), bits_of(';'), bits_of('.'), bits_of('-'),
	        signs(digits(b0), digits(b1), digits(b2), digits(b3))};
}

#elif defined(__aarch64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#include <arm_neon.h>
#define STRUCTURE_SCAN_KERNEL 1

namespace structure_scan_detail {

// NEON has no movemask. Each byte that is all ones keeps its own bit of
// its half, 1 to 128, and pairwise additions gather the 64 bytes' bits in
// the eight bytes of one lane.
inline std::uint64_t gather(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d)
{
	const uint8x16_t weights = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
	const uint8x16_t ab = vpaddq_u8(vandq_u8(a, weights), vandq_u8(b, weights));
	const uint8x16_t cd = vpaddq_u8(vandq_u8(c, weights), vandq_u8(d, weights));
	uint8x16_t bits = vpaddq_u8(ab, cd);
	bits = vpaddq_u8(bits, bits);
	return vgetq_lane_u64(vreinterpretq_u64_u8(bits), 0);
}

} // namespace structure_scan_detail

inline structure_masks scan_structure_quick(const char *p)
{
	using structure_scan_detail::gather;
	const auto *bytes = reinterpret_cast<const std::uint8_t *>(p);
	const uint8x16_t b0 = vld1q_u8(bytes), b1 = vld1q_u8(bytes + 16), b2 = vld1q_u8(bytes + 32),
	                 b3 = vld1q_u8(bytes + 48);
	const auto bits_of = [&](std::uint8_t c) {
		const uint8x16_t v = vdupq_n_u8(c);
		return gather(vceqq_u8(b0, v), vceqq_u8(b1, v), vceqq_u8(b2, v), vceqq_u8(b3, v));
	};
	const uint8x16_t zero = vdupq_n_u8('0'), nine = vdupq_n_u8(9);
	const auto digits = [&](uint8x16_t b) { return vcleq_u8(vsubq_u8(b, zero), nine); };
	return {bits_of('\n'), bits_of('\r'), bits_of(' '), bits_of(';'), bits_of('.'), bits_of('-'),
	        gather(digits(b0), digits(b1), digits(b2), digits(b3))};
}

#endif
