#pragma once

// Pairs of city and state that the index's fast hash, which anyone can read
// in its source, gives one hash: what an input written to flood the index
// holds. The hash folds a name of sixteen bytes, read as a low and a high
// word, into ((16 ^ low) * m1) ^ ((high ^ s) * m2), and mixes that with the
// state's own; multiplying by an odd number can be undone, so for any high
// word there is a low one that makes the fold a chosen value, and with one
// state every such name shares the whole hash.

#include "little_endian.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::uint64_t odd_inverse(std::uint64_t odd)
{
	std::uint64_t inverse = odd; // right in 3 bits; each step doubles them
	for (int i = 0; i < 5; ++i)
		inverse *= 2 - odd * inverse;
	return inverse;
}

// The constants of the fast hash's fold of sixteen bytes.
inline constexpr std::uint64_t fold_m1 = 0x9e3779b97f4a7c15;
inline constexpr std::uint64_t fold_m2 = 0xc2b2ae3d27d4eb4f;
inline constexpr std::uint64_t fold_s = 0x243f6a8885a308d3;

// The sixteen bytes, their second half `number` in letters, that fold
// `hash` into `target`.
inline std::string colliding_chunk(std::uint64_t hash, std::uint64_t target, std::uint64_t number)
{
	std::uint64_t high = 0;
	for (std::uint64_t left = number, i = 0; i < 8; ++i, left /= 26)
		high |= std::uint64_t{'a' + left % 26} << (8 * i);
	const std::uint64_t low = hash ^ ((target ^ ((high ^ fold_s) * fold_m2)) * odd_inverse(fold_m1));
	std::string chunk(16, '\0');
	store_le64(chunk.data(), low);
	store_le64(chunk.data() + 8, high);
	return chunk;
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
		if (std::string nome = colliding_chunk(16, alvo, n); cabe_num_registro(nome))
			nomes.push_back(nome);
	return nomes;
}

// The fold of a text's whole chunks of sixteen bytes, from `hash`.
inline std::uint64_t fold_chunks(std::uint64_t hash, const std::string &text)
{
	for (std::size_t i = 0; i + 16 <= text.size(); i += 16) {
		const std::uint64_t low = load_le64(text.data() + i);
		const std::uint64_t high = load_le64(text.data() + i + 8);
		hash = ((hash ^ low) * fold_m1) ^ ((high ^ fold_s) * fold_m2);
	}
	return hash;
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
	const std::uint64_t dobrado_antes = fold_chunks(pedacos * 16, antes);
	std::vector<std::string> nomes;
	for (std::uint64_t n = 0; nomes.size() < quantos; ++n)
		if (const std::string pedaco = colliding_chunk(dobrado_antes, 0x5eed, n); cabe_num_registro(pedaco))
			nomes.push_back(antes + pedaco + depois);
	return nomes;
}
