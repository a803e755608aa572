#include "city_index.h"
#include "city_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

struct par {
	std::string nome;
	std::string estado;
};

// The first two pairs of numbered names or states whose hashes agree in the
// 32 bits that an index position keeps. All have the same lengths, so only
// the comparison of their bytes tells them apart.
struct par_colidente {
	par a;
	par b;
	bool achado = false;
};

par_colidente primeira_colisao(const char *formato_nome, const char *formato_estado)
{
	std::unordered_map<std::uint32_t, par> vistos;
	for (int i = 0; i < 1000000; ++i) {
		char nome[64];
		char estado[64];
		std::snprintf(nome, sizeof nome, formato_nome, i);
		std::snprintf(estado, sizeof estado, formato_estado, i);
		const std::uint32_t marca = copia_par(nome, estado).chave.marca;
		if (const auto visto = vistos.find(marca); visto != vistos.end())
			return {visto->second, {nome, estado}, true};
		vistos.emplace(marca, par{nome, estado});
	}
	return {};
}

// Names that differ in their first sixteen bytes or only after them, and
// states that differ.
TEST(indice_cidades, tells_apart_pairs_whose_hashes_agree)
{
	const char *const formatos[][2] = {
		{"Cidade de numero %07d", "SP"}, {"%07d Vila do Norte", "RJ"}, {"Lagoa", "E%07d"},
	};
	for (const auto &formato : formatos) {
		const par_colidente c = primeira_colisao(formato[0], formato[1]);
		ASSERT_TRUE(c.achado) << formato[0] << ", " << formato[1];
		array_list l = obtem_array_list();
		encontra_e_atualiza_ou_adiciona(l, c.a.nome, c.a.estado, 1);
		encontra_e_atualiza_ou_adiciona(l, c.b.nome, c.b.estado, 2);
		encontra_e_atualiza_ou_adiciona(l, c.a.nome, c.a.estado, 10);
		encontra_e_atualiza_ou_adiciona(l, c.b.nome, c.b.estado, 20);
		ASSERT_EQ(l.qtde, 2) << c.a.nome << " " << c.a.estado << " and " << c.b.nome << " " << c.b.estado;
		EXPECT_EQ(l.cidades[0]->valor, 11);
		EXPECT_EQ(l.cidades[1]->valor, 22);
	}
}

} // namespace
