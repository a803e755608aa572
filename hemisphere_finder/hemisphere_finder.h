#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct line_reader;
struct output_writer;
struct structure_masks;

// Reads one latitude;longitude record per line and writes the hemispheres of
// each at once.
void hemisphere_finder(line_reader &in, output_writer &out);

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

// The answer to one record line, its newline included when it has one, the
// plain way: split by the rule, character by character, and every field
// converted as atof converts it.
std::string_view resposta_plain(std::string_view linha);

// The same answer the quick way, from the line without its newline, which
// must follow it, and the masks of its bytes (bit 0 its first byte); empty
// for a line of 64 bytes or more or with a byte other than digits, '.',
// '-', ' ', ';' and a CR at its end. The line must have line_padding
// readable bytes behind it, as the reader's lines have.
std::string_view resposta_quick(std::string_view linha, const structure_masks &m);

// hemisphere_finder with the quick ways on: each line the quick way or
// the plain way, the lines no window holds whole through read_line.
void responde_linhas_quick(line_reader &in, output_writer &out);
