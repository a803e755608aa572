#include "recipe_totals.h"

#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "strpos.h"

#include <array>
#include <cstdint>
#include <cstring>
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

} // namespace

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

bool adiciona_pedido_curto(pedidos &p, std::string_view linha)
{
	if (linha.size() != 3 || linha[1] != ' ')
		return false;
	const unsigned milho = static_cast<unsigned char>(linha[0]) - unsigned{'0'};
	const unsigned coco = static_cast<unsigned char>(linha[2]) - unsigned{'0'};
	if (milho > 9 || coco > 9)
		return false;
	p.lotes_milho += milho;
	p.lotes_coco += coco;
	return true;
}

namespace {

std::int64_t total(const pedidos &p, int linha)
{
	const std::uint64_t soma = static_cast<std::uint64_t>(qr[linha][0]) * p.lotes_milho +
	                           static_cast<std::uint64_t>(qr[linha][1]) * p.lotes_coco;
	return static_cast<std::int64_t>(soma);
}

// The report is put together in local memory and written at once, so that
// its nine numbers are worked out side by side rather than one after the
// other through the writer.
constexpr std::size_t tamanho_relatorio = [] {
	std::size_t tamanho = 0;
	for (int linha = 0; linha < linhas; ++linha)
		tamanho += ing[linha].size() + 1 + integer_characters + med[linha].size() + 1;
	return tamanho;
}();

char *poe_texto(char *para, std::string_view texto)
{
	std::memcpy(para, texto.data(), texto.size());
	return para + texto.size();
}

std::int64_t valor_exibido(const pedidos &p, int linha)
{
	return med[linha].empty() ? total(p, linha) : total(p, linha) / 1000;
}

void exibe_relatorio(const pedidos &p, output_writer &out)
{
	std::array<char, tamanho_relatorio> relatorio;
	char *fim = relatorio.data();
	// Unrolled, each copy has a constant length and needs no call: a loop
	// that calls memcpy for every text takes a third longer.
#pragma GCC unroll 9
	for (int linha = 0; linha < linhas; ++linha) {
		fim = poe_texto(fim, ing[linha]);
		*fim++ = ' ';
		fim = format_integer(fim, valor_exibido(p, linha));
		fim = poe_texto(fim, med[linha]);
		*fim++ = '\n';
	}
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
			if (!adiciona_pedido_curto(p, linha))
				adiciona_pedido(p, linha);
		if (in.error != 0)
			return;
		exibe_relatorio(p, out);
	}
}
