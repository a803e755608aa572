#pragma once

#include "io_calls.h"

#include <unistd.h>

struct line_reader;
struct output_writer;

using filter = void (*)(line_reader &in, output_writer &out);

// Where a filter reads, writes and reports, and the system calls it makes.
struct filter_streams {
	int input = STDIN_FILENO;
	int output = STDOUT_FILENO;
	int errors = STDERR_FILENO;
	const io_calls *io = &system_io;
};

// Runs a filter from standard input to standard output. Returns the exit
// status: 0, or 1 after a read or write error or when memory runs out. The
// failure is reported on standard error as "program: read error: reason" or
// "program: Cannot allocate memory", after every answer computed before it
// has been written. A closed output pipe ends the run without a message.
// Input and output that are one file that the answers would be read back
// from are refused before anything is read: "program: input file is also
// the output", 1. That is one regular file or one block device with input
// left to read, and one FIFO or pipe always.
// When the filter returns, the input's offset is moved back to just after
// the last line it read, where the input can seek.
int run_filter(const char *program, filter process, const filter_streams &streams = {});

// Makes every failed allocation end the process at once, with the report
// and the exit status of a run whose memory ran out, instead of throwing
// bad_alloc: a throw takes memory of the C++ runtime, which may have none
// to give. For a program's main; in-process callers leave the throw to
// run_filter to catch.
void end_process_when_memory_runs_out(const char *program);
