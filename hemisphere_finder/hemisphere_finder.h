#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct line_reader;
struct output_writer;
struct structure_masks;

// Reads one latitude;longitude record per line and writes the hemispheres of
// each at once: the quick way when the quick ways are on, else the plain.
void hemisphere_finder(line_reader &in, output_writer &out);

// Every line through read_line and responde_linha.
void hemisphere_finder_plain(line_reader &in, output_writer &out);

// The lines that a window holds whole answered from its masks, the others
// through responde_linha.
void hemisphere_finder_quick(line_reader &in, output_writer &out);

// How many characters of each field are converted.
inline constexpr std::size_t largura_graus_latitude = 3;
inline constexpr std::size_t largura_graus_longitude = 4;
inline constexpr std::size_t largura_minutos = 2;
inline constexpr std::size_t largura_segundos = 5;

// The answer lines, with their newlines, by four bits: the latitude and the
// longitude below zero (bits 0 and 1), above zero or not a number (bits 2
// and 3). The storage of each holds short_text_room bytes.
extern const std::array<std::string_view, 16> respostas;

// Whether the line, as read with its newline, ends the input: "0" and its
// newline, or any two characters beginning with '0' at the end of input
// without a newline (a last line "0" without its newline ends it too).
inline bool e_linha_final(std::string_view linha)
{
	return linha.starts_with('0') && linha.size() <= 2;
}

// 1 below zero, 0 at zero, 4 above zero or not a number: a text's class in
// the bits of `respostas`.
inline unsigned classe(double valor)
{
	return valor < 0 ? 1 : valor == 0 ? 0 : 4;
}

// The answer to one record line, its newline included when it has one, the
// plain way: split by the rule, character by character, and every field
// converted as atof converts it.
std::string_view resposta_plain(std::string_view linha);

// One line, read with its newline, the plain way: false for the terminating
// line, else its answer written.
bool responde_linha(std::string_view linha, output_writer &out);

// The same answer the quick way, from the line without its newline, which
// must follow it, and the masks of its bytes (bit 0 its first byte); empty
// where the quick way leaves the line to the plain reading: 64 bytes or
// more, no ';' or two, a byte other than digits, '.', '+', '-', blanks, ';'
// and a CR before the newline, a sign or a second point right after a
// number. The line must have line_padding readable bytes behind it, as the
// reader's lines have.
std::string_view resposta_quick(std::string_view linha, const structure_masks &m);
