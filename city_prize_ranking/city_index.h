#pragma once

// The index of the city records: it stores each record with its name and
// state, and finds the record of a name and a state in constant time. It
// knows nothing of the list that orders the records; city_list.h builds on
// it.
//
// Honest input is hashed with a fast function of the text. That function is
// in the source for anyone to read, so an input can be written whose pairs
// all land on one position, and every search would then read them all. The
// index watches what its searches read, and the first time one search, or
// all of them together, read more than honest input does, it hashes every
// pair again with SipHash-1-3 keyed by the run's secret, which no input can
// aim at, and keeps that hash to the end.

#include "little_endian.h"
#include "siphash.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One city and state with the running total of its prizes. The name and
// the state are the index's own copies, kept behind the record.
struct cidade {
	std::string_view nome;
	std::string_view estado;
	double valor = 0;
};

// Every name and state that the index hashes or compares, in a line, in a
// record or in a copy, has at least this many readable bytes behind it, so
// that it is read sixteen bytes at a time whatever its length.
inline constexpr std::size_t folga = 16;

// A name and a state with the hash of the pair, made by monta_chave under
// the hash that the index had then.
struct chave_par {
	std::string_view nome;
	std::string_view estado;
	std::uint32_t marca;
	bool secreta; // keyed by the run's secret
};

// Open addressing from (nome, estado) to its record. A position holds the
// low 32 bits of the pair's hash, which also place it in the table, and the
// lengths of the name and the state (up to the largest these fields hold),
// so that a search reads a record only when it is very likely the one.
struct posicao_indice {
	cidade *registro = nullptr;
	std::uint32_t marca = 0;
	std::uint16_t tamanho_nome = 0;
	std::uint16_t tamanho_estado = 0;
};

// What searches may read before the index changes its hash: more than
// sondagens_numa_busca positions in one search, or, past the first position
// of each search and of each re-placement when the index grows, more than
// sondagens_a_mais_por_busca for each search made plus sondagens_de_reserva
// in all. Honest input reads fewer than one more a search, re-placements
// included, and the longest search among a million pairs reads some forty.
inline constexpr std::uint64_t sondagens_numa_busca = 128;
inline constexpr std::uint64_t sondagens_a_mais_por_busca = 4;
inline constexpr std::uint64_t sondagens_de_reserva = 4096;

struct indice_cidades {
	std::vector<posicao_indice> posicoes; // a power of two, at most half in use
	std::size_t indexados = 0;
	// Each record sits in a block with its name and state right behind it,
	// so that comparing a pair touches one place in memory.
	std::vector<std::unique_ptr<std::byte[]>> blocos;
	std::byte *livre = nullptr; // the unused end of the last shared block
	std::size_t restante = 0;
	// The hash in use; the searches made and the positions read past the
	// first of each, and of each re-placement; what they may read.
	bool secreta = false;
	chave_sip chave{};
	std::uint64_t buscas = 0;
	std::uint64_t sondagens_a_mais = 0;
	std::uint64_t limite_numa_busca = sondagens_numa_busca;
	std::uint64_t reserva = sondagens_de_reserva;
};

indice_cidades novo_indice();

// The key of a name and a state, each followed by folga readable bytes,
// under the index's present hash.
chave_par monta_chave(const indice_cidades &indice, std::string_view nome_cidade, std::string_view estado);
// The fast hash of a pair, that of an index before any change: for tests.
std::uint32_t marca_rapida(std::string_view nome_cidade, std::string_view estado);
// The keyed hash of a name and a state, each followed by folga readable
// bytes: the low 32 bits of SipHash-1-3 under `chave`.
std::uint32_t marca_secreta(const chave_sip &chave, std::string_view nome_cidade, std::string_view estado);

// A copy of a name and a state with the padding behind each, for text that
// may have none.
struct par_copiado {
	std::string texto;
	chave_par chave;
};

par_copiado copia_par(const indice_cidades &indice, std::string_view nome_cidade, std::string_view estado);

// The indexed record of the pair, or the free position where it belongs,
// and the pair's hash under the index's present hash.
struct busca {
	cidade *registro;
	std::uint32_t livre; // the index holds at most 2^31 positions
	std::uint32_t marca;
};

// The search that almost every record makes, inline where it is made, with
// what it compares. Not for use outside the index.
namespace detalhe_indice {

// Sixteen bytes of a text from p on, those past its end zeroed.
struct pedaco {
	std::uint64_t a;
	std::uint64_t b;
};

inline std::uint64_t palavra_em(const char *p)
{
	return load_le64(p);
}

// 0xff for each of the first `resto` bytes of a pedaco: the mask begins
// 16 - resto bytes into this table.
inline constexpr std::array<unsigned char, 32> uns_e_zeros = {
	0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
};

inline pedaco pedaco_em(const char *p, std::size_t resto)
{
	const char *mascara =
		reinterpret_cast<const char *>(uns_e_zeros.data()) + 16 - std::min(resto, std::size_t{16});
	return {palavra_em(p) & palavra_em(mascara), palavra_em(p + 8) & palavra_em(mascara + 8)};
}

inline bool mesmo_pedaco(const char *a, const char *b, std::size_t resto)
{
	const pedaco x = pedaco_em(a, resto);
	const pedaco y = pedaco_em(b, resto);
	return ((x.a ^ y.a) | (x.b ^ y.b)) == 0;
}

// Bytes 16 to n - 1 of the two texts are the same.
bool mesmo_resto(const char *a, const char *b, std::size_t n);

// Names and states are seldom longer than sixteen bytes: the first piece is
// compared here, and the rest, if any, apart.
inline bool mesmos_bytes(const char *a, const char *b, std::size_t n)
{
	return mesmo_pedaco(a, b, n) && (n <= 16 || mesmo_resto(a, b, n));
}

inline std::uint16_t tamanho_guardado(std::size_t tamanho)
{
	return static_cast<std::uint16_t>(std::min<std::size_t>(tamanho, UINT16_MAX));
}

// A record's name and state are stored right behind it, in that order.
inline const char *texto_de(const cidade &c)
{
	return reinterpret_cast<const char *>(&c + 1);
}

inline bool mesmo_par(const posicao_indice &p, const chave_par &k)
{
	if (p.marca != k.marca || p.tamanho_nome != tamanho_guardado(k.nome.size()) ||
	    p.tamanho_estado != tamanho_guardado(k.estado.size()))
		return false;
	const cidade &c = *p.registro;
	if ((p.tamanho_nome == UINT16_MAX || p.tamanho_estado == UINT16_MAX) &&
	    (c.nome.size() != k.nome.size() || c.estado.size() != k.estado.size()))
		return false;
	const char *texto = texto_de(c);
	return mesmos_bytes(texto, k.nome.data(), k.nome.size()) &&
	       mesmos_bytes(texto + k.nome.size(), k.estado.data(), k.estado.size());
}

// The search made again under the keyed hash, the index changed to it first
// (procura_com_chave_secreta), or with a key made again under the present
// hash (procura_com_chave_nova).
busca procura_com_chave_secreta(indice_cidades &indice, const chave_par &k);
busca procura_com_chave_nova(indice_cidades &indice, const chave_par &k);

} // namespace detalhe_indice

// Finds the pair's record, or the free position where it belongs. A key
// made under an earlier hash is made again first. Almost every search ends
// at the first position it reads; what is read past it is counted, and when
// this search, or all searches so far, read more than honest input does,
// the index changes its hash before it answers.
[[gnu::always_inline]] inline busca procura(indice_cidades &indice, const chave_par &k)
{
	using namespace detalhe_indice;
	if (k.secreta != indice.secreta) [[unlikely]]
		return procura_com_chave_nova(indice, k);
	++indice.buscas;
	const std::size_t mascara = indice.posicoes.size() - 1;
	std::size_t i = k.marca & mascara;
	if (const posicao_indice &p = indice.posicoes[i]; p.registro == nullptr || mesmo_par(p, k))
		return {p.registro, static_cast<std::uint32_t>(i), k.marca};
	for (std::uint64_t lidas = 2;; ++lidas) {
		i = (i + 1) & mascara;
		const posicao_indice &p = indice.posicoes[i];
		if (p.registro != nullptr && !mesmo_par(p, k))
			continue;
		indice.sondagens_a_mais += lidas - 1;
		if (lidas > indice.limite_numa_busca ||
		    indice.sondagens_a_mais > indice.buscas * sondagens_a_mais_por_busca + indice.reserva) [[unlikely]]
			return procura_com_chave_secreta(indice, k);
		return {p.registro, static_cast<std::uint32_t>(i), k.marca};
	}
}

// Stores a new record of the pair, with its name and state, and indexes it
// at the free position that procura has just found for the same pair.
cidade &guarda_no_livre(indice_cidades &indice, const chave_par &k, double valor, busca b);
// Stores a new record of the pair and indexes it, unless an earlier record
// holds the same pair: a search then finds the first stored.
cidade &guarda(indice_cidades &indice, const chave_par &k, double valor);

// Hashes every pair again with SipHash-1-3 under the run's secret, which
// every later key is made with; procura does it when searches read too much.
void troca_para_chave_secreta(indice_cidades &indice);

// Fetches into the cache the index position where a search for the pair
// begins. Inline, because a compiler may drop the call of a function that
// only reads and prefetches.
inline void antecipa_posicao(const indice_cidades &indice, const chave_par &k)
{
	const std::vector<posicao_indice> &posicoes = indice.posicoes;
	__builtin_prefetch(&posicoes[k.marca & (posicoes.size() - 1)]);
}

// The record that a search for the pair will compare first, if any.
const cidade *primeiro_candidato(const indice_cidades &indice, const chave_par &k);
