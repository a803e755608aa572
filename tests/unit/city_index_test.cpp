#include "city_index.h"
#include "city_list.h"
#include "colliding_pairs.h"
#include "run_secret.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct par {
	std::string nome;
	std::string estado;
};

constexpr sip_key chave_de_teste{0x0706050403020100, 0x0f0e0d0c0b0a0908};

// The first two pairs of numbered names or states whose hashes agree in the
// 32 bits that an index position keeps, under the index's present hash.
// All have the same lengths, so only the comparison of their bytes tells
// them apart.
struct par_colidente {
	par primeiro;
	par segundo;
	bool achado = false;
};

par_colidente primeira_colisao(const indice_cidades &indice, const char *formato_nome, const char *formato_estado)
{
	std::unordered_map<std::uint32_t, par> vistos;
	for (int i = 0; i < 1000000; ++i) {
		char nome[64];
		char estado[64];
		std::snprintf(nome, sizeof nome, formato_nome, i);
		std::snprintf(estado, sizeof estado, formato_estado, i);
		const std::uint32_t marca = copia_par(indice, nome, estado).chave.marca;
		if (const auto visto = vistos.find(marca); visto != vistos.end())
			return {visto->second, {nome, estado}, true};
		vistos.emplace(marca, par{nome, estado});
	}
	return {};
}

// Names that differ in their first sixteen bytes or only after them, and
// states that differ, under the fast hash and under the keyed one.
TEST(indice_cidades, tells_apart_pairs_whose_hashes_agree)
{
	set_run_key(chave_de_teste);
	const char *const formatos[][2] = {
		{"Cidade de numero %07d", "SP"}, {"%07d Vila do Norte", "RJ"}, {"Lagoa", "E%07d"},
	};
	for (const bool secreta : {false, true}) {
		for (const auto &formato : formatos) {
			array_list l = obtem_array_list();
			if (secreta)
				troca_para_chave_secreta(l.indice);
			const par_colidente colisao = primeira_colisao(l.indice, formato[0], formato[1]);
			ASSERT_TRUE(colisao.achado) << formato[0] << ", " << formato[1];
			const par &primeiro = colisao.primeiro;
			const par &segundo = colisao.segundo;
			encontra_e_atualiza_ou_adiciona(l, primeiro.nome, primeiro.estado, 1);
			encontra_e_atualiza_ou_adiciona(l, segundo.nome, segundo.estado, 2);
			encontra_e_atualiza_ou_adiciona(l, primeiro.nome, primeiro.estado, 10);
			encontra_e_atualiza_ou_adiciona(l, segundo.nome, segundo.estado, 20);
			ASSERT_EQ(l.qtde, 2) << primeiro.nome << " " << primeiro.estado << " and " << segundo.nome << " "
			                     << segundo.estado;
			EXPECT_EQ(l.cidades[0]->valor, 11);
			EXPECT_EQ(l.cidades[1]->valor, 22);
		}
	}
}

// The keyed hash reads names and states a word at a time, the last word
// masked out of the padding behind it: it is SipHash-1-3 of the message of
// the two lengths and of the text in words filled out with zeros, whatever
// lies behind the text.
TEST(keyed_hash, is_siphash_of_the_lengths_and_the_text_in_words)
{
	const auto em_palavras = [](std::string texto) { return texto.append((8 - texto.size() % 8) % 8, '\0'); };
	for (std::size_t tamanho_nome = 0; tamanho_nome <= 40; ++tamanho_nome)
		for (std::size_t tamanho_estado = 0; tamanho_estado <= 20; tamanho_estado += 3) {
			const std::string nome(tamanho_nome, static_cast<char>('a' + tamanho_nome));
			const std::string estado(tamanho_estado, static_cast<char>('A' + tamanho_estado));
			const std::string texto = nome + std::string(folga, '\x5a') + estado + std::string(folga, '\xa5');
			std::string mensagem(8, '\0');
			const std::uint64_t tamanhos = tamanho_nome | std::uint64_t{tamanho_estado} << 32;
			for (std::size_t i = 0; i < 8; ++i)
				mensagem[i] = static_cast<char>(tamanhos >> (8 * i));
			mensagem += em_palavras(nome) + em_palavras(estado);
			EXPECT_EQ(keyed_hash(chave_de_teste, std::string_view(texto.data(), tamanho_nome),
			                     std::string_view(texto.data() + tamanho_nome + folga, tamanho_estado)),
			          static_cast<std::uint32_t>(siphash<1, 3>(chave_de_teste, mensagem)))
				<< tamanho_nome << " and " << tamanho_estado << " bytes";
		}
}

// Positions read per search: the first of each, and those past it in
// searches and in the re-placements of growth.
double sondagens_por_busca_feita(const indice_cidades &indice)
{
	return static_cast<double>(indice.buscas + indice.sondagens_a_mais) / static_cast<double>(indice.buscas);
}

// An honest input reads about two positions a search. 50,000 cities that
// share their hash under the fast hash would read half of them each, 25,000
// a search, were the index to keep it.
TEST(indice_cidades, reads_a_few_positions_a_search_when_every_pair_shares_the_fast_hash)
{
	set_run_key(chave_de_teste);
	const std::vector<std::string> nomes = nomes_colidentes(50000);
	for (std::size_t i = 1; i < nomes.size(); i += 997)
		ASSERT_EQ(fast_hash(nomes[i], "SP"), fast_hash(nomes[0], "SP")) << "pair " << i;
	array_list l = obtem_array_list();
	for (int vez = 1; vez <= 2; ++vez)
		for (std::size_t i = 0; i < nomes.size(); ++i)
			encontra_e_atualiza_ou_adiciona(l, nomes[i], "SP", static_cast<double>(vez * i));
	EXPECT_LT(sondagens_por_busca_feita(l.indice), 3.0);
	EXPECT_TRUE(l.indice.secreta);
	ASSERT_EQ(l.qtde, static_cast<int>(nomes.size()));
	for (std::size_t i = 0; i < nomes.size(); ++i) {
		ASSERT_EQ(nome_de(*l.cidades[i]), nomes[i]);
		ASSERT_EQ(l.cidades[i]->valor, 3.0 * static_cast<double>(i)) << i;
	}
}

// Pairs that share the fast hash, as many as half what one search may read,
// after enough honest ones for the positions they read to stay within what
// all searches may read; then searches for the last of them, each within
// the bound of one search. Each would read some sixty positions or more
// were what all of them read not counted too.
TEST(indice_cidades, reads_a_few_positions_a_search_when_every_search_stays_within_its_bound)
{
	set_run_key(chave_de_teste);
	array_list l = obtem_array_list();
	for (int i = 0; i < 3000; ++i)
		encontra_e_atualiza_ou_adiciona(l, "Cidade " + std::to_string(i), "RJ", 1);
	const std::vector<std::string> nomes = nomes_colidentes(sondagens_numa_busca / 2);
	for (const std::string &nome : nomes)
		encontra_e_atualiza_ou_adiciona(l, nome, "SP", 1);
	ASSERT_FALSE(l.indice.secreta);
	const std::uint64_t lidas_antes = l.indice.sondagens_a_mais;
	encontra_e_atualiza_ou_adiciona(l, nomes.back(), "SP", 0);
	ASSERT_GE(l.indice.sondagens_a_mais - lidas_antes, nomes.size() - 1);
	ASSERT_FALSE(l.indice.secreta);
	constexpr std::size_t ultimos = 16;
	constexpr int buscas = 100000;
	for (int i = 0; i < buscas; ++i)
		encontra_e_atualiza_ou_adiciona(l, nomes[nomes.size() - 1 - i % ultimos], "SP", 1);
	EXPECT_LT(sondagens_por_busca_feita(l.indice), 3.0);
	EXPECT_TRUE(l.indice.secreta);
	ASSERT_EQ(l.qtde, 3000 + static_cast<int>(nomes.size()));
	EXPECT_EQ(l.cidades[static_cast<std::size_t>(l.qtde) - 1]->valor, 1 + buscas / ultimos);
	EXPECT_EQ(l.cidades[static_cast<std::size_t>(l.qtde) - ultimos]->valor, 1 + buscas / ultimos);
}

// Long names that share the fast hash and their lengths, and differ only in
// sixteen bytes at their start, in their middle or at their end: each is
// stored, and then the last is searched for again and again, each after
// enough records of a few short cities for what all searches read to stay
// within bounds, and for no search to read more positions than it may. A
// search that read every such name up to its difference would compare some
// 126 times its own length; what records that prove not to be the pair
// compare counts against the fast hash, so no record compares more than
// twice its own length and a constant.
TEST(indice_cidades, compares_at_most_twice_a_records_length_when_long_names_share_the_fast_hash)
{
	set_run_key(chave_de_teste);
	constexpr std::size_t pedacos = 65520 / 16;
	constexpr std::uint64_t constante = 4096;
	for (const std::size_t diferente : {std::size_t{0}, pedacos / 2, pedacos - 1}) {
		const std::vector<std::string> nomes = nomes_longos_colidentes(127, pedacos, diferente);
		for (const std::string &nome : nomes)
			ASSERT_EQ(fast_hash(nome, "SP"), fast_hash(nomes[0], "SP")) << "piece " << diferente;
		array_list l = obtem_array_list();
		int baratas = 0;
		int registros = 0;
		const auto acumula = [&](const std::string &nome, const std::string &estado) {
			const std::uint64_t antes = l.indice.bytes_comparados;
			encontra_e_atualiza_ou_adiciona(l, nome, estado, 1);
			const std::uint64_t comparados = l.indice.bytes_comparados - antes;
			++registros;
			EXPECT_LE(comparados, 2 * (nome.size() + estado.size()) + constante)
				<< "piece " << diferente << ", record " << registros;
			return comparados <= 2 * (nome.size() + estado.size()) + constante;
		};
		const auto baratos = [&] {
			for (int i = 0; i < 40; ++i)
				if (!acumula("Cidade " + std::to_string(baratas++ % 8), "RJ"))
					return false;
			return true;
		};
		for (const std::string &nome : nomes) {
			ASSERT_TRUE(baratos());
			ASSERT_TRUE(acumula(nome, "SP"));
		}
		const auto ultimo = static_cast<std::size_t>(l.qtde) - 1;
		for (int busca = 0; busca < 200; ++busca) {
			ASSERT_TRUE(baratos());
			ASSERT_TRUE(acumula(nomes.back(), "SP"));
		}
		EXPECT_TRUE(l.indice.secreta);
		ASSERT_EQ(l.qtde, 127 + 8);
		EXPECT_EQ(nome_de(*l.cidades[ultimo]), nomes.back());
		EXPECT_EQ(l.cidades[ultimo]->valor, 201);
	}
}

// One text cut into a name and a state at places on either side of the
// longest lengths a record keeps in its own fields: a record holds its pair
// only where the cut is the same, though a long record's fields agree with
// those of any other long pair, and its text with the key's bytes.
TEST(indice_cidades, tells_apart_long_pairs_cut_at_other_places_in_the_same_text)
{
	const std::size_t cortes[] = {0, 1, 65533, 65534, 65535, 65536, 70000, 131069, 131070};
	const std::string texto(131070, 'a');
	for (const std::size_t guardado : cortes) {
		array_list l = obtem_array_list();
		add(l, texto.substr(0, guardado), texto.substr(guardado), 1);
		const cidade &c = *l.cidades[0];
		ASSERT_EQ(nome_de(c).size(), guardado);
		ASSERT_EQ(estado_de(c).size(), texto.size() - guardado);
		for (const std::size_t procurado : cortes) {
			const par_copiado copia = copia_par(l.indice, texto.substr(0, procurado), texto.substr(procurado));
			EXPECT_EQ(detalhe_indice::compara_par(c, copia.chave).mesmo_par, procurado == guardado)
				<< "stored cut at " << guardado << ", searched for cut at " << procurado;
		}
	}
}

// Cities numbered and named as in the benchmarks, a hundred thousand of
// them, keep the fast hash.
TEST(indice_cidades, keeps_the_fast_hash_for_honest_input)
{
	array_list l = obtem_array_list();
	const char *const estados[] = {"SP", "RJ", "MG", "BA", "RS"};
	for (int i = 0; i < 100000; ++i) {
		encontra_e_atualiza_ou_adiciona(l, "Cidade " + std::to_string(i), estados[i % 5], 1);
		encontra_e_atualiza_ou_adiciona(l, "Vila " + std::to_string(i % 5000) + " do Sul", "SP", 1);
	}
	EXPECT_FALSE(l.indice.secreta);
	EXPECT_LT(sondagens_por_busca_feita(l.indice), 2.5);
}

// The same random records, with the keyed hash taken up after each number
// of them, give the same records, in the same order, with the same totals.
TEST(indice_cidades, finds_the_same_records_under_either_hash)
{
	set_run_key(chave_de_teste);
	std::mt19937 sorte(77);
	std::vector<par> pares;
	for (int i = 0; i < 300; ++i)
		pares.push_back({std::string(sorte() % 20, static_cast<char>('a' + sorte() % 3)) + std::to_string(sorte() % 9),
		                 std::string(sorte() % 3, 'E')});
	struct passo {
		std::size_t par;
		bool sem_procurar; // add rather than encontra_e_atualiza_ou_adiciona
		double valor;
	};
	std::vector<passo> passos;
	for (int i = 0; i < 3000; ++i)
		passos.push_back({sorte() % pares.size(), sorte() % 50 == 0, static_cast<double>(sorte() % 1000)});
	const auto lista_trocada_apos = [&](std::size_t troca) {
		array_list l = obtem_array_list();
		for (std::size_t i = 0; i < passos.size(); ++i) {
			if (i == troca)
				troca_para_chave_secreta(l.indice);
			const par &do_passo = pares[passos[i].par];
			if (passos[i].sem_procurar)
				add(l, do_passo.nome, do_passo.estado, passos[i].valor);
			else
				encontra_e_atualiza_ou_adiciona(l, do_passo.nome, do_passo.estado, passos[i].valor);
		}
		EXPECT_EQ(l.indice.secreta, troca < passos.size());
		std::vector<std::string> registros;
		for (int i = 0; i < l.qtde; ++i)
			registros.push_back(std::string(nome_de(*l.cidades[i])) + "|" + std::string(estado_de(*l.cidades[i])) + "|" +
			                    std::to_string(l.cidades[i]->valor));
		return registros;
	};
	const std::vector<std::string> sempre_rapida = lista_trocada_apos(passos.size() + 1);
	for (const std::size_t troca : {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{1500}, passos.size() - 1})
		EXPECT_EQ(lista_trocada_apos(troca), sempre_rapida) << "keyed after " << troca << " records";
}

} // namespace
