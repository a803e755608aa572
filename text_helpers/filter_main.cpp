#include "filter_main.h"

#include "io_calls.h"
#include "project_version.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unistd.h>

namespace {

// The usage-error status of grep, diff and ls; 1 is a failed run.
constexpr int usage_error_status = 2;

enum class request { run, help, version, usage_error };

struct command_line {
	request what;
	const char *unexpected; // the argument that a usage error names
};

bool is_help(std::string_view argument)
{
	return argument == "--help" || argument == "-h";
}

bool is_version(std::string_view argument)
{
	return argument == "--version";
}

// A request stands alone, so the first unexpected argument is the first one,
// or the one after a request. `--` is unexpected too: with no operands to
// take, it has nothing to set apart.
command_line read_command_line(int argc, char **argv)
{
	if (argc <= 1)
		return {request::run, nullptr};
	const std::string_view first = argv[1];
	if (argc == 2 && is_help(first))
		return {request::help, nullptr};
	if (argc == 2 && is_version(first))
		return {request::version, nullptr};
	const bool first_is_request = is_help(first) || is_version(first);
	return {request::usage_error, first_is_request ? argv[2] : argv[1]};
}

constexpr std::string_view help_after_description =
	"\n"
	"  -h, --help  write this help and exit\n"
	"  --version   write the version and exit\n"
	"\n"
	"Exit status: 0 at the terminating line or the end of input; 1 after a read or\n"
	"write error, when memory runs out or when the input file is also the output,\n"
	"reported on standard error; 2 for a usage error.\n";

// Writes the parts, one after the other, to standard output, waiting for it
// when it was handed over non-blocking. Nothing is put together in memory,
// which may have run out. A closed pipe ends the program without a
// message, as it does in a filter's run.
int write_answer(const char *program, std::initializer_list<std::string_view> parts)
{
	for (const std::string_view part : parts) {
		const int error = write_all(system_io, STDOUT_FILENO, part.data(), part.size());
		if (error == 0)
			continue;
		if (error != EPIPE)
			write_line(system_io, STDERR_FILENO, {program, ": write error: ", std::strerror(error)});
		return 1;
	}
	return 0;
}

int write_help(const char *program, const char *description)
{
	return write_answer(program, {"usage: ", program, " < input\n\n", description, help_after_description, "See ",
	                              program, "(1).\n"});
}

int usage_error(const char *program, const char *unexpected)
{
	write_line(system_io, STDERR_FILENO,
	           {program, ": unexpected argument '", unexpected, "'\nusage: ", program, " < input"});
	return usage_error_status;
}

} // namespace

int filter_main(int argc, char **argv, const char *program, const char *description, filter process)
{
	const command_line line = read_command_line(argc, argv);
	switch (line.what) {
	case request::run:
		end_process_when_memory_runs_out(program);
		return run_filter(program, process);
	case request::help:
		return write_help(program, description);
	case request::version:
		return write_answer(program, {program, " ", project_version, "\n"});
	case request::usage_error:
		return usage_error(program, line.unexpected);
	}
	return usage_error_status;
}
