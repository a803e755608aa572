// Micro-benchmarks of the shared line reader, number conversions and integer
// output: build with -DBENCHMARKS=ON and run build/bench/micro_benchmarks.

#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string repeated_line(std::string_view line, std::size_t total_bytes)
{
	std::string text;
	while (text.size() < total_bytes)
		text.append(line).push_back('\n');
	return text;
}

void read_all_lines(benchmark::State &state, std::string_view line)
{
	const std::string text = repeated_line(line, 4 << 20);
	std::int64_t lines = 0;
	for (auto _ : state) {
		line_reader r = memory_reader(text);
		std::string_view got;
		while (read_line(r, got, newline::drop)) {
			benchmark::DoNotOptimize(got);
			++lines;
		}
	}
	state.SetItemsProcessed(lines);
	state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void read_line_order_lines(benchmark::State &state)
{
	read_all_lines(state, "3 2");
}
BENCHMARK(read_line_order_lines);

void read_line_coordinate_lines(benchmark::State &state)
{
	read_all_lines(state, "-23 32 51;-46 38 10");
}
BENCHMARK(read_line_coordinate_lines);

void read_line_long_lines(benchmark::State &state)
{
	read_all_lines(state, std::string(1000, 'x'));
}
BENCHMARK(read_line_long_lines);

// Converts each text of the table in turn; one item is one conversion.
template <typename Result>
void convert_each(benchmark::State &state, Result (*convert)(std::string_view),
                  const std::vector<std::string_view> &texts)
{
	for (auto _ : state)
		for (const std::string_view text : texts)
			benchmark::DoNotOptimize(convert(text));
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

void atoi_view_counts(benchmark::State &state)
{
	convert_each(state, atoi_view, {"3", "12", "0", "100", " 7", "-5", "2147483647", "3x"});
}
BENCHMARK(atoi_view_counts);

// Plain decimals of a few digits: the path that needs no strtod.
void atof_view_fast_path(benchmark::State &state)
{
	convert_each(state, atof_view, {"-23", "32", "51.5", "300", "20.25", "1958.38", "0.5", "59.99"});
}
BENCHMARK(atof_view_fast_path);

// Texts that only strtod converts exactly: long mantissas, large exponents,
// hexadecimal, infinities and not-a-number.
void atof_view_slow_path(benchmark::State &state)
{
	convert_each(state, atof_view,
	             {"3.14159265358979323846", "1e300", "2.2250738585072014e-308", "0x1.8p3", "inf", "nan",
	              "123456789012345678901", "9007199254740993"});
}
BENCHMARK(atof_view_slow_path);

void write_integer_values(benchmark::State &state)
{
	constexpr std::int64_t values[] = {0, 7, -20, 547727, 21905236, 2147483647, -2147483648, INT64_MIN};
	std::string sink;
	output_writer w = memory_writer(sink);
	for (auto _ : state) {
		for (const std::int64_t value : values)
			write_integer(w, value);
		if (sink.size() > (1 << 20))
			sink.clear();
	}
	flush_output(w);
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(values)));
}
BENCHMARK(write_integer_values);

} // namespace

BENCHMARK_MAIN();
