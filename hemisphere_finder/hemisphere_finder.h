#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct line_reader;
struct output_writer;
struct structure_masks;

// Reads one latitude;longitude record a line and writes its hemispheres at
// once: the plain reading, each line by read_line and responde_linha, or the
// quick way, the whole lines of each window by responde_janela.
void hemisphere_finder(line_reader &in, output_writer &out);
void hemisphere_finder_plain(line_reader &in, output_writer &out);
void hemisphere_finder_quick(line_reader &in, output_writer &out);

// How many characters of each field are converted.
inline constexpr std::size_t largura_graus_latitude = 3, largura_graus_longitude = 4;
inline constexpr std::size_t largura_minutos = 2, largura_segundos = 5;

// The answers by four bits: latitude and longitude below zero (bits 0, 1),
// above zero or not a number (2, 3); each in short_text_room bytes.
extern const std::array<std::string_view, 16> respostas;

// Whether the line, read with its newline, ends the input: "0" and newline.
inline bool e_linha_final(std::string_view linha)
{
	return linha.starts_with('0') && linha.size() <= 2;
}

// A text's class in the bits of `respostas`.
inline unsigned classe(double valor)
{
	return valor < 0 ? 1 : valor == 0 ? 0 : 4;
}

// The answer to one record line, with its newline, the plain way: split by
// the rule, character by character, every field converted as atof does; and
// that line answered, or false for the terminating line.
std::string_view resposta_por_regra(std::string_view linha);
bool responde_linha(std::string_view linha, output_writer &out);

// The quick way's answers to the whole lines (newlines `quebras`) of the 64
// bytes from `bytes` up to one left to the plain way; returns their bytes.
std::size_t responde_janela(const char *bytes, const structure_masks &m, std::uint64_t quebras, output_writer &out);
