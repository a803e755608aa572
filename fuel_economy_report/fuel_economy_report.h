#pragma once

#include <cstddef>
#include <string_view>

struct structure_masks;
struct line_reader;
struct output_writer;

// Reads blocks of car records and, after each block, writes the identifiers
// of the cars whose distance per unit of fuel lies below the block's average.
// The lines are taken straight from the reader's buffer, each car line's
// figure the quick way where it can be.
void fuel_economy_report(line_reader &in, output_writer &out);

// The same report, the plain way: every line through read_line, every
// figure through consumo_plain, each identifier kept and written as text.
void fuel_economy_report_plain(line_reader &in, output_writer &out);

inline constexpr std::size_t tamanho_identificador = 7;
inline constexpr std::size_t inicio_valores = 8;

// A car line's distance per unit of fuel: the figures cut as by strpos and
// converted by atof_view, each rounded to float.
float consumo_plain(std::string_view linha);

// The same figure from the space and point masks of the 64 bytes from the
// line's start (as scan_structure gives them; only the bits of the line are
// looked at) and the one decimal reader: true, with the figure, for every
// car line of honest figures under 64 bytes, CR or not; false for a longer
// line and for text that only strtod reads (an exponent, a hex number, inf,
// nan, more than 19 digits), which go the plain way. The line must have
// line_padding readable bytes behind it, as the reader's lines have.
// It tries first both figures of up to four digits by their table, the
// common lines, or, `curtas_primeiro` false, the figures of up to eight
// digits at once, which a file of mixed widths takes without a branch on
// each line's widths to guess. The figure is the same either way.
bool consumo_quick(std::string_view linha, const structure_masks &mascaras, float &consumo, bool curtas_primeiro);

// km / lt in float, with IEEE 754's quotients for a fuel of 0.
float divide(float km, float lt);
