#pragma once

struct line_reader;
struct output_writer;

// Echoes every line of prize records and, at the line "0" or at the end of
// input, writes the three cities with the highest totals.
void city_prize_ranking(line_reader &in, output_writer &out);
