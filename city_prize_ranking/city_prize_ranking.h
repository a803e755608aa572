#pragma once

#include <cstddef>

struct array_list;
struct line_reader;
struct output_writer;

// Echoes every line of prize records and, at the line "0" or at the end of
// input, writes the three cities with the highest totals.
void city_prize_ranking(line_reader &in, output_writer &out);

// The same, each line read by read_line, split at its ';'s and its record
// added at once.
void city_prize_ranking_plain(line_reader &in, output_writer &out);

// The same, each line split from the masks of its first 64 bytes, and the
// records added in batches of the lines already read once the index no
// longer stays in the cache.
void city_prize_ranking_quick(line_reader &in, output_writer &out);

// An index of more positions than this no longer stays in the cache: the
// records are then added in batches of the lines already read, once what
// their searches need has been fetched.
inline constexpr std::size_t indice_sem_lotes = std::size_t{1} << 15;
// The quick way with batches from an index of more than `lote_a_partir_de`
// positions on; 0 adds every record in a batch.
void city_prize_ranking_em_lotes(line_reader &in, output_writer &out, std::size_t lote_a_partir_de);

// The report: the three cities with the highest totals, ties by first
// appearance.
void exibe_os_tres_primeiros(array_list &cidades, output_writer &out);
