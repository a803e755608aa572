#pragma once

#include <string_view>

struct line_reader;
struct output_writer;

// Reads one latitude;longitude record per line and writes the hemispheres of
// each at once.
void hemisphere_finder(line_reader &in, output_writer &out);

// The answer to one record line, with its newline, the plain way: split by
// the rule, character by character, and every field converted by atof_view.
std::string_view resposta_simples(std::string_view linha);

// The same answer for the lines that come nearly always: at most 32 bytes
// with the newline, each text three fields of digits with an optional '-'
// and point, one space between them, such as -23 32 51;-46 38 10.5. Empty
// for any other line, which takes the plain way. The line must have
// line_padding readable bytes behind it, as the reader's lines have.
std::string_view resposta_rapida(std::string_view linha);
