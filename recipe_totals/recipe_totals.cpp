/*
 * Adds each block's orders to running batch counts and reports after every block; the counts carry
 * over from one block to the next.
 */
#include "recipe_totals.h"

#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "quick_ways.h"
#include "strpos.h"

constexpr char csplit[] = " ";

void adiciona_pedido_plain(pedidos &p, std::string_view linha)
{
	const std::ptrdiff_t espaco = strpos(linha, csplit);
	const std::size_t corte = espaco < 0 ? linha.size() : static_cast<std::size_t>(espaco);
	// A negative count wraps in the cast and so subtracts, modulo 2^64.
	p.lotes_milho += static_cast<std::uint64_t>(atoi_view(linha.substr(0, corte)));
	// A line without a space orders corn only; " 3" has an empty corn part and orders 3 of
	// coconut.
	p.lotes_coco += static_cast<std::uint64_t>(espaco < 0 ? 0 : atoi_view(linha.substr(corte + 1)));
}

void exibe_relatorio_plain(const pedidos &p, output_writer &out)
{
	for (int linha = 0; linha < linhas; ++linha) {
		write_text(out, ing[linha]);
		write_char(out, ' ');
		write_integer(out, valor_exibido(p, linha));
		write_text(out, med[linha]);
		write_char(out, '\n');
	}
}

void recipe_totals_plain(line_reader &in, output_writer &out)
{
	pedidos p;
	std::string_view linha;
	while (read_line(in, linha, newline::drop) && !linha.starts_with('0')) {
		const int q = atoi_view(linha);
		for (int i = 0; i < q && read_line(in, linha, newline::drop); ++i)
			adiciona_pedido_plain(p, linha);
		// A read error drops the block's report, while input that merely ends early still gets
		// one.
		if (in.error != 0)
			return;
		exibe_relatorio_plain(p, out);
	}
}

void recipe_totals(line_reader &in, output_writer &out)
{
	if (quick_ways)
		return recipe_totals_quick(in, out);
	return recipe_totals_plain(in, out);
}
