#pragma once

struct line_reader;
struct output_writer;

// Reads blocks of car records and, after each block, writes the identifiers
// of the cars whose distance per unit of fuel lies below the block's average.
void fuel_economy_report(line_reader &in, output_writer &out);
