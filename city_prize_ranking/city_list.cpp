// The operations on the city list, the one-pass top of the ranking and the
// report line of a city with its total.
#include "city_list.h"

#include "out_of_memory.h"
#include "output_writer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string_view>

namespace {

constexpr int capacidade_inicial = 4;

void write_truncated(output_writer &out, double value)
{
	if (std::isnan(value)) {
		write_text(out, "nan");
		return;
	}
	if (std::isinf(value)) {
		write_text(out, value > 0 ? "inf" : "-inf");
		return;
	}
	const double whole = std::trunc(value);
	constexpr double limit = 9223372036854775808.0; // 2^63
	if (whole >= -limit && whole < limit) {
		write_integer(out, static_cast<std::int64_t>(whole));
		return;
	}
	// Beyond 64 bits every double is a whole number; %.0f gives its exact
	// digits, at most 309 of them and a sign.
	char digits[320];
	const int length = std::snprintf(digits, sizeof digits, "%.0f", whole);
	write_text(out, std::string_view(digits, static_cast<std::size_t>(length)));
}

// Puts the record that `guarda` stores into the next slot, the slots
// doubled first when full.
template <typename Guarda>
void anexa(array_list &l, Guarda guarda)
{
	if (esta_cheio(l))
		dobra_capacidade(l);
	l.cidades[static_cast<std::size_t>(l.qtde)] = &guarda();
	++l.qtde;
}

bool vem_antes(const cidade *c1, const cidade *c2)
{
	return compara(c1, c2) < 0;
}

} // namespace

array_list obtem_array_list()
{
	array_list l;
	l.cap = capacidade_inicial;
	l.cidades.resize(static_cast<std::size_t>(l.cap));
	l.indice = novo_indice();
	return l;
}

bool esta_cheio(const array_list &l)
{
	return l.qtde >= l.cap;
}

void dobra_capacidade(array_list &l)
{
	// The largest doubling an int holds is 2^30 slots.
	if (l.cap > INT_MAX / 2)
		out_of_memory();
	l.cidades.resize(static_cast<std::size_t>(l.cap) * 2);
	l.cap *= 2;
}

void add(array_list &l, std::string_view nome_cidade, std::string_view estado, double valor)
{
	const par_copiado copia = copia_par(l.indice, nome_cidade, estado);
	anexa(l, [&]() -> cidade & { return guarda(l.indice, copia.chave, valor); });
}

void encontra_e_atualiza_ou_adiciona(array_list &l, std::string_view nome_cidade,
                                     std::string_view estado, double valor)
{
	encontra_e_atualiza_ou_adiciona(l, copia_par(l.indice, nome_cidade, estado).chave, valor);
}

[[gnu::noinline]] void adiciona_novo(array_list &l, const chave_par &chave, double valor, busca resultado)
{
	anexa(l, [&]() -> cidade & { return guarda_no_livre(l.indice, chave, valor, resultado); });
}

int compara(const cidade *c1, const cidade *c2)
{
	const double a = c1->valor;
	const double b = c2->valor;
	if (std::isnan(a) || std::isnan(b))
		return std::isnan(a) - std::isnan(b);
	if (a < b)
		return 1;
	if (a > b)
		return -1;
	return 0;
}

void ordena(array_list &l)
{
	std::stable_sort(l.cidades.begin(), l.cidades.begin() + l.qtde, vem_antes);
}

void ordena_primeiros(array_list &l, int qtde)
{
	const auto fim = l.cidades.begin() + l.qtde;
	const std::size_t quantos = static_cast<std::size_t>(std::clamp(qtde, 0, l.qtde));
	// The best `quantos` so far, best first; a later record displaces an
	// earlier one only when it goes strictly before it, as in a stable sort.
	std::vector<cidade *> melhores;
	melhores.reserve(quantos + 1);
	// Past the last record taken among the best, every slot stays where it is.
	auto depois_do_ultimo = l.cidades.begin();
	for (auto vaga = l.cidades.begin(); vaga != fim && quantos > 0; ++vaga) {
		// Most records, once `quantos` are held, go after the last of them.
		if (melhores.size() == quantos && !vem_antes(*vaga, melhores.back()))
			continue;
		auto lugar = std::upper_bound(melhores.begin(), melhores.end(), *vaga, vem_antes);
		melhores.insert(lugar, *vaga);
		if (melhores.size() > quantos)
			melhores.pop_back();
		depois_do_ultimo = vaga + 1;
	}
	// The others move back behind the best, keeping their order, in place:
	// a partition that keeps order would take a buffer as large as the list.
	auto destino = depois_do_ultimo;
	for (auto vaga = depois_do_ultimo; vaga != l.cidades.begin();) {
		--vaga;
		if (std::find(melhores.begin(), melhores.end(), *vaga) == melhores.end())
			*--destino = *vaga;
	}
	std::copy(melhores.begin(), melhores.end(), l.cidades.begin());
}

void exibe_cidade(const cidade &c, output_writer &out)
{
	write_text(out, nome_de(c));
	write_char(out, ' ');
	write_text(out, estado_de(c));
	write_char(out, ' ');
	write_truncated(out, c.valor);
	write_char(out, '\n');
}

void exibe_array_list(const array_list &l, int qtde, output_writer &out)
{
	for (int i = 0; i < l.qtde && i < qtde; ++i)
		exibe_cidade(*l.cidades[static_cast<std::size_t>(i)], out);
}
