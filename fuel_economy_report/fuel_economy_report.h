#pragma once

#include <cstddef>
#include <string_view>

struct line_reader;
struct output_writer;

// Reads blocks of car records and, after each block, writes the identifiers
// of the cars whose distance per unit of fuel lies below the block's average.
void fuel_economy_report(line_reader &in, output_writer &out);

// The same report, every line through read_line and consumo_plain.
void fuel_economy_report_plain(line_reader &in, output_writer &out);

// The same report, the whole lines of each 64 bytes read from their masks.
void fuel_economy_report_quick(line_reader &in, output_writer &out);

inline constexpr std::size_t tamanho_identificador = 7;
inline constexpr std::size_t inicio_valores = 8;

// A car line's distance per unit of fuel: the figures cut as by strpos and
// converted by atof_view, each rounded to float.
float consumo_plain(std::string_view linha);

// The same figure from the masks of the 64 bytes from the line's start
// (line_padding bytes readable behind it), or false for a line the quick
// way leaves to the plain one: 64 bytes or more, a byte that is no blank,
// sign, digit or point after the separator, a second point, more than 16
// digits or a mantissa past 2^53 in a figure read.
bool consumo_quick(std::string_view linha, float &consumo);

// km / lt in float, with IEEE 754's quotients for a fuel of 0.
float divide(float km, float lt);
