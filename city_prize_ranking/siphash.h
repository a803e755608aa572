#pragma once

// SipHash (Aumasson and Bernstein): a hash keyed by a 128-bit secret, built
// so that whoever knows the code but not the key cannot choose texts whose
// hashes agree. The index of the city list keys it with the run's secret.
// SipHash-c-d runs c rounds for every 8 bytes and d at the end; Rust and
// Python hash with SipHash-1-3, and SipHash-2-4 is the reference's.

#include "little_endian.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct sip_key {
	std::uint64_t k0;
	std::uint64_t k1;
};

struct sip_state {
	std::uint64_t v0;
	std::uint64_t v1;
	std::uint64_t v2;
	std::uint64_t v3;
};

inline sip_state sip_init(sip_key key)
{
	return {key.k0 ^ 0x736f6d6570736575, key.k1 ^ 0x646f72616e646f6d, key.k0 ^ 0x6c7967656e657261,
	        key.k1 ^ 0x7465646279746573};
}

inline void sip_round(sip_state &state)
{
	state.v0 += state.v1;
	state.v1 = std::rotl(state.v1, 13);
	state.v1 ^= state.v0;
	state.v0 = std::rotl(state.v0, 32);
	state.v2 += state.v3;
	state.v3 = std::rotl(state.v3, 16);
	state.v3 ^= state.v2;
	state.v0 += state.v3;
	state.v3 = std::rotl(state.v3, 21);
	state.v3 ^= state.v0;
	state.v2 += state.v1;
	state.v1 = std::rotl(state.v1, 17);
	state.v1 ^= state.v2;
	state.v2 = std::rotl(state.v2, 32);
}

// One word of the message: its 8 bytes read little-endian.
template <int c_rounds>
void sip_compress(sip_state &state, std::uint64_t word)
{
	state.v3 ^= word;
	for (int i = 0; i < c_rounds; ++i)
		sip_round(state);
	state.v0 ^= word;
}

// The last word: the bytes left over (fewer than 8), and the low byte of the
// message's length in its top byte.
template <int c_rounds, int d_rounds>
std::uint64_t sip_finish(sip_state state, std::uint64_t tail, std::size_t length)
{
	sip_compress<c_rounds>(state, tail | std::uint64_t{length & 0xff} << 56);
	state.v2 ^= 0xff;
	for (int i = 0; i < d_rounds; ++i)
		sip_round(state);
	return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

// The `size` bytes from `bytes` on, at most 8, as a little-endian word.
inline std::uint64_t sip_word(const char *bytes, std::size_t size = 8)
{
	char word[8] = {};
	std::memcpy(word, bytes, size);
	return load_le64(word);
}

template <int c_rounds, int d_rounds>
std::uint64_t siphash(sip_key key, std::string_view bytes)
{
	sip_state state = sip_init(key);
	const std::size_t whole = bytes.size() / 8 * 8;
	for (std::size_t i = 0; i < whole; i += 8)
		sip_compress<c_rounds>(state, sip_word(bytes.data() + i));
	const std::size_t tail = bytes.size() - whole;
	return sip_finish<c_rounds, d_rounds>(state, tail == 0 ? 0 : sip_word(bytes.data() + whole, tail), bytes.size());
}
