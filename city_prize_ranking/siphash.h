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

struct chave_sip {
	std::uint64_t k0;
	std::uint64_t k1;
};

struct estado_sip {
	std::uint64_t v0;
	std::uint64_t v1;
	std::uint64_t v2;
	std::uint64_t v3;
};

inline estado_sip inicia_sip(chave_sip chave)
{
	return {chave.k0 ^ 0x736f6d6570736575, chave.k1 ^ 0x646f72616e646f6d, chave.k0 ^ 0x6c7967656e657261,
	        chave.k1 ^ 0x7465646279746573};
}

inline void rodada_sip(estado_sip &s)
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
void comprime_sip(estado_sip &s, std::uint64_t m)
{
	s.v3 ^= m;
	for (int i = 0; i < c; ++i)
		rodada_sip(s);
	s.v0 ^= m;
}

// The last word: the bytes left over (fewer than 8), and the low byte of the
// message's length in its top byte.
template <int c, int d>
std::uint64_t finaliza_sip(estado_sip s, std::uint64_t resto, std::size_t tamanho)
{
	comprime_sip<c>(s, resto | std::uint64_t{tamanho & 0xff} << 56);
	s.v2 ^= 0xff;
	for (int i = 0; i < d; ++i)
		rodada_sip(s);
	return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// The n bytes from p, at most 8, as a little-endian word.
inline std::uint64_t palavra_sip(const char *p, std::size_t n = 8)
{
	char palavra[8] = {};
	std::memcpy(palavra, p, n);
	return load_le64(palavra);
}

template <int c, int d>
std::uint64_t siphash(chave_sip chave, std::string_view bytes)
{
	estado_sip s = inicia_sip(chave);
	const std::size_t inteiras = bytes.size() / 8 * 8;
	for (std::size_t i = 0; i < inteiras; i += 8)
		comprime_sip<c>(s, palavra_sip(bytes.data() + i));
	const std::size_t resto = bytes.size() - inteiras;
	return finaliza_sip<c, d>(s, resto == 0 ? 0 : palavra_sip(bytes.data() + inteiras, resto), bytes.size());
}
