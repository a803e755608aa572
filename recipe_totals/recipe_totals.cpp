#include "recipe_totals.h"

#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "strpos.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

constexpr int linhas = 9;

constexpr std::string_view ing[linhas] = {
	"Milho verde", "Oleo vegetal", "Acucar", "Fuba", "Ovos",
	"Farinha de trigo", "Coco ralado", "Fermento em po", "Leite de coco",
};

// Per batch of the corn recipe and of the coconut recipe: grams, millilitres
// or eggs.
constexpr std::int64_t qr[linhas][2] = {
	{200, 0}, {200, 120}, {250, 360}, {200, 0}, {4, 4},
	{15, 240}, {15, 100}, {5, 10}, {0, 200},
};

constexpr std::string_view med[linhas] = {"Kg", "L", "Kg", "Kg", "", "Kg", "Kg", "Kg", "L"};

constexpr char csplit[] = " ";

// Every running total is a fixed combination of all corn batches and all
// coconut batches ordered so far, so only those two sums are kept. They are
// added modulo 2^64, which keeps every total exact while it fits 64 bits.
struct pedidos {
	std::uint64_t lotes_milho = 0;
	std::uint64_t lotes_coco = 0;
};

void adiciona_pedido(pedidos &p, std::string_view linha)
{
	const std::ptrdiff_t espaco = strpos(linha, csplit);
	std::string_view milho = linha;
	std::string_view coco;
	if (espaco >= 0) {
		const std::size_t corte = static_cast<std::size_t>(espaco);
		milho = std::string_view(linha.data(), corte);
		coco = std::string_view(linha.data() + corte + 1, linha.size() - corte - 1);
	}
	p.lotes_milho += static_cast<std::uint64_t>(std::int64_t{atoi_view(milho)});
	p.lotes_coco += static_cast<std::uint64_t>(std::int64_t{atoi_view(coco)});
}

std::int64_t total(const pedidos &p, int linha)
{
	const std::uint64_t soma = static_cast<std::uint64_t>(qr[linha][0]) * p.lotes_milho +
	                           static_cast<std::uint64_t>(qr[linha][1]) * p.lotes_coco;
	return static_cast<std::int64_t>(soma);
}

// The text between two values of the report, built at compile time: the unit
// of the row before and its newline, then the name of the row and its space.
// Before the first row it is only the name; after the last, only the unit.
struct texto_fixo {
	char letras[24];
	std::size_t tamanho;
};

constexpr texto_fixo antes_do_valor(int linha)
{
	texto_fixo texto{};
	const auto junta = [&texto](std::string_view pedaco, char depois) {
		pedaco.copy(texto.letras + texto.tamanho, pedaco.size());
		texto.tamanho += pedaco.size();
		texto.letras[texto.tamanho++] = depois;
	};
	if (linha > 0)
		junta(med[linha - 1], '\n');
	if (linha < linhas)
		junta(ing[linha], ' ');
	return texto;
}

// The report is put together in local memory and written at once, so that
// its nine numbers are worked out side by side rather than one after the
// other through the writer.
constexpr std::size_t tamanho_relatorio = [] {
	std::size_t tamanho = linhas * integer_characters;
	for (int linha = 0; linha <= linhas; ++linha)
		tamanho += antes_do_valor(linha).tamanho;
	return tamanho;
}();

// One function per row makes the length of each text a constant, so that its
// copy needs no call.
template <int linha>
char *poe_texto(char *para)
{
	static constexpr texto_fixo texto = antes_do_valor(linha);
	std::memcpy(para, texto.letras, texto.tamanho);
	return para + texto.tamanho;
}

template <int linha>
char *poe_linha(const pedidos &p, char *para)
{
	para = poe_texto<linha>(para);
	return format_integer(para, med[linha].empty() ? total(p, linha) : total(p, linha) / 1000);
}

template <int... linha>
char *poe_linhas(const pedidos &p, char *para, std::integer_sequence<int, linha...>)
{
	((para = poe_linha<linha>(p, para)), ...);
	return poe_texto<linhas>(para);
}

void exibe_relatorio(const pedidos &p, output_writer &out)
{
	std::array<char, tamanho_relatorio> relatorio;
	const char *fim = poe_linhas(p, relatorio.data(), std::make_integer_sequence<int, linhas>());
	write_text(out, std::string_view(relatorio.data(), static_cast<std::size_t>(fim - relatorio.data())));
}

} // namespace

void recipe_totals(line_reader &in, output_writer &out)
{
	pedidos p;
	std::string_view linha;
	while (read_line(in, linha, newline::drop) && !linha.starts_with('0')) {
		const int q = atoi_view(linha);
		for (int i = 0; i < q && read_line(in, linha, newline::drop); ++i)
			adiciona_pedido(p, linha);
		if (in.error != 0)
			return;
		exibe_relatorio(p, out);
	}
}
