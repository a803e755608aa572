#pragma once

struct line_reader;
struct output_writer;

using filter = void (*)(line_reader &in, output_writer &out);

// Runs a filter from standard input to standard output. Returns the exit
// status: 0, or 1 after a read or write error, which is reported on standard
// error as "program: read error: reason". A closed output pipe ends the run
// without a message.
int run_filter(const char *program, filter process);
