#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct line_reader;
struct output_writer;
struct structure_masks;

inline constexpr int linhas = 9;

inline constexpr std::string_view ing[linhas] = {"Milho verde", "Oleo vegetal", "Acucar", "Fuba", "Ovos", "Farinha de trigo",
                                                 "Coco ralado", "Fermento em po", "Leite de coco"};

// Per batch of the corn and of the coconut recipe: grams, millilitres or eggs.
inline constexpr std::uint64_t qr[linhas][2] = {{200, 0}, {200, 120}, {250, 360}, {200, 0}, {4, 4},
                                                {15, 240}, {15, 100}, {5, 10}, {0, 200}};

inline constexpr std::string_view med[linhas] = {"Kg", "L", "Kg", "Kg", "", "Kg", "Kg", "Kg", "L"};

// Every running total is a fixed combination of the corn and the coconut
// batches ordered so far: only those two sums are kept, modulo 2^64.
struct pedidos {
	std::uint64_t lotes_milho = 0, lotes_coco = 0;
};

// A row's running total, in whole kilograms or litres where it has a unit.
inline std::int64_t valor_exibido(const pedidos &p, int linha)
{
	const auto total = static_cast<std::int64_t>(qr[linha][0] * p.lotes_milho + qr[linha][1] * p.lotes_coco);
	return med[linha].empty() ? total : total / 1000;
}

// Reads blocks of orders and writes the report after each: common blocks
// summed whole, other order lines up to 64 bytes at a time.
void recipe_totals(line_reader &in, output_writer &out);

// The same, the plain way: a line at a time, the report row by row.
void recipe_totals_plain(line_reader &in, output_writer &out);

// Adds one order line, split at its first space and read as by atoi.
void adiciona_pedido_plain(pedidos &p, std::string_view linha);

// adiciona_pedido_plain for up to `restantes` whole lines (taken from it) of
// the `tamanho` bytes at `linhas`, line_padding after them, while each lies in
// the 64 that `m` describes and holds only digits, one space, a '-' before a
// figure, points and a CR before the newline: the bytes taken, 0 if none.
std::size_t adiciona_pedidos_quick(pedidos &p, const structure_masks &m, const char *linhas, std::size_t tamanho,
                                   int &restantes);

void exibe_relatorio_plain(const pedidos &p, output_writer &out);

// The report as last written, kept to be brought up to date in place.
struct relatorio {
	std::array<char, 320> texto;
	std::array<std::uint16_t, 9> fins{}; // where each number ends in `texto`, 0 until the first report
	// A number keeps its place while its value less `menores`, modulo 2^64,
	// stays within `faixas`; `seus`: its bytes in the word of its first digits.
	std::array<std::uint64_t, 9> menores{}, faixas{}, seus{};
};

// exibe_relatorio_plain's lines, from the report kept in `r`.
void exibe_relatorio_quick(relatorio &r, const pedidos &p, output_writer &out);
