#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct line_reader;
struct output_writer;

// One city and state with the running total of its prizes. The name and
// the state are the list's own copies, kept in its storage blocks.
struct cidade {
	std::string_view nome;
	std::string_view estado;
	double valor = 0;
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

// The list owns its records, which live as long as it does. It moves but is
// never copied, since its slots point into its own blocks.
struct array_list {
	int qtde = 0;
	int cap = 0;
	std::vector<cidade *> cidades; // cap slots, the first qtde in use
	// Each record sits in a block with its name and state right behind it,
	// so that comparing a pair touches one place in memory.
	std::vector<std::unique_ptr<char[]>> blocos;
	char *livre = nullptr;  // the unused end of the last shared block
	std::size_t restante = 0;
	std::vector<posicao_indice> indice; // a power of two, at most half in use
	std::size_t indexados = 0;
};

array_list obtem_array_list();
bool esta_cheio(const array_list &l);
void dobra_capacidade(array_list &l);
// Appends a record without looking for one of the same pair.
void add(array_list &l, std::string_view nome_cidade, std::string_view estado, double valor);
// Adds valor to the total of the pair's record (the first appended, should
// add have made two), or appends one; names and states compare byte by byte.
void encontra_e_atualiza_ou_adiciona(array_list &l, std::string_view nome_cidade,
                                     std::string_view estado, double valor);

// 1 when c1 goes after c2, -1 when before, 0 when they are equivalent:
// higher totals first, and totals that are not a number after every number.
int compara(const cidade *c1, const cidade *c2);
// Highest total first; records with equivalent totals keep their order.
void ordena(array_list &l);
// Puts in slots 0 to qtde-1 the records that ordena would put there, in the
// same order, in one pass over the list; the other records follow in their
// previous order.
void ordena_primeiros(array_list &l, int qtde);

void exibe_cidade(const cidade &c, output_writer &out);
void exibe_array_list(const array_list &l, int qtde, output_writer &out);

// Echoes every line of prize records and, at the line "0" or at the end of
// input, writes the three cities with the highest totals.
void city_prize_ranking(line_reader &in, output_writer &out);
