#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct line_reader;
struct output_writer;

// Reads blocks of car records and, after each block, writes the identifiers
// of the cars whose distance per unit of fuel lies below the block's average.
void fuel_economy_report(line_reader &in, output_writer &out);

// A car line's distance per unit of fuel, the plain way: the figures cut as
// by strpos and converted by atof_view.
float consumo_simples(std::string_view linha);

// The same figure for the car lines that come nearly always: figures of at
// most 16 bytes, two short decimals and one space between them, such as
// 300 20 or 150.5 10.25. True, with the figure in `consumo`; false for any
// other line, which takes the plain way. The line must have line_padding
// readable bytes behind it, as the reader's lines have.
bool consumo_rapido(std::string_view linha, float &consumo);

// The car line at the front of `bytes` whose newline lies within them, when
// it is of the shape that comes nearly always: seven bytes of identifier,
// one byte of separator and two figures of one to eight bytes, such as 300
// or 150.5, digits with at most one point after the first, one space
// between them, the line no longer than 24 bytes before its newline. Its
// length with the newline, and its figure in `consumo`; 0 for any other
// line, which is left to read_line. Thirty-two readable bytes must follow
// bytes.data(), as they follow the reader's unread bytes.
std::size_t carro_rapido(std::string_view bytes, float &consumo);

// The bytes of the reader's buffer whose line ends are found at once.
inline constexpr std::size_t bytes_por_trecho = 256;

// Room for the offsets of as many newlines as a stretch can hold, and for
// the eight written past the last one.
using quebras_do_trecho = std::array<std::uint16_t, bytes_por_trecho + 8>;

// The offsets of the newlines among the first bytes_por_trecho bytes of
// `trecho` (or all of them, when fewer), in order, in `fins`; returns how
// many. They are looked at 64 at a time, so the 63 bytes behind them must
// be readable too, as the line_padding behind the reader's unread bytes is.
std::size_t acha_quebras(std::string_view trecho, quebras_do_trecho &fins);

// The whole report, the plain way: every line through read_line, each
// figure through consumo_simples, each identifier written as text.
void fuel_economy_report_simples(line_reader &in, output_writer &out);
