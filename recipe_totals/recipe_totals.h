#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct line_reader;
struct output_writer;

// Reads blocks of orders and writes the ingredient report after each block.
void recipe_totals(line_reader &in, output_writer &out);

// The same, the plain way: every line through read_line, every order line
// split by adiciona_pedido, every report put together in full.
void recipe_totals_simples(line_reader &in, output_writer &out);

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

// Adds the order lines at the front of `bytes`, at most `q` of them, as long
// as each is one digit, a space, one digit and a newline; returns how many
// it added. Eight readable bytes must follow `bytes`, as they follow the
// reader's unread bytes.
std::size_t adiciona_pedidos_curtos(pedidos &p, std::string_view bytes, std::size_t q);

// The most orders that adiciona_bloco_curto takes in one block, the
// longest block it takes, and the readable bytes it needs behind `bytes`,
// as the reader's padding gives.
inline constexpr std::size_t pedidos_por_bloco_curto = 20;
inline constexpr std::size_t bloco_curto_maximo = 3 + 4 * pedidos_por_bloco_curto;
inline constexpr std::size_t folga_bloco_curto = 64;

// Adds the block at the front of `bytes` when it comes in the common shape:
// a count line of 1 to 20 (one or two digits, not beginning with 0) and as
// many order lines of one digit, a space and one digit, each with its
// newline. Returns the length of the block; 0, and nothing added, for any
// other bytes, the terminating line, a block that `bytes` do not hold whole,
// or bytes fewer than bloco_curto_maximo - folga_bloco_curto, since it
// reads bloco_curto_maximo bytes. folga_bloco_curto readable bytes must
// follow `bytes`.
std::size_t adiciona_bloco_curto(pedidos &p, std::string_view bytes);

// The report as last written, kept to be brought up to date in place.
struct relatorio {
	std::array<char, 320> texto;
	std::size_t tamanho = 0; // 0 until the first report
	std::array<std::uint16_t, 9> fins{}; // where each number ends in `texto`
	// A number keeps its length, and so its place, while its value less
	// `menores` stays below `faixas`: 10^(d-1) and 10^d - 10^(d-1) for d
	// digits, up to eight (a faixa of 0 for any other number).
	std::array<std::uint64_t, 9> menores{};
	std::array<std::uint64_t, 9> faixas{};
	std::array<std::uint64_t, 9> seus{}; // the number's own bytes of the eight that end it
};

// The words of eight_digit_word for four numbers below 10^8, made side by
// side.
void quatro_palavras_de_digitos(const std::uint32_t *numeros, std::uint64_t *palavras);

// The nine report lines for the totals in `p`, put together in full.
std::string relatorio_completo(const pedidos &p);

// The same lines, the report kept in `r` brought up to the totals in `p`;
// valid until `r` changes.
std::string_view atualiza_relatorio(relatorio &r, const pedidos &p);
