// Micro-benchmarks of the shared line reader, number conversions and integer
// output, and two floors of the machine that city_prize_ranking meets at a
// million cities: build with -DBENCHMARKS=ON and run
// build/bench/micro_benchmarks.

#include "decimal_reader.h"
#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "structure_scan.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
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


// The fields of the shapes that honest files hold, each followed in one
// buffer by the bytes that end it and by the reader's padding.
struct fields {
	std::string buffer;
	std::vector<std::string_view> texts;
};

fields fields_of(const std::vector<std::string> &texts)
{
	fields f;
	std::vector<std::size_t> starts;
	for (const std::string &text : texts) {
		starts.push_back(f.buffer.size());
		f.buffer += text;
		f.buffer += ";";
	}
	f.buffer += std::string(decimal_padding, ' ');
	for (std::size_t i = 0; i < texts.size(); ++i)
		f.texts.emplace_back(f.buffer.data() + starts[i], texts[i].size());
	return f;
}

// 4096 figures of `shortest` to `longest` digits, each with a point at a
// random place or none, half of them negative: no width or point to guess.
std::vector<std::string> random_figures(unsigned shortest, unsigned longest)
{
	std::mt19937 random(23);
	std::vector<std::string> texts;
	for (int i = 0; i < 4096; ++i) {
		const unsigned width = shortest + random() % (longest - shortest + 1);
		std::string text = random() % 2 ? "-" : "";
		for (unsigned d = 0; d < width; ++d)
			text += static_cast<char>('0' + random() % 10);
		const unsigned point = random() % (width + 2);
		if (point <= width)
			text.insert(text.size() - width + point, ".");
		texts.push_back(text);
	}
	return texts;
}

const std::vector<std::string> &decimal_shape_texts(std::int64_t shape)
{
	static const std::vector<std::string> shapes[] = {
		{"3", "12", "0", "7", "100", "2", "45", "9"},
		{"-23", "32", "51", "-46", "38", "10", "-5", "0"},
		{"-23.5", "32.25", "51.125", "-46.75", "0.5", "12.0", "-7.25", "59.9"},
		{"1234.5678", "123.456", "300", "15.5", "98765.4", "12.25", "7", "1000.125"},
		random_figures(1, 9),
		random_figures(10, 16),
	};
	return shapes[shape];
}

const char *const decimal_shape_names[] = {"orders", "degrees", "decimals", "fuel", "widths_1_to_9",
                                           "widths_10_to_16"};

// One item is one field taken apart; the argument is the shape.
void read_decimal_parts_of_shape(benchmark::State &state)
{
	const fields f = fields_of(decimal_shape_texts(state.range(0)));
	state.SetLabel(decimal_shape_names[state.range(0)]);
	for (auto _ : state)
		for (const std::string_view text : f.texts) {
			decimal_parts parts;
			benchmark::DoNotOptimize(read_decimal_parts_plain(text, parts));
			benchmark::DoNotOptimize(parts);
		}
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.texts.size()));
}
BENCHMARK(read_decimal_parts_of_shape)->DenseRange(0, 5);

void read_decimal_of_shape(benchmark::State &state)
{
	const fields f = fields_of(decimal_shape_texts(state.range(0)));
	state.SetLabel(decimal_shape_names[state.range(0)]);
	for (auto _ : state)
		for (const std::string_view text : f.texts)
			benchmark::DoNotOptimize(read_decimal_plain(text));
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.texts.size()));
}
BENCHMARK(read_decimal_of_shape)->DenseRange(0, 5);

void atof_view_of_shape(benchmark::State &state)
{
	const fields f = fields_of(decimal_shape_texts(state.range(0)));
	state.SetLabel(decimal_shape_names[state.range(0)]);
	for (auto _ : state)
		for (const std::string_view text : f.texts)
			benchmark::DoNotOptimize(atof_view(text));
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.texts.size()));
}
BENCHMARK(atof_view_of_shape)->DenseRange(0, 5);

// One item is a stretch of 64 bytes scanned, all of its masks used.
template <structure_masks (*scan)(const char *)>
void scan_structure_of_lines(benchmark::State &state)
{
	const std::string text = repeated_line("-23 32 51;-46 38 10\r", 1 << 16) + std::string(64, ' ');
	for (auto _ : state)
		for (std::size_t at = 0; at + 64 <= text.size() - 64; at += 64) {
			const structure_masks m = scan(text.data() + at);
			benchmark::DoNotOptimize(m.newline ^ m.carriage_return ^ m.space ^ m.semicolon ^ m.point ^ m.minus ^
			                         m.digit);
		}
	state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (text.size() - 64)));
}
BENCHMARK(scan_structure_of_lines<scan_structure_quick>);
BENCHMARK(scan_structure_of_lines<scan_structure_plain>);

// The sizes of city_prize_ranking's tables at a million cities: positions of
// 8 bytes at half load, records of some 32 bytes with their text, and a
// record for every other search, as in bench/run's input of 2 million
// records over a million cities.
constexpr std::size_t million_city_positions = std::size_t{1} << 21;
constexpr std::size_t million_city_records = std::size_t{1} << 20;
constexpr std::size_t million_city_record_bytes = 32;
constexpr std::size_t million_city_searches = 2000000;

// A position of the index: a record's number, 0 for none, and its hash.
struct position {
	std::uint32_t record;
	std::uint32_t hash;
};

// One item is a page of fresh memory written once: what the tables of a
// million cities, 52 MiB, cost the kernel before any of them is used. Each
// iteration maps new pages, since the C library gives memory this large
// (past its largest threshold for mapping, 32 MiB) back when it is freed.
void fresh_pages_written(benchmark::State &state)
{
	constexpr std::size_t page = 4096;
	constexpr std::size_t bytes = std::size_t{52} << 20;
	for (auto _ : state) {
		const auto memory = std::make_unique_for_overwrite<char[]>(bytes);
		for (std::size_t at = 0; at < bytes; at += page)
			memory[at] = 1;
		benchmark::DoNotOptimize(memory.get());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (bytes / page)));
}
BENCHMARK(fresh_pages_written)->Unit(benchmark::kMillisecond);

// One item is a search of a million-city table with nothing but its memory
// traffic: batches of 64 whose positions are fetched, then the records they
// point to, then read, the record's total updated where a position holds
// one: the memory traffic of the program's searches alone, without a hash,
// a comparison or a record stored.
void two_dependent_reads_a_search(benchmark::State &state)
{
	std::mt19937_64 random(24);
	std::vector<position> positions(million_city_positions);
	std::vector<std::byte> records(million_city_records * million_city_record_bytes, std::byte{1});
	for (std::uint32_t record = 1; record <= million_city_records; ++record) {
		std::size_t at = random() & (million_city_positions - 1);
		while (positions[at].record != 0)
			at = (at + 1) & (million_city_positions - 1);
		positions[at] = {record, static_cast<std::uint32_t>(at)};
	}
	std::vector<std::uint32_t> searched(million_city_searches);
	for (std::uint32_t &at : searched)
		at = static_cast<std::uint32_t>(random() & (million_city_positions - 1));
	const auto record_at = [&](std::uint32_t record) {
		return &records[(record - 1) * million_city_record_bytes];
	};
	constexpr std::size_t batch = 64;
	for (auto _ : state)
		for (std::size_t first = 0; first < searched.size(); first += batch) {
			const std::size_t end = std::min(first + batch, searched.size());
			for (std::size_t i = first; i < end; ++i)
				__builtin_prefetch(&positions[searched[i]]);
			for (std::size_t i = first; i < end; ++i)
				if (const std::uint32_t record = positions[searched[i]].record; record != 0)
					__builtin_prefetch(record_at(record));
			for (std::size_t i = first; i < end; ++i)
				if (const std::uint32_t record = positions[searched[i]].record; record != 0)
					*record_at(record) = std::byte(static_cast<unsigned char>(*record_at(record)) + 1);
		}
	benchmark::DoNotOptimize(records.data());
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * million_city_searches));
}
BENCHMARK(two_dependent_reads_a_search)->Unit(benchmark::kMillisecond);

// One item is a record added to a minimal index of the same layout as
// city_prize_ranking's: positions of 8 bytes at half load that double as
// they fill, records of 32 bytes in blocks of 64 KiB, batches of 64 fetched
// as the program fetches them. Its keys are whole numbers hashed
// beforehand, a million of them twice each in a random order, so there is
// no line, text, comparison of text or count of steps: what storing and
// finding a million cities costs before any of that. The memory comes from
// the iteration before, so no page is new after the first.
void minimal_index_of_a_million_cities(benchmark::State &state)
{
	struct record {
		double total;
		std::uint64_t key;
		std::uint64_t text[2];
	};
	constexpr std::size_t per_block = 2048;
	std::vector<std::uint64_t> keys(million_city_searches);
	for (std::size_t i = 0; i < keys.size(); ++i)
		keys[i] = i % million_city_records;
	std::shuffle(keys.begin(), keys.end(), std::mt19937_64(24));
	std::vector<std::uint32_t> hashes(keys.size());
	for (std::size_t i = 0; i < keys.size(); ++i) {
		std::uint64_t h = keys[i] * 0x9e3779b97f4a7c15;
		h ^= h >> 32;
		h *= 0xd6e8feb86659fd93;
		hashes[i] = static_cast<std::uint32_t>(h ^ h >> 32);
	}
	for (auto _ : state) {
		std::vector<position> positions(16);
		std::size_t indexed = 0;
		std::vector<std::unique_ptr<record[]>> blocks(1);
		std::size_t in_block = per_block;
		const auto record_at = [&](std::uint32_t r) -> record & { return blocks[r / per_block][r % per_block]; };
		for (std::size_t first = 0; first < keys.size(); first += 64) {
			const std::size_t end = std::min(first + 64, keys.size());
			std::size_t mask = positions.size() - 1;
			for (std::size_t i = first; i < end; ++i)
				__builtin_prefetch(&positions[hashes[i] & mask]);
			for (std::size_t i = first; i < end; ++i)
				for (std::size_t at = hashes[i] & mask; positions[at].record != 0; at = (at + 1) & mask)
					if (positions[at].hash == hashes[i]) {
						__builtin_prefetch(&record_at(positions[at].record));
						break;
					}
			for (std::size_t i = first; i < end; ++i) {
				mask = positions.size() - 1;
				std::size_t at = hashes[i] & mask;
				for (; positions[at].record != 0; at = (at + 1) & mask)
					if (positions[at].hash == hashes[i] && record_at(positions[at].record).key == keys[i])
						break;
				if (positions[at].record != 0) {
					record_at(positions[at].record).total += 1;
					continue;
				}
				if (in_block == per_block) {
					blocks.push_back(std::make_unique<record[]>(per_block));
					in_block = 0;
				}
				const auto r = static_cast<std::uint32_t>((blocks.size() - 1) * per_block + in_block++);
				record_at(r) = {1, keys[i], {}};
				if ((indexed + 1) * 2 > positions.size()) {
					std::vector<position> doubled(positions.size() * 2);
					mask = doubled.size() - 1;
					for (const position &p : positions)
						if (p.record != 0) {
							std::size_t to = p.hash & mask;
							while (doubled[to].record != 0)
								to = (to + 1) & mask;
							doubled[to] = p;
						}
					positions.swap(doubled);
					for (at = hashes[i] & mask; positions[at].record != 0; at = (at + 1) & mask) {
					}
				}
				positions[at] = {r, hashes[i]};
				++indexed;
			}
		}
		benchmark::DoNotOptimize(positions.data());
		benchmark::DoNotOptimize(blocks.data());
	}
	state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * million_city_searches));
}
BENCHMARK(minimal_index_of_a_million_cities)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
