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

// Reads blocks of orders and writes the report after each: the quick way
// where the quick ways are built, else the plain reading. The two ways are
// never inlined, so that a built program shows which it holds.
void recipe_totals(line_reader &in, output_writer &out);
// A line at a time, each order split at its first space, the report row by row.
[[gnu::noinline]] void recipe_totals_plain(line_reader &in, output_writer &out);
// The same, whole lines taken 64 bytes at a time, the report kept between blocks.
[[gnu::noinline]] void recipe_totals_quick(line_reader &in, output_writer &out);

// Adds one order line, split at its first space and read as by atoi.
void adiciona_pedido_plain(pedidos &p, std::string_view linha);
// The same for each order line of the window `janela` (`m` its masks) up to
// its last newline in `quebras`, while its bytes are digits, blanks, signs,
// points and a CR before the newline: the bytes of the lines taken.
std::size_t adiciona_pedido_quick(pedidos &p, const char *janela, const structure_masks &m, std::uint64_t quebras);

void exibe_relatorio_plain(const pedidos &p, output_writer &out);

// The report as last written, kept to be brought up to date in place.
struct relatorio {
	std::array<char, 320> texto;
	std::size_t tamanho = 0; // 0 until the first report
	std::array<std::uint16_t, linhas> fins{}; // where each row's number ends in `texto`
	// A row's number keeps its length and sign while its value less
	// `menores` stays within `faixas`, modulo 2^64; within `faixas_finais` of
	// `menores_finais`, all but its last sixteen digits: its magnitude less
	// `bases`, in the bytes `mascaras` of the eight that end it, `prefixos`
	// the others, and past eight digits in the bytes `mascaras_altas` of the
	// eight before, `prefixos_altos` the others.
	std::array<std::uint64_t, linhas> menores{}, faixas{}, menores_finais{}, faixas_finais{}, bases{}, mascaras{}, prefixos{};
	std::array<std::uint64_t, linhas> mascaras_altas{}, prefixos_altos{};
	// While the sums stay less than `folga` batches from `lotes_vistos`, every
	// number stays within those ranges and keeps all but its last eight
	// digits: its value less `bases_oito`.
	std::uint64_t folga = 0;
	std::array<std::uint64_t, linhas> bases_oito{};
	pedidos lotes_vistos;
};

// exibe_relatorio_plain's lines, from the report kept in `r`.
void exibe_relatorio_quick(relatorio &r, const pedidos &p, output_writer &out);
