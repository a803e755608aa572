#include "city_prize_ranking.h"
#include "colliding_pairs.h"
#include "filter_in_memory.h"
#include "run_secret.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A line of 100000 characters and more is one record: its prize (10) is
// the sixth field, after a city of 150000 characters.
TEST(city_prize_ranking, reads_lines_of_any_length_whole)
{
	const std::string cidade(150000, 'c');
	const std::string linha = "1;a;3;" + cidade + ";RJ;10;" + std::string(1000, 'x');
	const std::string input = linha + "\n1;b;1;Sol;SP;5\n0\n";
	const std::string expected = linha + "\n1;b;1;Sol;SP;5\n0\n" + cidade + " RJ 30\nSol SP 5\n";
	for (const std::size_t chunk : {std::size_t{0}, std::size_t{4093}})
		EXPECT_EQ(run_in_memory(city_prize_ranking, input, chunk), expected) << "chunk " << chunk;
}

// More records than the reader holds back before it adds them, with cities
// that come back: the totals are those of adding in input order.
TEST(city_prize_ranking, adds_every_record_before_the_report)
{
	std::string input;
	for (int i = 0; i < 100; ++i)
		input += "x;y;1;C" + std::to_string(i % 7) + ";E;" + std::to_string(i) + "\n";
	std::string expected = input;
	// C1 gets 1 + 8 + ... + 99: 750; C0 0 + 7 + ... + 98: 735; C6 6 + ... + 97:
	// 721; the next, C5, 707.
	expected += "C1 E 750\nC0 E 735\nC6 E 721\n";
	EXPECT_EQ(run_in_memory(city_prize_ranking, input, 0), expected);
	EXPECT_EQ(run_in_memory(city_prize_ranking, input + "0\n1;b;1;C0;E;99999\n", 0), input + "0\n" + expected.substr(input.size()));
}

// The reader may leave digits of earlier lines behind the last one when it
// has no newline; the prize at its end is read up to the end of the line
// only.
TEST(city_prize_ranking, reads_a_last_prize_without_newline_to_the_end_of_the_line)
{
	const std::string digitos(5000, '7');
	const std::string input = digitos + "\n1;a;2;Sol;SP;1.5\n1;a;1;Mar;RJ;4";
	const std::string expected = digitos + "\n1;a;2;Sol;SP;1.5\n1;a;1;Mar;RJ;4\nMar RJ 4\nSol SP 3\n";
	for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{4093}})
		EXPECT_EQ(run_in_memory(city_prize_ranking, input, chunk), expected) << "chunk " << chunk;
}

// Short lines and long ones are split apart, and the fields of a long one
// whose sixth ends within its first 64 bytes from those bytes alone; a long
// first field, which is never used, must not change what a line adds.
TEST(city_prize_ranking, splits_short_and_long_lines_alike)
{
	const std::string_view restos[] = {
		";d;2;Sol;SP;1.5", ";;d;;2;;Sol;;SP;;1.5;;", ";d;2;Sol;SP", ";d;2;Sol;SP;",
		";d;2;Sol;SP;1.5;7;8", ";d;2;Sol;SP;;", ";;;;;;", ";d;2;Sol;SP;1.5;",
		";d;2;Sol;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;SP;4",
		";d;2;Sol;SP;1.5;01;02;03;04;05;06;07;08;09;10;11;12;13;14;15;16;17",
		";d;2;Sol;SP;1.5;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;",
	};
	for (const std::string_view resto : restos) {
		const std::string curta = "1" + std::string(resto) + "\n0\n";
		const std::string longa = std::string(70, '1') + std::string(resto) + "\n0\n";
		const std::string de_curta = run_in_memory(city_prize_ranking, curta);
		const std::string de_longa = run_in_memory(city_prize_ranking, longa);
		ASSERT_GE(de_curta.size(), curta.size());
		ASSERT_GE(de_longa.size(), longa.size());
		EXPECT_EQ(de_curta.substr(curta.size()), de_longa.substr(longa.size())) << resto;
	}
	EXPECT_EQ(run_in_memory(city_prize_ranking, "1;d;2;Sol;SP;1.5\n"), "1;d;2;Sol;SP;1.5\nSol SP 3\n");
}

// The program's rules read plainly, as a twin of its fast paths: fields cut
// as strtok cuts them, numbers read by the C library, each record added at
// once to its pair's total, kept in the order of first appearance, a stable
// sort of every total and the total printed by printf.
std::vector<std::string> campos_como_strtok(std::string_view linha)
{
	std::vector<std::string> campos;
	std::size_t i = 0;
	while (i < linha.size()) {
		const std::size_t fim = std::min(linha.find(';', i), linha.size());
		if (fim > i)
			campos.emplace_back(linha.substr(i, fim - i));
		i = fim + 1;
	}
	return campos;
}

int como_atoi(const std::string &texto)
{
	const long lido = std::strtol(texto.c_str(), nullptr, 10);
	return lido > INT_MAX ? INT_MAX : lido < INT_MIN ? INT_MIN : static_cast<int>(lido);
}

struct total_esperado {
	std::string nome;
	std::string estado;
	double valor;
};

bool vem_antes_por_total(const total_esperado &primeiro, const total_esperado &segundo)
{
	if (std::isnan(primeiro.valor) || std::isnan(segundo.valor))
		return !std::isnan(primeiro.valor) && std::isnan(segundo.valor);
	return primeiro.valor > segundo.valor;
}

std::string total_como_printf(double valor)
{
	if (std::isnan(valor))
		return "nan";
	if (std::isinf(valor))
		return valor > 0 ? "inf" : "-inf";
	const double inteiro = std::trunc(valor);
	if (inteiro == 0)
		return "0";
	char digitos[320];
	const int tamanho = std::snprintf(digitos, sizeof digitos, "%.0f", inteiro);
	return std::string(digitos, static_cast<std::size_t>(tamanho));
}

std::string saida_esperada(std::string_view entrada)
{
	std::string saida;
	std::vector<total_esperado> totais;
	std::map<std::pair<std::string, std::string>, std::size_t> lugar;
	while (!entrada.empty()) {
		const std::size_t fim = std::min(entrada.find('\n'), entrada.size());
		const std::string_view linha = entrada.substr(0, fim);
		entrada.remove_prefix(std::min(fim + 1, entrada.size()));
		saida.append(linha).push_back('\n');
		if (linha == "0")
			break;
		const std::vector<std::string> campos = campos_como_strtok(linha);
		if (campos.size() < 6)
			continue;
		const double valor = static_cast<double>(como_atoi(campos[2])) * std::strtod(campos[5].c_str(), nullptr);
		const auto [onde, novo] = lugar.try_emplace({campos[3], campos[4]}, totais.size());
		if (novo)
			totais.push_back({campos[3], campos[4], valor});
		else
			totais[onde->second].valor += valor;
	}
	std::stable_sort(totais.begin(), totais.end(), vem_antes_por_total);
	for (std::size_t i = 0; i < totais.size() && i < 3; ++i)
		saida += totais[i].nome + " " + totais[i].estado + " " + total_como_printf(totais[i].valor) + "\n";
	return saida;
}

// Names and states around the sixteen bytes that are hashed and compared at
// once, alike but for one byte, with NUL bytes and carriage returns.
std::vector<std::string> textos_parecidos()
{
	std::vector<std::string> textos = {"", "a", "SP", "RJ", "S\xc3\xa3o", "Sao", "a\r", std::string("R\0J", 3)};
	for (const std::size_t tamanho : {15, 16, 17, 31, 32, 33, 70})
		for (const std::size_t diferente : {std::size_t{0}, tamanho / 2, tamanho - 1}) {
			std::string texto(tamanho, 'c');
			textos.push_back(texto);
			texto[diferente] = 'd';
			textos.push_back(texto);
		}
	return textos;
}

const std::string_view ganhadores_ou_premios[] = {
	"1", "2", "-3", "2.7", " 5", "x", "0", "99999999999", "40", "100.5", "1e3", "-0.5", "inf", "-inf",
	"nan", "12,5", "0x10", "1.25e", "123456789.125", "1e300", "5e-324", "",
};

std::string linha_aleatoria(std::mt19937 &sorte, const std::vector<std::string> &textos)
{
	const auto escolhe = [&](std::size_t n) { return static_cast<std::size_t>(sorte() % n); };
	const std::string_view especiais[] = {"0", "0\r", " 0", "00", "", ";;;", "1;a;2"};
	if (escolhe(12) == 0)
		return std::string(especiais[escolhe(std::size(especiais))]);
	std::vector<std::string> campos = {std::string(escolhe(3) == 0 ? 60 : 1, '7'), "d",
	                                   std::string(ganhadores_ou_premios[escolhe(std::size(ganhadores_ou_premios))]),
	                                   textos[escolhe(textos.size())],
	                                   escolhe(4) == 0 ? textos[escolhe(textos.size())] : textos[escolhe(4)],
	                                   std::string(ganhadores_ou_premios[escolhe(std::size(ganhadores_ou_premios))])};
	const std::size_t extras = escolhe(4) == 0 ? 6 + escolhe(10) : escolhe(3);
	for (std::size_t i = 0; i < extras; ++i)
		campos.push_back("e" + std::to_string(i));
	std::string linha = escolhe(4) == 0 ? ";" : "";
	for (const std::string &campo : campos)
		linha += campo + std::string(1 + escolhe(3) / 2, ';');
	linha.resize(linha.size() - 1 - escolhe(2));
	return linha;
}

// The program with every record added in a batch, however small its index.
void sempre_em_lotes(line_reader &in, output_writer &out)
{
	city_prize_ranking_em_lotes(in, out, 0);
}

// Random records over pairs that are easily confused, lines on either side
// of 64 bytes, prizes of every kind, near terminators, and input handed over
// in pieces of several sizes; each record added at once, or in a batch.
TEST(city_prize_ranking, agrees_with_a_plain_reading_of_random_records)
{
	std::mt19937 sorte(4021);
	const std::vector<std::string> textos = textos_parecidos();
	for (int rodada = 0; rodada < 3000; ++rodada) {
		std::string entrada;
		const int linhas = 1 + static_cast<int>(sorte() % 40);
		for (int i = 0; i < linhas; ++i)
			entrada += linha_aleatoria(sorte, textos) + "\n";
		if (sorte() % 3 == 0)
			entrada.pop_back();
		const std::size_t pedaco = std::size_t{sorte() % 3 == 0 ? 0 : 1 + sorte() % 100};
		const std::string esperada = saida_esperada(entrada);
		ASSERT_EQ(run_in_memory(city_prize_ranking_plain, entrada, pedaco), esperada)
			<< "round " << rodada << ", pieces of " << pedaco << ", the plain way";
		ASSERT_EQ(run_in_memory(city_prize_ranking_quick, entrada, pedaco), esperada)
			<< "round " << rodada << ", pieces of " << pedaco;
		ASSERT_EQ(run_in_memory(sempre_em_lotes, entrada, pedaco), esperada)
			<< "round " << rodada << ", pieces of " << pedaco << ", in batches";
	}
}

// Enough cities for the index to outgrow the size at which batches start,
// easily confused ones among them, with records of the same city both in
// one batch and far apart.
TEST(city_prize_ranking, agrees_with_a_plain_reading_in_batches)
{
	std::mt19937 sorte(1521);
	const std::vector<std::string> textos = textos_parecidos();
	std::string entrada;
	for (int i = 0; i < 60000; ++i) {
		const int cidade = i % 3 == 0 ? static_cast<int>(sorte() % 30000) : i / 2;
		entrada += std::to_string(i) + ";d;" + std::to_string(1 + sorte() % 3) + ";" +
		           textos[static_cast<std::size_t>(cidade) % textos.size()] + std::to_string(cidade) + ";" +
		           textos[sorte() % 4] + ";" + std::to_string(sorte() % 100000) + ".25\n";
	}
	entrada += "0\n";
	const std::string esperada = saida_esperada(entrada);
	EXPECT_EQ(run_in_memory(city_prize_ranking_plain, entrada), esperada);
	EXPECT_EQ(run_in_memory(city_prize_ranking_quick, entrada), esperada);
}

// Cities written to share the fast hash make the index take up the keyed
// one, whose key each run draws anew: under any key the output is the same,
// ties ranked by first appearance, records added at once or in batches across
// the change of hash.
TEST(city_prize_ranking, writes_the_same_bytes_under_any_key)
{
	const std::vector<std::string> nomes = nomes_colidentes(3000);
	std::string entrada;
	for (std::size_t i = 0; i < nomes.size(); ++i) {
		entrada += "1;a;1;" + nomes[i] + ";SP;100\n";
		if (i % 3 == 0)
			entrada += "2;b;1;Cidade " + std::to_string(i) + ";RJ;" + std::to_string(i % 97) + "\n";
	}
	entrada += "1;a;1;" + nomes[0] + ";SP;-1\n0\n";
	const std::string esperada = saida_esperada(entrada);
	ASSERT_EQ(esperada.substr(entrada.size()), nomes[1] + " SP 100\n" + nomes[2] + " SP 100\n" + nomes[3] + " SP 100\n");
	for (const sip_key chave : {sip_key{1, 2}, sip_key{0x9e3779b97f4a7c15, 0x243f6a8885a308d3}}) {
		set_run_key(chave);
		EXPECT_EQ(run_in_memory(city_prize_ranking_plain, entrada), esperada) << chave.k0 << ", the plain way";
		EXPECT_EQ(run_in_memory(city_prize_ranking_quick, entrada), esperada) << chave.k0;
		EXPECT_EQ(run_in_memory(sempre_em_lotes, entrada), esperada) << chave.k0 << ", in batches";
	}
}

} // namespace
