#include "recipe_totals.h"

#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "strpos.h"

#include <cstdint>
#include <string_view>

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
		milho = linha.substr(0, static_cast<std::size_t>(espaco));
		coco = linha.substr(static_cast<std::size_t>(espaco) + 1);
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

void exibe_relatorio(const pedidos &p, output_writer &out)
{
	for (int linha = 0; linha < linhas; ++linha) {
		const std::int64_t valor = med[linha].empty() ? total(p, linha) : total(p, linha) / 1000;
		write_text(out, ing[linha]);
		write_char(out, ' ');
		write_integer(out, valor);
		write_text(out, med[linha]);
		write_char(out, '\n');
	}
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
