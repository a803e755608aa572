#pragma once

#include <cstdint>
#include <string_view>

struct line_reader;
struct output_writer;

// Reads blocks of orders and writes the ingredient report after each block.
void recipe_totals(line_reader &in, output_writer &out);

// Every running total is a fixed combination of all corn batches and all
// coconut batches ordered so far, so only those two sums are kept. They are
// added modulo 2^64, which keeps every total exact while it fits 64 bits.
struct pedidos {
	std::uint64_t lotes_milho = 0;
	std::uint64_t lotes_coco = 0;
};

// Adds one order line, split at its first space and read as by atoi.
void adiciona_pedido(pedidos &p, std::string_view linha);

// The same for the order lines that come nearly always, one digit, a space
// and one digit, such as 3 2: true once added; false, and nothing added,
// for any other line.
bool adiciona_pedido_curto(pedidos &p, std::string_view linha);
