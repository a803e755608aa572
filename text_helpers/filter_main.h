#pragma once

#include "run_filter.h"

// The main function of every program. A program does its work without
// arguments: with none, it runs `process` from standard input to standard
// output. A lone --help (or -h) writes the program's help and a lone
// --version its name and version, to standard output, without reading any
// input. Any other command line is a usage error: one line on standard error
// names the first unexpected argument, a second gives the usage, and the exit
// status is 2.
//
// `description` is the part of the help between the synopsis and the
// options: what the program reads and writes and its terminating line, in
// lines that each end in a newline.
int filter_main(int argc, char **argv, const char *program, const char *description, filter process);
