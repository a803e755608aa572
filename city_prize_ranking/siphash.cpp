// SipHash-c-d over texts absorbed in turn.
#include "siphash.h"

#include <bit>
#include <cstring>

namespace {

// memcpy reads the word at whatever alignment p has; a big-endian machine swaps it, so both byte
// orders hash alike.
std::uint64_t palavra_le(const char *p)
{
	std::uint64_t palavra;
	std::memcpy(&palavra, p, sizeof palavra);
	if constexpr (std::endian::native == std::endian::big)
		palavra = __builtin_bswap64(palavra);
	return palavra;
}

void rodada(estado_sip &s)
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

template <int c>
void comprime(estado_sip &s, std::uint64_t m)
{
	s.v3 ^= m;
	for (int i = 0; i < c; ++i)
		rodada(s);
	s.v0 ^= m;
}

} // namespace

estado_sip inicia_sip(chave_sip chave)
{
	return {chave.k0 ^ 0x736f6d6570736575, chave.k1 ^ 0x646f72616e646f6d, chave.k0 ^ 0x6c7967656e657261,
	        chave.k1 ^ 0x7465646279746573};
}

// Texts absorbed in turn hash as their concatenation would: bytes short of a word wait in
// `parcial`, and `tamanho` modulo 8 says how many. After 5 bytes, a text of 6 fills the word with
// 3, compresses it and leaves 3 waiting, with `tamanho` at 11.
template <int c>
void absorve_sip(estado_sip &s, std::string_view bytes)
{
	const char *p = bytes.data();
	std::size_t resta = bytes.size();
	std::size_t ocupados = s.tamanho % 8;
	s.tamanho += resta;
	for (; ocupados != 0 && resta > 0; --resta, ++p) {
		s.parcial |= std::uint64_t{static_cast<unsigned char>(*p)} << (8 * ocupados);
		if (++ocupados == 8) {
			comprime<c>(s, s.parcial);
			s.parcial = 0;
			ocupados = 0;
		}
	}
	for (; resta >= 8; resta -= 8, p += 8)
		comprime<c>(s, palavra_le(p));
	for (; resta > 0; --resta, ++p, ++ocupados)
		s.parcial |= std::uint64_t{static_cast<unsigned char>(*p)} << (8 * ocupados);
}

// Works on a copy, so the caller's state can go on absorbing. At most 7 bytes wait in `parcial`,
// which leaves the top byte free for the length.
template <int c, int d>
std::uint64_t finaliza_sip(estado_sip s)
{
	comprime<c>(s, s.parcial | std::uint64_t{s.tamanho & 0xff} << 56);
	s.v2 ^= 0xff;
	for (int i = 0; i < d; ++i)
		rodada(s);
	return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

// The template bodies are in this file, so other files can link only to the round counts
// instantiated here.
template void absorve_sip<1>(estado_sip &, std::string_view);
template void absorve_sip<2>(estado_sip &, std::string_view);
template std::uint64_t finaliza_sip<1, 3>(estado_sip);
template std::uint64_t finaliza_sip<2, 4>(estado_sip);
