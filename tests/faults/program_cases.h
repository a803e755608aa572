#pragma once

#include "fault_injection.h"

#include "city_prize_ranking.h"
#include "fuel_economy_report.h"
#include "hemisphere_finder.h"
#include "recipe_totals.h"
#include "run_filter.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

struct program_case {
	const char *name;
	filter process;
	// Input that repeats to any size, whole blocks or records at a time.
	std::string_view piece;
};

inline const program_case program_cases[] = {
	{"recipe_totals", recipe_totals, "2\n10 5\n3 4\n1\n0 5\n-1\n"},
	{"hemisphere_finder", hemisphere_finder, "-23 32 51;-46 38 10\n0 0 0;0 0 0\n-0 30 0;12\n"},
	{"city_prize_ranking", city_prize_ranking,
	 "1;a;1;Porto;RJ;40\n2;b;2;Vila Nova;SP;100.5\n3;c;3;Campo Alto;MG;20.3\n5;e;1;Lagoa;BA;5\n"},
	{"fuel_economy_report", fuel_economy_report, "3\nABC1234 300 20\nDEF5678 240 30\nGHI9012 500 25\n"},
};

inline void PrintTo(const program_case &p, std::ostream *os)
{
	*os << p.name;
}

// The piece repeated to at least `size` bytes, then the terminating line.
inline std::string repeated_input(const program_case &p, std::size_t size)
{
	std::string input;
	while (input.size() < size)
		input += p.piece;
	return input + "0\n";
}

struct run_result {
	int status;
	std::string output;
	std::string errors;
};

// Runs the program's filter through run_filter on the fake system, after
// `plan` has set the faults of its descriptors. The output and error sinks
// have their room reserved before the run, so that writing to them takes no
// memory; allocation faults that the plan arms end with the run.
template <typename Plan>
run_result run_faked(const program_case &p, std::string_view input, Plan plan)
{
	reset_fake_system(input);
	fake_fds[1].sink.reserve(input.size() * 64 + 4096);
	fake_fds[2].sink.reserve(4096);
	plan();
	const filter_streams streams{0, 1, 2, &fake_io};
	const int status = run_filter(p.name, p.process, streams);
	disarm_allocation_faults();
	return {status, fake_fds[1].sink, fake_fds[2].sink};
}

inline run_result run_clean(const program_case &p, std::string_view input)
{
	return run_faked(p, input, [] {});
}
