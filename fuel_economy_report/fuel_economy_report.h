#pragma once

#include <cstddef>
#include <string_view>

struct line_reader;
struct output_writer;

// Reads blocks of car records and, after each block, writes the identifiers
// of the cars whose distance per unit of fuel lies below the block's average.
void fuel_economy_report(line_reader &in, output_writer &out);

// The same report: every line through read_line and consumo_plain, and
// the whole lines of 64 bytes at a time from their masks. The plain way is
// never inlined, so that a built program shows which way it holds; the quick
// way is, since out of line it takes 6% more instructions a car, and its
// walk's lambdas carry its name.
[[gnu::noinline]] void fuel_economy_report_plain(line_reader &in, output_writer &out);
void fuel_economy_report_quick(line_reader &in, output_writer &out);

inline constexpr std::size_t tamanho_identificador = 7;
inline constexpr std::size_t inicio_valores = 8;

// A car line's distance per unit of fuel: the figures cut as by strpos and
// converted by atof_view, each rounded to float.
float consumo_plain(std::string_view linha);

// The same figure from the masks of the 64 bytes from the line's start, or
// false for 64 bytes or more, a figures text of other bytes than blanks
// (space, tab, CR), signs, digits and points, or a figure only strtod reads.
bool consumo_quick(std::string_view linha, float &consumo);

// km / lt in float, with IEEE 754's quotients for a fuel of 0.
float divide(float km, float lt);
