#pragma once

// SipHash (Aumasson and Bernstein): a hash keyed by a 128-bit secret, built
// so that whoever knows the code but not the key cannot choose texts whose
// hashes agree. The index of the city list keys it with the run's secret.

#include <cstddef>
#include <cstdint>
#include <string_view>

struct chave_sip {
	std::uint64_t k0;
	std::uint64_t k1;
};

// A hash in progress: texts are absorbed in turn, as if joined, and the
// result depends only on the bytes joined, however they were cut.
struct estado_sip {
	std::uint64_t v0;
	std::uint64_t v1;
	std::uint64_t v2;
	std::uint64_t v3;
	std::uint64_t parcial = 0; // the bytes of a word not yet complete, first lowest
	std::size_t tamanho = 0;   // bytes absorbed
};

estado_sip inicia_sip(chave_sip chave);

// SipHash-c-d: c rounds for every 8 bytes, d rounds at the end. Rust and
// Python hash with SipHash-1-3; SipHash-2-4 is the reference's.
template <int c>
void absorve_sip(estado_sip &s, std::string_view bytes);
template <int c, int d>
std::uint64_t finaliza_sip(estado_sip s);

template <int c, int d>
std::uint64_t siphash(chave_sip chave, std::string_view bytes)
{
	estado_sip s = inicia_sip(chave);
	absorve_sip<c>(s, bytes);
	return finaliza_sip<c, d>(s);
}

extern template void absorve_sip<1>(estado_sip &, std::string_view);
extern template void absorve_sip<2>(estado_sip &, std::string_view);
extern template std::uint64_t finaliza_sip<1, 3>(estado_sip);
extern template std::uint64_t finaliza_sip<2, 4>(estado_sip);
