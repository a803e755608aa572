#pragma once

// Pairs of city and state that the index's fast hash, which anyone can read
// in its source, gives one hash: what an input written to flood the index
// holds. The hash folds a name of sixteen bytes, read as two words a and b,
// into ((16 ^ a) * m1) ^ ((b ^ s) * m2), and mixes that with the state's
// own; multiplying by an odd number can be undone, so for any b there is an
// a that makes the fold a chosen value, and with one state every such name
// shares the whole hash.

#include "little_endian.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::uint64_t inverso_impar(std::uint64_t m)
{
	std::uint64_t x = m; // right in 3 bits; each step doubles them
	for (int i = 0; i < 5; ++i)
		x *= 2 - m * x;
	return x;
}

// The constants of the fast hash's fold of sixteen bytes.
inline constexpr std::uint64_t dobra_m1 = 0x9e3779b97f4a7c15;
inline constexpr std::uint64_t dobra_m2 = 0xc2b2ae3d27d4eb4f;
inline constexpr std::uint64_t dobra_s = 0x243f6a8885a308d3;

// The sixteen bytes, their second half the number n in letters, that fold
// h into `alvo`.
inline std::string pedaco_colidente(std::uint64_t h, std::uint64_t alvo, std::uint64_t n)
{
	std::uint64_t b = 0;
	for (std::uint64_t resto = n, i = 0; i < 8; ++i, resto /= 26)
		b |= std::uint64_t{'a' + resto % 26} << (8 * i);
	const std::uint64_t a = h ^ ((alvo ^ ((b ^ dobra_s) * dobra_m2)) * inverso_impar(dobra_m1));
	std::string pedaco(16, '\0');
	store_le64(pedaco.data(), a);
	store_le64(pedaco.data() + 8, b);
	return pedaco;
}

inline bool cabe_num_registro(const std::string &texto)
{
	return texto.find_first_of(std::string(";\n\0", 3)) == std::string::npos;
}

// `quantos` names of sixteen bytes, none holding a ';', a newline or a NUL,
// whose fold is `alvo`; the second half of each is its number in letters.
inline std::vector<std::string> nomes_colidentes(std::size_t quantos, std::uint64_t alvo = 0x5eed)
{
	std::vector<std::string> nomes;
	for (std::uint64_t n = 0; nomes.size() < quantos; ++n)
		if (std::string nome = pedaco_colidente(16, alvo, n); cabe_num_registro(nome))
			nomes.push_back(nome);
	return nomes;
}

// The fold of a text's whole pieces of sixteen bytes, from h.
inline std::uint64_t dobra_pedacos(std::uint64_t h, const std::string &texto)
{
	for (std::size_t i = 0; i + 16 <= texto.size(); i += 16) {
		const std::uint64_t a = load_le64(texto.data() + i);
		const std::uint64_t b = load_le64(texto.data() + i + 8);
		h = ((h ^ a) * dobra_m1) ^ ((b ^ dobra_s) * dobra_m2);
	}
	return h;
}

// `quantos` names of `pedacos` pieces of sixteen bytes that differ only
// in the piece `diferente`, whose fold is the same: with one state every
// such name shares the whole hash, and its length.
inline std::vector<std::string> nomes_longos_colidentes(std::size_t quantos, std::size_t pedacos, std::size_t diferente)
{
	std::string antes;
	for (std::size_t i = 0; i < diferente * 16; ++i)
		antes.push_back(static_cast<char>('a' + i * 7 % 26));
	const std::string depois((pedacos - diferente - 1) * 16, 'z');
	const std::uint64_t h = dobra_pedacos(pedacos * 16, antes);
	std::vector<std::string> nomes;
	for (std::uint64_t n = 0; nomes.size() < quantos; ++n)
		if (const std::string pedaco = pedaco_colidente(h, 0x5eed, n); cabe_num_registro(pedaco))
			nomes.push_back(antes + pedaco + depois);
	return nomes;
}
