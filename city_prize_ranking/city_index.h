#pragma once

// The index of the city records: it stores each record with its name and
// state, and finds the record of a name and a state in constant time. It
// knows nothing of the list that orders the records; city_list.h builds on
// it.
//
// Honest input is hashed with a fast function of the text. That function is
// in the source for anyone to read, so an input can be written whose pairs
// all land on one position, and every search would then read them all. The
// index watches what its searches read and compare, and the first time one
// search, or all of them together, do more than honest input does, it hashes
// every pair again with SipHash-1-3 keyed by the run's secret, which no input can
// aim at, and keeps that hash to the end.

#include "little_endian.h"
#include "siphash.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

// One city and state with the running total of its prizes, stored in the
// index's blocks with its name and state right behind the two lengths, in
// that order, from `texto` on, and rounded up to whole 8-byte units. Names
// and states shorter than tamanho_longo keep their lengths here; one of
// tamanho_longo bytes or more makes the record long: both fields hold
// tamanho_longo, and the two lengths follow as 64-bit words, then the text.
// A record is never copied or assigned: only its total changes.
struct cidade {
	double valor = 0;
	std::uint16_t tamanho_nome = 0;
	std::uint16_t tamanho_estado = 0;
	char texto[4] = {}; // where the text, or the lengths of a long record, begin
};

static_assert(offsetof(cidade, texto) == 12 && sizeof(cidade) == 16 && alignof(cidade) <= 8);

inline constexpr std::uint16_t tamanho_longo = UINT16_MAX;

// Every name and state that the index hashes or compares, in a line, in a
// record or in a copy, has at least this many readable bytes behind it, so
// that it is read sixteen bytes at a time whatever its length.
inline constexpr std::size_t folga = 16;

struct tamanhos_par {
	std::size_t nome;
	std::size_t estado;
};

inline bool e_longo(std::size_t tamanho_nome, std::size_t tamanho_estado)
{
	return tamanho_nome >= tamanho_longo || tamanho_estado >= tamanho_longo;
}

inline const char *bytes_de(const cidade &c)
{
	return reinterpret_cast<const char *>(&c);
}

inline tamanhos_par tamanhos_de(const cidade &c)
{
	if (c.tamanho_nome != tamanho_longo) [[likely]]
		return {c.tamanho_nome, c.tamanho_estado};
	std::uint64_t longos[2];
	std::memcpy(longos, bytes_de(c) + offsetof(cidade, texto), sizeof longos);
	return {static_cast<std::size_t>(longos[0]), static_cast<std::size_t>(longos[1])};
}

// Where the record's name begins; its state follows it.
inline const char *texto_de(const cidade &c)
{
	const std::size_t depois_dos_tamanhos = c.tamanho_nome == tamanho_longo ? 2 * sizeof(std::uint64_t) : 0;
	return bytes_de(c) + offsetof(cidade, texto) + depois_dos_tamanhos;
}

inline std::string_view nome_de(const cidade &c)
{
	return std::string_view(texto_de(c), tamanhos_de(c).nome);
}

inline std::string_view estado_de(const cidade &c)
{
	const tamanhos_par tamanhos = tamanhos_de(c);
	return std::string_view(texto_de(c) + tamanhos.nome, tamanhos.estado);
}

// A name and a state with the hash of the pair, made by monta_chave under
// the hash that the index had then.
struct chave_par {
	std::string_view nome;
	std::string_view estado;
	std::uint32_t marca;
	bool secreta; // keyed by the run's secret
};

// Open addressing from (nome, estado) to its record. A position holds where
// the record lies in the blocks and the low 32 bits of the pair's hash,
// which also place it in the table, so that a search reads a record only
// when it is very likely the one; the lengths are checked in the record.
struct posicao_indice {
	std::uint32_t referencia = 0; // as below; 0 for a free position
	std::uint32_t marca = 0;
};

// A record's place: the number of its block, times the 8-byte units of a
// block, plus its own unit in the block. So 2^32 units, 32 GiB, hold every
// record; a record too large to share a block takes the numbers of as many
// blocks as its size would fill, and block number 0 is never used.
inline constexpr unsigned bits_da_unidade = 3;
inline constexpr unsigned bits_no_bloco = 13;
inline constexpr std::size_t tamanho_bloco = std::size_t{1} << (bits_no_bloco + bits_da_unidade);

// What searches may do before the index changes its hash: more than
// sondagens_numa_busca steps in one search, or, past the first position of
// each search and of each re-placement when the index grows, more than
// sondagens_a_mais_por_busca for each search made plus sondagens_de_reserva
// in all. A step is a position read past the first or, in a record that
// proves not to hold the pair, sixteen bytes compared past its first
// sixteen: a search that reads long records whose hash and lengths agree
// with the pair's pays for what it compares. Honest input makes fewer than one step more a
// search, re-placements included, and the longest search among a million
// pairs reads some forty positions.
inline constexpr std::uint64_t sondagens_numa_busca = 128;
inline constexpr std::uint64_t sondagens_a_mais_por_busca = 4;
inline constexpr std::uint64_t sondagens_de_reserva = 4096;

struct indice_cidades {
	std::vector<posicao_indice> posicoes; // a power of two, at most half in use
	std::size_t indexados = 0;
	// The records, packed one after another in 8-byte units in blocks, each
	// with its name and state right behind it, so that comparing a pair
	// touches one place in memory. Each block ends in folga spare bytes.
	std::vector<std::unique_ptr<std::byte[]>> blocos; // by number
	std::uint32_t bloco_compartilhado = 0; // the block that small records share, if any
	std::size_t usado = 0;                 // its units in use
	// The hash in use; the searches made and the steps past the first
	// position of each, and of each re-placement; what they may make.
	bool secreta = false;
	sip_key chave{};
	std::uint64_t buscas = 0;
	std::uint64_t sondagens_a_mais = 0;
	std::uint64_t limite_numa_busca = sondagens_numa_busca;
	std::uint64_t reserva = sondagens_de_reserva;
	// The bytes of names and states that searches have compared.
	std::uint64_t bytes_comparados = 0;
};

indice_cidades novo_indice();

// The key of a name and a state, each followed by folga readable bytes,
// under the index's present hash.
chave_par monta_chave(const indice_cidades &indice, std::string_view nome_cidade, std::string_view estado);
// The fast hash of a pair, that of an index before any change: for tests.
std::uint32_t fast_hash(std::string_view nome_cidade, std::string_view estado);
// The keyed hash of a name and a state, each followed by folga readable
// bytes: the low 32 bits of SipHash-1-3 under `key`.
std::uint32_t keyed_hash(const sip_key &key, std::string_view nome_cidade, std::string_view estado);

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

// Sixteen bytes of a text from its start on, those past its end zeroed.
struct chunk {
	std::uint64_t low;
	std::uint64_t high;
};

inline std::uint64_t word_at(const char *bytes)
{
	return load_le64(bytes);
}

// 0xff for each of the first `left` bytes of a chunk: the mask begins
// 16 - left bytes into this table.
inline constexpr std::array<unsigned char, 32> ones_then_zeros = {
	0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
};

inline chunk chunk_at(const char *bytes, std::size_t left)
{
	const char *mask =
		reinterpret_cast<const char *>(ones_then_zeros.data()) + 16 - std::min(left, std::size_t{16});
	return {word_at(bytes) & word_at(mask), word_at(bytes + 8) & word_at(mask + 8)};
}

inline bool same_chunk(const char *first, const char *second, std::size_t left)
{
	const chunk from_first = chunk_at(first, left);
	const chunk from_second = chunk_at(second, left);
	return ((from_first.low ^ from_second.low) | (from_first.high ^ from_second.high)) == 0;
}

// How many bytes from the start the two texts of `size` bytes share,
// counted in whole chunks of sixteen, the last perhaps shorter: `size` when
// they are the same. From byte 16 on, kept apart.
std::size_t equal_chunks_after_the_first(const char *first, const char *second, std::size_t size);

// Names and states are seldom longer than sixteen bytes: the first chunk is
// compared here, and the rest, if any, apart.
[[gnu::always_inline]] inline std::size_t equal_chunks(const char *first, const char *second, std::size_t size)
{
	if (!same_chunk(first, second, size))
		return 0;
	return size <= 16 ? size : equal_chunks_after_the_first(first, second, size);
}

// The bytes that a comparison reads up to the end of the chunk that differs.
inline std::size_t bytes_compared(std::size_t equal, std::size_t size)
{
	return equal + std::min(size - equal, std::size_t{16});
}

// The lengths of a pair as a record keeps them in its two fields.
inline std::uint32_t tamanhos_guardados(std::size_t nome, std::size_t estado)
{
	if (e_longo(nome, estado)) [[unlikely]]
		return UINT32_MAX;
	return static_cast<std::uint32_t>(nome) | static_cast<std::uint32_t>(estado) << 16;
}

[[gnu::always_inline]] inline bool mesmos_tamanhos(const cidade &c, const chave_par &chave)
{
	const std::uint32_t guardados = tamanhos_guardados(chave.nome.size(), chave.estado.size());
	if (guardados != (static_cast<std::uint32_t>(c.tamanho_nome) | static_cast<std::uint32_t>(c.tamanho_estado) << 16))
		return false;
	if (guardados != UINT32_MAX) [[likely]]
		return true;
	const tamanhos_par tamanhos = tamanhos_de(c);
	return tamanhos.nome == chave.nome.size() && tamanhos.estado == chave.estado.size();
}

// Whether the record holds the pair, and the bytes of text compared to
// know it.
struct comparacao {
	bool mesmo_par;
	std::size_t lidos;
};

[[gnu::always_inline]] inline comparacao compara_par(const cidade &c, const chave_par &chave)
{
	if (!mesmos_tamanhos(c, chave))
		return {false, 0};
	const char *texto = texto_de(c);
	const std::size_t nome = chave.nome.size();
	if (const std::size_t iguais = equal_chunks(texto, chave.nome.data(), nome); iguais < nome)
		return {false, bytes_compared(iguais, nome)};
	const std::size_t estado = chave.estado.size();
	if (const std::size_t iguais = equal_chunks(texto + nome, chave.estado.data(), estado); iguais < estado)
		return {false, nome + bytes_compared(iguais, estado)};
	return {true, nome + estado};
}

// What a record that proved not to hold the pair costs: a step for every
// sixteen bytes compared past the first sixteen.
inline std::uint64_t passos_da_comparacao(std::size_t lidos)
{
	return lidos <= 16 ? 0 : (lidos - 1) / 16;
}

inline cidade &registro_em(const indice_cidades &indice, std::uint32_t referencia)
{
	std::byte *bloco = indice.blocos[referencia >> bits_no_bloco].get();
	const std::size_t unidade = referencia & ((std::uint32_t{1} << bits_no_bloco) - 1);
	return *std::launder(reinterpret_cast<cidade *>(bloco + (unidade << bits_da_unidade)));
}

// The search made again under the keyed hash, the index changed to it first
// (procura_com_chave_secreta), or with a key made again under the present
// hash (procura_com_chave_nova).
busca procura_com_chave_secreta(indice_cidades &indice, const chave_par &chave);
busca procura_com_chave_nova(indice_cidades &indice, const chave_par &chave);

} // namespace detalhe_indice

// Finds the pair's record, or the free position where it belongs. A key
// made under an earlier hash is made again first. Almost every search ends
// at the first position it reads; the steps past it are counted, and when
// this search, or all searches so far, make more than honest input does,
// the index changes its hash before it answers: at once, within a search,
// when a record that is not the pair makes it so.
[[gnu::always_inline]] inline busca procura(indice_cidades &indice, const chave_par &chave)
{
	using namespace detalhe_indice;
	if (chave.secreta != indice.secreta) [[unlikely]]
		return procura_com_chave_nova(indice, chave);
	++indice.buscas;
	const std::size_t mascara = indice.posicoes.size() - 1;
	std::size_t onde = chave.marca & mascara;
	std::uint64_t passos_em_registros = 0;
	if (const posicao_indice &posicao = indice.posicoes[onde]; posicao.referencia == 0)
		return {nullptr, static_cast<std::uint32_t>(onde), chave.marca};
	else if (posicao.marca == chave.marca) {
		cidade &c = registro_em(indice, posicao.referencia);
		const comparacao resultado = compara_par(c, chave);
		indice.bytes_comparados += resultado.lidos;
		if (resultado.mesmo_par) [[likely]]
			return {&c, static_cast<std::uint32_t>(onde), chave.marca};
		passos_em_registros = passos_da_comparacao(resultado.lidos);
	}
	cidade *registro = nullptr;
	std::uint64_t lidas = 2;
	for (;; ++lidas) {
		onde = (onde + 1) & mascara;
		const posicao_indice &posicao = indice.posicoes[onde];
		if (posicao.referencia == 0)
			break;
		if (posicao.marca != chave.marca)
			continue;
		cidade &c = registro_em(indice, posicao.referencia);
		const comparacao resultado = compara_par(c, chave);
		indice.bytes_comparados += resultado.lidos;
		if (resultado.mesmo_par) [[likely]] {
			registro = &c;
			break;
		}
		passos_em_registros += passos_da_comparacao(resultado.lidos);
		if (lidas + passos_em_registros > indice.limite_numa_busca) [[unlikely]]
			return procura_com_chave_secreta(indice, chave);
	}
	indice.sondagens_a_mais += lidas - 1 + passos_em_registros;
	if (lidas + passos_em_registros > indice.limite_numa_busca ||
	    indice.sondagens_a_mais > indice.buscas * sondagens_a_mais_por_busca + indice.reserva) [[unlikely]]
		return procura_com_chave_secreta(indice, chave);
	return {registro, static_cast<std::uint32_t>(onde), chave.marca};
}

// Stores a new record of the pair, with its name and state, and indexes it
// at the free position that procura has just found for the same pair.
cidade &guarda_no_livre(indice_cidades &indice, const chave_par &chave, double valor, busca resultado);
// Stores a new record of the pair and indexes it, unless an earlier record
// holds the same pair: a search then finds the first stored.
cidade &guarda(indice_cidades &indice, const chave_par &chave, double valor);

// Hashes every pair again with SipHash-1-3 under the run's secret, which
// every later key is made with; procura does it when searches read too much.
void troca_para_chave_secreta(indice_cidades &indice);

// Fetches into the cache the index position where a search for the pair
// begins, and the one three places on: a search that begins near the end of
// a cache line often reads into the next, and where both lie in one line the
// second fetch costs next to nothing. Inline, because a compiler may drop
// the call of a function that only reads and prefetches.
inline void antecipa_posicao(const indice_cidades &indice, const chave_par &chave)
{
	const std::vector<posicao_indice> &posicoes = indice.posicoes;
	const std::size_t mascara = posicoes.size() - 1;
	__builtin_prefetch(&posicoes[chave.marca & mascara]);
	__builtin_prefetch(&posicoes[(chave.marca + 3) & mascara]);
}

// The record that a search for the pair will compare first, if any.
const cidade *primeiro_candidato(const indice_cidades &indice, const chave_par &chave);

// Fetches into the cache the record that a search for the pair will compare
// first, with the bytes that the comparison reads: the first sixteen of the
// name and of the state, which for a short record and a state of up to
// sixteen bytes end fifteen bytes past the name's end. The record itself is
// not read here, since it is what is on its way. Inline, as
// antecipa_posicao.
inline void antecipa_registro(const indice_cidades &indice, const chave_par &chave)
{
	if (const cidade *c = primeiro_candidato(indice, chave); c != nullptr) {
		__builtin_prefetch(bytes_de(*c));
		__builtin_prefetch(bytes_de(*c) + offsetof(cidade, texto) + chave.nome.size() + 15);
	}
}
