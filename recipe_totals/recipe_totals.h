#pragma once

struct line_reader;
struct output_writer;

// Reads blocks of orders and writes the ingredient report after each block.
void recipe_totals(line_reader &in, output_writer &out);
