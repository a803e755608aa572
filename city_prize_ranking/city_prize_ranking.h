#pragma once

#include <cstddef>

struct line_reader;
struct output_writer;

// Echoes every line of prize records and, at the line "0" or at the end of
// input, writes the three cities with the highest totals.
void city_prize_ranking(line_reader &in, output_writer &out);

// An index of more positions than this no longer stays in the cache: each
// record read is then queued, and added some lines later, once what it
// needs has been fetched.
inline constexpr std::size_t indice_sem_fila = std::size_t{1} << 15;
// The same, with the queue from an index of more than `fila_a_partir_de`
// positions on; 0 puts every record through it.
void city_prize_ranking_com_fila(line_reader &in, output_writer &out, std::size_t fila_a_partir_de);
