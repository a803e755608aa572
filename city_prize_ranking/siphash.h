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

inline void sip_round(sip_state &s)
{
	s.v0 += s.v1;
	s.v1 = std::rotl(s.v1, 13);
	s.v1 ^= s.v0;
	s.v0 = std::rotl(s.v0, 32);
	s.v2 += s.v3;
	s.v3 = std::rotl(s.v3, 16);
	s.v3 ^= s.v2;
	s.v0 += s.v3;
	s.v3 = std::rotl(s.v3, 21);
	s.v3 ^= s.v0;
	s.v2 += s.v1;
	s.v1 = std::rotl(s.v1, 17);
	s.v1 ^= s.v2;
	s.v2 = std::rotl(s.v2, 32);
}

// One word of the message: its 8 bytes read little-endian.
template <int c>
void sip_compress(sip_state &s, std::uint64_t m)
{
	s.v3 ^= m;
	for (int i = 0; i < c; ++i)
		sip_round(s);
	s.v0 ^= m;
}

// The last word: the bytes left over (fewer than 8), and the low byte of the
// message's length in its top byte.
template <int c, int d>
std::uint64_t sip_finish(sip_state s, std::uint64_t tail, std::size_t length)
{
	sip_compress<c>(s, tail | std::uint64_t{length & 0xff} << 56);
	s.v2 ^= 0xff;
	for (int i = 0; i < d; ++i)
		sip_round(s);
	return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// The n bytes from p, at most 8, as a little-endian word.
inline std::uint64_t sip_word(const char *p, std::size_t n = 8)
{
	char word[8] = {};
	std::memcpy(word, p, n);
	return load_le64(word);
}

template <int c, int d>
std::uint64_t siphash(sip_key key, std::string_view bytes)
{
	sip_state s = sip_init(key);
	const std::size_t whole = bytes.size() / 8 * 8;
	for (std::size_t i = 0; i < whole; i += 8)
		sip_compress<c>(s, sip_word(bytes.data() + i));
	const std::size_t tail = bytes.size() - whole;
	return sip_finish<c, d>(s, tail == 0 ? 0 : sip_word(bytes.data() + whole, tail), bytes.size());
}
