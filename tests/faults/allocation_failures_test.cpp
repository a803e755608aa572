#include "program_cases.h"

#include "../unit/colliding_pairs.h"

#include "line_reader.h"
#include "output_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::string car_lines(int count)
{
	std::string lines;
	for (int i = 0; i < count; ++i)
		lines += "CAR" + std::to_string(1000 + i % 9000) + " " + std::to_string(200 + i % 300) + " 20\n";
	return lines;
}

// Cities that share the fast hash, which make the index change its hash.
std::string colliding_city_lines(std::size_t count)
{
	std::string lines;
	for (const std::string &name : nomes_colidentes(count))
		lines += "1;a;1;" + name + ";SP;5\n";
	return lines;
}

std::string city_lines(int count)
{
	std::string lines;
	for (int i = 0; i < count; ++i)
		lines += std::to_string(i) + ";d;" + std::to_string(1 + i % 7) + ";Cidade " + std::to_string(i) +
		         ";" + (i % 2 == 0 ? "SP" : "MG") + ";" + std::to_string(i % 1000) + ".5\n";
	return lines;
}

// Inputs that make every growing thing grow: the line buffer (a line longer
// than its first size), the fuel tables (a block larger than the room kept
// between blocks), and the city list, its index and its storage (more cities
// than the index holds without its queue, and a name of its own block), and
// the index's change of hash.
std::string growing_input(const program_case &p)
{
	const std::string wide(300000, ' ');
	const std::string name = p.name;
	if (name == "recipe_totals")
		return "1\n10 5\n2\n7" + wide + "5\n3 4\n1\n0 5\n0\n";
	if (name == "hemisphere_finder")
		return "-23 32 51;-46 38 10\n-1" + std::string(300000, '0') + ";2\n0 0 0;0 0 0\n0\n";
	if (name == "fuel_economy_report")
		return "3\nABC1234 300 20\nDEF5678 240 30\nGHI9012 500 25\n70000\n" + car_lines(70000) +
		       "2\nLONGCAR" + wide + "300 20\nSHORTER 600 20\n0\n";
	return colliding_city_lines(300) + city_lines(20000) + "1;a;2;" + std::string(200000, 'N') + ";RJ;40\n" +
	       city_lines(3) + "0\n";
}

// What a run had computed before each of its allocations: the bytes written,
// those in the writer's buffer and the lines read that are still to be
// echoed. The run is put together here as run_filter puts it together, so
// that it makes the same allocations, and watched through its reader and
// writer.
const line_reader *watched_reader;
const output_writer *watched_writer;
std::vector<std::size_t> computed;

void note_computed()
{
	std::size_t answers = fake_fds[1].sink.size();
	if (watched_writer != nullptr)
		answers += watched_writer->used;
	if (watched_reader != nullptr && watched_reader->echo)
		answers += watched_reader->start - watched_reader->echoed;
	if (computed.size() < computed.capacity())
		computed.push_back(answers);
}

std::vector<std::size_t> computed_before_each_allocation(const program_case &p, std::string_view input)
{
	reset_fake_system(input);
	fake_fds[1].sink.reserve(input.size() * 64 + 4096);
	computed.clear();
	computed.reserve(100000);
	output_writer out;
	line_reader in;
	watched_writer = &out;
	watched_reader = &in;
	before_allocation = note_computed;
	out = fd_writer(1, fake_io);
	in = fd_reader(0, &out, fake_io);
	p.process(in, out);
	before_allocation = nullptr;
	watched_writer = nullptr;
	watched_reader = nullptr;
	EXPECT_LT(computed.size(), computed.capacity());
	return computed;
}

class allocation_failures : public testing::TestWithParam<program_case> {};

// The N-th allocation and all after it fail, for every N until a run
// needs no more: each run ends with exactly the answers it had computed
// before the failure, then the report. The sanitizer build checks that none
// of them leaks.
TEST_P(allocation_failures, end_every_run_with_its_answers_and_one_line)
{
	const program_case &p = GetParam();
	const std::string input = growing_input(p);
	const run_result complete = run_clean(p, input);
	ASSERT_EQ(complete.status, 0);
	ASSERT_EQ(complete.errors, "");
	const std::vector<std::size_t> computed = computed_before_each_allocation(p, input);
	const std::string report = std::string(p.name) + ": Cannot allocate memory\n";
	std::size_t failing_runs = 0;
	for (std::size_t n = 0;; ++n) {
		const run_result r = run_faked(p, input, [n] { arm_allocation_faults(n); });
		if (r.status == 0) {
			// No allocation failed, or only one that has a way around it
			// (a sort's scratch buffer).
			EXPECT_EQ(r.errors, "") << "allocation " << n;
			EXPECT_TRUE(r.output == complete.output) << "allocation " << n;
			if (allocations.failed == 0)
				break;
			continue;
		}
		++failing_runs;
		ASSERT_EQ(r.status, 1) << "allocation " << n;
		ASSERT_EQ(r.errors, report) << "allocation " << n;
		ASSERT_LT(n, computed.size());
		ASSERT_TRUE(r.output == complete.output.substr(0, computed[n]))
			<< "allocation " << n << ": " << r.output.size() << " bytes written, " << computed[n]
			<< " computed";
	}
	EXPECT_GE(failing_runs, 3u);
	// The last failures come after answers.
	EXPECT_GT(computed.back(), 0u);
}

INSTANTIATE_TEST_SUITE_P(programs, allocation_failures, testing::ValuesIn(program_cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
