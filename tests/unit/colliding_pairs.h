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

// `quantos` names of sixteen bytes, none holding a ';', a newline or a NUL,
// whose fold is `alvo`; the second half of each is its number in letters.
inline std::vector<std::string> nomes_colidentes(std::size_t quantos, std::uint64_t alvo = 0x5eed)
{
	constexpr std::uint64_t m1 = 0x9e3779b97f4a7c15;
	constexpr std::uint64_t m2 = 0xc2b2ae3d27d4eb4f;
	constexpr std::uint64_t s = 0x243f6a8885a308d3;
	const std::uint64_t desfaz_m1 = inverso_impar(m1);
	std::vector<std::string> nomes;
	for (std::uint64_t n = 0; nomes.size() < quantos; ++n) {
		std::uint64_t b = 0;
		for (std::uint64_t resto = n, i = 0; i < 8; ++i, resto /= 26)
			b |= std::uint64_t{'a' + resto % 26} << (8 * i);
		const std::uint64_t a = 16 ^ ((alvo ^ ((b ^ s) * m2)) * desfaz_m1);
		std::string nome(16, '\0');
		store_le64(nome.data(), a);
		store_le64(nome.data() + 8, b);
		if (nome.find_first_of(std::string(";\n\0", 3)) == std::string::npos)
			nomes.push_back(nome);
	}
	return nomes;
}
