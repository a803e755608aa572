#pragma once

struct line_reader;
struct output_writer;

// Reads one latitude;longitude record per line and writes the hemispheres of
// each at once.
void hemisphere_finder(line_reader &in, output_writer &out);
