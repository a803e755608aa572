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

// Which way consumo_quick tries first: both figures of up to four digits by
// their table, the common lines, or, for a file of mixed widths, every line
// by the figures of up to eight digits at once, without a branch on each
// line's widths to guess. It counts the lines of other figures than two of
// up to four digits in `longas`. The figure is the same either way.
struct caminho_das_figuras {
	bool curtas_primeiro = true;
	unsigned longas = 0;
};

// The same figure from the space and point masks of the 64 bytes from the
// line's start (as scan_structure gives them; only the bits of the line are
// looked at) and the one decimal reader, the way `caminho` says: true, with
// the figure, for every car line of honest figures, CR or not; false for a
// line of 64 bytes or more, figures text with a letter (an exponent, a hex
// number, a word) or a figure of more than 19 digits, told before the
// decimal reader looks, and other text that only strtod reads, which go the
// plain way. The line must have line_padding readable bytes behind it, as
// the reader's lines have.
bool consumo_quick(std::string_view linha, const structure_masks &mascaras, float &consumo,
                   caminho_das_figuras &caminho);

// km / lt in float, with IEEE 754's quotients for a fuel of 0.
float divide(float km, float lt);
