#pragma once

// The city list: one record per city and state with the running total of
// its prizes, the operations on it and the lines of its report.

#include "city_index.h"

#include <string_view>
#include <vector>

struct output_writer;

// The list owns its records, which its index stores and finds by pair, and
// which live as long as it does. It moves but is never copied, since its
// slots point into its index's storage.
struct array_list {
	int qtde = 0;
	int cap = 0;
	std::vector<cidade *> cidades; // cap slots, the first qtde in use
	indice_cidades indice;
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
// Appends a record for a pair that procura has just not found, at the free
// position it found: kept out of line, away from the search that almost
// every record ends in.
void adiciona_novo(array_list &l, const chave_par &chave, double valor, busca resultado);
// The same as above for a pair whose key monta_chave made from text that
// has folga readable bytes behind it, such as a line from the line reader:
// what the reading loop calls for every record, without a copy. Inline, with
// the search, where it is called.
[[gnu::always_inline]] inline void encontra_e_atualiza_ou_adiciona(array_list &l, const chave_par &chave,
                                                                   double valor)
{
	const busca resultado = procura(l.indice, chave);
	if (resultado.registro != nullptr)
		resultado.registro->valor += valor;
	else
		adiciona_novo(l, chave, valor, resultado);
}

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
