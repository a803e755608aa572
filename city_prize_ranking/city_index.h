#pragma once

// The index that finds the record of a city and state in constant time: the
// hash of the pair, the open-addressing positions, the storage blocks that
// hold each record with its name and state, and the queue that fetches a
// record into the cache some lines before a record read is added to it.

#include "city_list.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Every name and state that the index hashes or compares, in a line, in a
// record or in a copy, has at least this many readable bytes behind it, so
// that it is read sixteen bytes at a time whatever its length.
inline constexpr std::size_t folga = 16;

// A name and a state with the hash of the pair.
struct chave_par {
	std::string_view nome;
	std::string_view estado;
	std::uint32_t marca;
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

struct indice_cidades {
	std::vector<posicao_indice> posicoes; // a power of two, at most half in use
	std::size_t indexados = 0;
	// Each record sits in a block with its name and state right behind it,
	// so that comparing a pair touches one place in memory.
	std::vector<std::unique_ptr<char[]>> blocos;
	char *livre = nullptr; // the unused end of the last shared block
	std::size_t restante = 0;
};

std::unique_ptr<indice_cidades, libera_indice> novo_indice();

// The key of a name and a state, each followed by folga readable bytes.
chave_par monta_chave(std::string_view nome_cidade, std::string_view estado);

// A copy of a name and a state with the padding behind each, for text that
// may have none.
struct par_copiado {
	std::string texto;
	chave_par chave;
};

par_copiado copia_par(std::string_view nome_cidade, std::string_view estado);

// Appends a record, stored with its name and state, without indexing it.
cidade &anexa(array_list &l, const chave_par &k, double valor);
// Indexes a new record unless an earlier one holds the same pair: a search
// then finds the first appended, as a scan in append order would.
void indexa(array_list &l, cidade &c, std::uint32_t marca);
// Adds valor to the total of the pair's record, or appends and indexes one.
// The index is the list's own, handed over apart so that a caller that adds
// many records reads it from the list only once.
void acumula(array_list &l, indice_cidades &indice, const chave_par &k, double valor);

// Fetches into the cache the index position where a search for the pair
// begins. Inline, because a compiler may drop the call of a function that
// only reads and prefetches.
inline void antecipa_posicao(const indice_cidades &indice, const chave_par &k)
{
	const std::vector<posicao_indice> &posicoes = indice.posicoes;
	__builtin_prefetch(&posicoes[k.marca & (posicoes.size() - 1)]);
}

// Records read but not yet added to the list. Each is added some lines
// after it was read, in the order read, so that the index and the record
// it will need are already in the cache by then.
inline constexpr std::size_t distancia = 16;
inline constexpr std::size_t indice_sem_fila = std::size_t{1} << 15;

struct pendente {
	std::string texto; // the line from the name to the end of the state
	chave_par par{};
	double valor = 0;
};

struct fila_pendentes {
	std::array<pendente, distancia> itens;
	std::size_t primeiro = 0;
	std::size_t quantos = 0;
};

// Queues a record whose name and state lie in one line, in that order.
void enfileira(array_list &l, fila_pendentes &f, const chave_par &k, double valor);
// Adds every queued record, in the order read.
void acumula_pendentes(array_list &l, fila_pendentes &f);

// An index this small stays in the cache with its records, and the queue
// would only cost a copy. The index never shrinks, so the queue is empty
// until the index first grows past this size, and the records still reach
// the list in the order read.
inline void acumula_ou_enfileira(array_list &l, indice_cidades &indice, fila_pendentes &f,
                                 const chave_par &k, double valor)
{
	if (indice.posicoes.size() <= indice_sem_fila)
		acumula(l, indice, k, valor);
	else
		enfileira(l, f, k, valor);
}
