#include "city_list.h"

#include "output_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

using nomes = std::vector<std::string>;

nomes nomes_na_ordem(const array_list &l)
{
	nomes na_ordem;
	for (int i = 0; i < l.qtde; ++i)
		na_ordem.emplace_back(nome_de(*l.cidades[static_cast<std::size_t>(i)]));
	return na_ordem;
}

const cidade &cidade_em(const array_list &l, int i)
{
	return *l.cidades[static_cast<std::size_t>(i)];
}

std::string linhas(const array_list &l, int qtde)
{
	std::string saida;
	output_writer out = memory_writer(saida);
	exibe_array_list(l, qtde, out);
	flush_output(out);
	return saida;
}

TEST(array_list, starts_empty_with_four_slots)
{
	array_list l = obtem_array_list();
	EXPECT_EQ(l.qtde, 0);
	EXPECT_EQ(l.cap, 4);
	EXPECT_FALSE(esta_cheio(l));
	// Sorting no records must leave the list usable, and asking for three lines of it must write
	// none.
	ordena(l);
	EXPECT_EQ(l.qtde, 0);
	EXPECT_EQ(linhas(l, 3), "");
}

TEST(array_list, doubles_on_the_append_that_finds_it_full_and_keeps_the_records)
{
	array_list l = obtem_array_list();
	const int cap_apos[] = {4, 4, 4, 4, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32};
	for (int i = 0; i < 17; ++i) {
		add(l, "c" + std::to_string(i), "E" + std::to_string(i % 3), i * 1.5);
		EXPECT_EQ(l.qtde, i + 1);
		EXPECT_EQ(l.cap, cap_apos[i]) << "after record " << i + 1;
	}
	for (int i = 0; i < 17; ++i) {
		EXPECT_EQ(nome_de(cidade_em(l, i)), "c" + std::to_string(i));
		EXPECT_EQ(estado_de(cidade_em(l, i)), "E" + std::to_string(i % 3));
		EXPECT_EQ(cidade_em(l, i).valor, i * 1.5);
	}
}

TEST(encontra_e_atualiza_ou_adiciona, adds_to_the_record_of_the_same_name_and_state_only)
{
	array_list l = obtem_array_list();
	encontra_e_atualiza_ou_adiciona(l, "Porto", "RJ", 40);
	encontra_e_atualiza_ou_adiciona(l, "Porto", "RJ", 2.5);
	EXPECT_EQ(l.qtde, 1);
	EXPECT_EQ(cidade_em(l, 0).valor, 42.5);

	encontra_e_atualiza_ou_adiciona(l, "Porto", "SP", 1);
	encontra_e_atualiza_ou_adiciona(l, "porto", "RJ", 2);
	encontra_e_atualiza_ou_adiciona(l, "Porto ", "RJ", 3);
	encontra_e_atualiza_ou_adiciona(l, "Porto", "rj", 4);
	encontra_e_atualiza_ou_adiciona(l, "Port", "oRJ", 5);
	encontra_e_atualiza_ou_adiciona(l, "São", "SP", 0);
	encontra_e_atualiza_ou_adiciona(l, "Sao", "SP", -1);
	EXPECT_EQ(nomes_na_ordem(l), (nomes{"Porto", "Porto", "porto", "Porto ", "Porto", "Port", "São", "Sao"}));
	EXPECT_EQ(cidade_em(l, 0).valor, 42.5);
	EXPECT_EQ(cidade_em(l, 7).valor, -1);
}

// A city name holds no ';' when it comes from a record, but the list still
// tells these pairs apart.
TEST(encontra_e_atualiza_ou_adiciona, tells_pairs_apart_however_their_text_is_cut)
{
	array_list l = obtem_array_list();
	encontra_e_atualiza_ou_adiciona(l, "a;b", "c", 1);
	encontra_e_atualiza_ou_adiciona(l, "a", "b;c", 2);
	encontra_e_atualiza_ou_adiciona(l, "", "ab", 3);
	encontra_e_atualiza_ou_adiciona(l, "ab", "", 4);
	encontra_e_atualiza_ou_adiciona(l, "", "", 5);
	encontra_e_atualiza_ou_adiciona(l, "ab", "", 40);
	ASSERT_EQ(l.qtde, 5);
	EXPECT_EQ(cidade_em(l, 3).valor, 44);
	EXPECT_EQ(cidade_em(l, 4).valor, 5);
}

TEST(encontra_e_atualiza_ou_adiciona, keeps_totals_and_append_order_over_many_cities)
{
	array_list l = obtem_array_list();
	constexpr int cidades = 5000;
	for (int vez = 1; vez <= 3; ++vez)
		for (int i = 0; i < cidades; ++i)
			encontra_e_atualiza_ou_adiciona(l, "Cidade " + std::to_string(i), i % 2 ? "SP" : "RJ", vez * i);
	ASSERT_EQ(l.qtde, cidades);
	for (int i = 0; i < cidades; ++i) {
		ASSERT_EQ(nome_de(cidade_em(l, i)), "Cidade " + std::to_string(i));
		ASSERT_EQ(cidade_em(l, i).valor, 6.0 * i) << i;
	}
}

// A pair appended twice by add: the search finds the first, as a scan would.
TEST(encontra_e_atualiza_ou_adiciona, adds_to_the_first_of_two_records_of_a_pair)
{
	array_list l = obtem_array_list();
	add(l, "Lagoa", "BA", 1);
	add(l, "Lagoa", "BA", 2);
	encontra_e_atualiza_ou_adiciona(l, "Lagoa", "BA", 10);
	EXPECT_EQ(cidade_em(l, 0).valor, 11);
	EXPECT_EQ(cidade_em(l, 1).valor, 2);
}

TEST(encontra_e_atualiza_ou_adiciona, keeps_names_of_any_length_whole)
{
	array_list l = obtem_array_list();
	const std::string nome(100000, 'n');
	const std::string estado = std::string(600, 'e') + "X";
	encontra_e_atualiza_ou_adiciona(l, nome, estado, 1);
	encontra_e_atualiza_ou_adiciona(l, nome, estado, 1);
	encontra_e_atualiza_ou_adiciona(l, nome, std::string(601, 'e'), 1);
	ASSERT_EQ(l.qtde, 2);
	EXPECT_EQ(nome_de(cidade_em(l, 0)), nome);
	EXPECT_EQ(estado_de(cidade_em(l, 0)), estado);
	EXPECT_EQ(cidade_em(l, 0).valor, 2);
}

TEST(compara, puts_higher_totals_first_and_not_a_number_last)
{
	struct caso {
		double valor_c1, valor_c2;
		int esperado;
	};
	const caso casos[] = {
		{1, 2, 1}, {2, 1, -1}, {2, 2, 0}, {0.0, -0.0, 0}, {-inf, -1e308, 1}, {inf, inf, 0},
		{nan, 1, 1}, {1, nan, -1}, {nan, -inf, 1}, {-inf, nan, -1}, {nan, nan, 0}, {-nan, nan, 0},
	};
	for (const caso &teste : casos) {
		const cidade c1{teste.valor_c1};
		const cidade c2{teste.valor_c2};
		EXPECT_EQ(compara(&c1, &c2), teste.esperado) << teste.valor_c1 << " against " << teste.valor_c2;
	}
}

// Names the records "a", "b", "c" and so on in order of append, so that a name tells where its
// record began even when totals are equal. The names stay letters for up to 26 values.
array_list lista(const std::vector<double> &valores)
{
	array_list l = obtem_array_list();
	for (std::size_t i = 0; i < valores.size(); ++i)
		add(l, std::string(1, static_cast<char>('a' + i)), "X", valores[i]);
	return l;
}

TEST(ordena, sorts_from_the_highest_total_down)
{
	array_list l = lista({10, 30, 20});
	ordena(l);
	EXPECT_EQ(nomes_na_ordem(l), (nomes{"b", "c", "a"}));
}

TEST(ordena, keeps_append_order_among_equal_totals_and_puts_nan_last)
{
	array_list l = lista({5, nan, 7, -inf, 5, -0.0, 7, nan, 0.0, inf});
	ordena(l);
	EXPECT_EQ(nomes_na_ordem(l), (nomes{"j", "c", "g", "a", "e", "f", "i", "d", "b", "h"}));
}

TEST(ordena_primeiros, gives_the_first_records_that_ordena_gives)
{
	const std::vector<std::vector<double>> listas = {
		{}, {1}, {2, 1}, {10, 30, 20}, {5, 9, 5, 9, 5}, {nan, 1, nan, -1}, {1, 2, 3, 4, 5, 6, 7},
		{7, 6, 5, 4, 3, 2, 1}, {3, 3, 3, 3}, {nan, nan, nan, 2}, {-inf, 4, inf, 4, 0.5},
	};
	for (const std::vector<double> &valores : listas) {
		array_list esperado = lista(valores);
		ordena(esperado);
		for (int quantos : {0, 1, 3, 10}) {
			array_list l = lista(valores);
			ordena_primeiros(l, quantos);
			const auto primeiros = static_cast<std::ptrdiff_t>(
				std::min<std::size_t>(static_cast<std::size_t>(quantos), valores.size()));
			const nomes obtidos = nomes_na_ordem(l);
			const nomes todos = nomes_na_ordem(esperado);
			EXPECT_EQ(nomes(obtidos.begin(), obtidos.begin() + primeiros),
			          nomes(todos.begin(), todos.begin() + primeiros))
				<< valores.size() << " records, first " << quantos;
			// The others follow in the order they had.
			nomes resto;
			for (const std::string &nome : nomes_na_ordem(lista(valores)))
				if (std::find(todos.begin(), todos.begin() + primeiros, nome) == todos.begin() + primeiros)
					resto.push_back(nome);
			EXPECT_EQ(nomes(obtidos.begin() + primeiros, obtidos.end()), resto)
				<< valores.size() << " records, first " << quantos;
			EXPECT_EQ(l.qtde, static_cast<int>(valores.size()));
		}
	}
}

TEST(exibe_cidade, writes_name_state_and_the_total_truncated_toward_zero)
{
	struct caso {
		double valor;
		std::string_view total;
	};
	const caso casos[] = {
		{123.99, "123"}, {211.0, "211"}, {99.9, "99"}, {-2.9, "-2"}, {-0.5, "0"}, {-0.0, "0"},
		{0.0, "0"}, {2147483647.9, "2147483647"}, {2147483648.0, "2147483648"},
		{-2147483649.5, "-2147483649"}, {3e9, "3000000000"}, {-3e9, "-3000000000"},
		{9223372036854775808.0, "9223372036854775808"},
		{-9223372036854775808.0, "-9223372036854775808"}, {1e19, "10000000000000000000"},
		{-1e19, "-10000000000000000000"},
		{1e300, "1000000000000000052504760255204420248704468581108159154915854115511802457988908195"
		        "7863713750804478640437044438328838781769425232353604305756447921847867069828483872"
		        "0092657580373783023379478809005936895323497079994508111903896764088007465274278014"
		        "2494579258788820056842838115669472196386865459400540160"},
		{inf, "inf"}, {-inf, "-inf"}, {nan, "nan"}, {-nan, "nan"},
	};
	for (const caso &teste : casos) {
		array_list l = obtem_array_list();
		add(l, "Vila Nova", "SP", teste.valor);
		std::string saida;
		output_writer out = memory_writer(saida);
		exibe_cidade(cidade_em(l, 0), out);
		flush_output(out);
		EXPECT_EQ(saida, "Vila Nova SP " + std::string(teste.total) + "\n") << teste.valor;
	}
}

TEST(exibe_array_list, writes_the_first_records_up_to_the_count)
{
	array_list dois = lista({1, 2});
	// Three are asked for and two exist, so the output ends with the list.
	EXPECT_EQ(linhas(dois, 3), "a X 1\nb X 2\n");
	array_list cinco = lista({1, 2, 3, 4, 5});
	EXPECT_EQ(linhas(cinco, 3), "a X 1\nb X 2\nc X 3\n");
	EXPECT_EQ(linhas(cinco, 0), "");
	// A negative count writes nothing, as zero does.
	EXPECT_EQ(linhas(cinco, -1), "");
}

} // namespace
