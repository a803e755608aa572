#include "every_text.h"
#include "filter_in_memory.h"
#include "line_reader.h"
#include "output_writer.h"
#include "recipe_totals.h"
#include "structure_scan.h"
#include "window_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

// Adds `line` the quick way, `times` times, as the program takes its
// lines: the masks of the 64 bytes from the first line not yet added, the
// reader's padding after the lines. True when every line was taken.
bool add_the_quick_way(pedidos &p, std::string_view line, int times = 1)
{
	std::string bytes;
	for (int i = 0; i < times; ++i) {
		bytes.append(line);
		bytes += '\n';
	}
	const std::size_t size = bytes.size();
	bytes.resize(size + line_padding, '7');
	int left = times;
	for (std::size_t start = 0; left > 0;) {
		const char *const lines = bytes.data() + start;
		const structure_masks m = scan_structure(lines);
		const std::uint64_t newlines = newlines_within(m.newline, size - start);
		if (newlines == 0)
			return false;
		const std::size_t taken = adiciona_pedido_quick(p, lines, m, newlines);
		if (taken == 0)
			return false;
		start += taken;
		left -= static_cast<int>(std::count(lines, lines + taken, '\n'));
	}
	return true;
}

// Each line the quick way takes adds what the plain way adds; a line it
// refuses adds nothing.
void expect_twins(std::string_view line, int &taken)
{
	pedidos quick{5, 7};
	pedidos plain{5, 7};
	adiciona_pedido_plain(plain, line);
	if (!add_the_quick_way(quick, line)) {
		EXPECT_EQ(quick.lotes_milho, 5u) << '"' << line << '"';
		EXPECT_EQ(quick.lotes_coco, 7u) << '"' << line << '"';
		return;
	}
	++taken;
	EXPECT_EQ(quick.lotes_milho, plain.lotes_milho) << '"' << line << '"';
	EXPECT_EQ(quick.lotes_coco, plain.lotes_coco) << '"' << line << '"';
}

TEST(adiciona_pedido_quick, adds_what_the_plain_way_adds_for_every_short_line)
{
	const std::string alphabet = std::string("09 \r-+x\t") + '\0';
	int taken = 0;
	for_every_text(alphabet, 0, 5, [&](std::string_view line, std::size_t) { expect_twins(line, taken); });
	// Lines of '0', '9' and at most one space, each with or without a CR at
	// its end.
	EXPECT_GT(taken, 150);
}

// Figures of every width from none to twenty digits, with and without a
// second figure and a CR at the end.
TEST(adiciona_pedido_quick, adds_what_the_plain_way_adds_for_figures_of_every_width)
{
	std::mt19937 random(2301);
	const auto figure = [&](unsigned width) {
		std::string digits;
		for (unsigned i = 0; i < width; ++i)
			digits += static_cast<char>('0' + random() % 10);
		return digits;
	};
	int taken = 0;
	for (int round = 0; round < 20000; ++round) {
		std::string line = figure(random() % 21);
		if (random() % 4 != 0)
			line += ' ' + figure(random() % 21);
		if (random() % 2)
			line += '\r';
		expect_twins(line, taken);
	}
	EXPECT_GT(taken, 10000);
}

// The shapes of honest order lines, and the lines it leaves to the plain way.
TEST(adiciona_pedido_quick, takes_the_honest_shapes)
{
	struct shape {
		std::string_view line;
		bool quick;
		std::uint64_t milho;
		std::uint64_t coco;
	};
	const shape shapes[] = {
		{"3 4", true, 3, 4},
		{"3 4\r", true, 3, 4},
		{"12", true, 12, 0},
		{"12\r", true, 12, 0},
		{"12 ", true, 12, 0},
		{" 7", true, 0, 7},
		{"", true, 0, 0},
		{"\r", true, 0, 0},
		{"123456789 987654321", true, 123456789, 987654321},
		{"0000000000000042 1234567890123456\r", true, 42, INT_MAX},
		{"2147483647 2147483648", true, INT_MAX, INT_MAX},
		{"00000000000000000000042 1", true, 42, 1},
		{"+5 1", true, 5, 1},
		{"3  4", true, 3, 4},
		{"\t3 \t 4\t\r", true, 3, 4},
		{"\t 4", true, 0, 4},
		{"3\t4 5", true, 3, 5},
		{"007 +0012", true, 7, 12},
		{"-5 -12\r", true, std::uint64_t{0} - 5, std::uint64_t{0} - 12},
		{"-123456789 -0", true, std::uint64_t{0} - 123456789, 0},
		{"-5 +0", true, std::uint64_t{0} - 5, 0},
		{"-2147483649 -99999999999", true, std::uint64_t{0} - 2147483648u, std::uint64_t{0} - 2147483648u},
		{"--5 +-3", true, 0, 0},
		{"5- 0", true, 5, 0},
		{"- 5", true, 0, 5},
		{"1.5.2 .5", true, 1, 0},
		{"3 4x", false, 0, 0},
		{"3\r4", false, 0, 0},
		{"3 \v4", false, 0, 0},
		{"3 4\f", false, 0, 0},
		// The newline the last byte of the 64 described, and one past them.
		{"0000000000000000000000000000000000000000000000000000000000012 3", true, 12, 3},
		{"00000000000000000000000000000000000000000000000000000000000012 3", false, 0, 0},
	};
	for (const shape &s : shapes) {
		pedidos p;
		EXPECT_EQ(add_the_quick_way(p, s.line), s.quick) << '"' << s.line << '"';
		if (!s.quick)
			continue;
		EXPECT_EQ(p.lotes_milho, s.milho) << '"' << s.line << '"';
		EXPECT_EQ(p.lotes_coco, s.coco) << '"' << s.line << '"';
	}
}

// Runs of lines of the widest figures of one word, more than a stretch
// holds: they add what the plain way adds.
TEST(adiciona_pedido_quick, adds_runs_of_the_widest_figures_of_one_word)
{
	for (const int times : {27, 28, 29, 56, 57, 1000}) {
		pedidos quick;
		ASSERT_TRUE(add_the_quick_way(quick, "99999999 99999999\r", times));
		const std::uint64_t expected = std::uint64_t{99999999} * static_cast<std::uint64_t>(times);
		EXPECT_EQ(quick.lotes_milho, expected) << times;
		EXPECT_EQ(quick.lotes_coco, expected) << times;
	}
}

// A block for the test below: a count, sometimes odd, and order lines of
// figures of random widths, some with a sign, zeros in front or decimals,
// blanks around them, sometimes with a byte changed; or, `common` thirds of
// the time, order lines of one digit, a space and one digit, the shape
// summed a word at a time. A quarter of the blocks end their lines in CR LF.
std::string random_block(std::mt19937 &random, unsigned common_share)
{
	const std::string_view replacements = std::string_view("0 9\n\r-x+:/.\t\v\f\0", 15);
	const std::string_view blanks[] = {"", "", "", " ", "\t", " \t", "\t\t"};
	const auto blank = [&] { return std::string(blanks[random() % std::size(blanks)]); };
	const unsigned orders = random() % 23;
	const bool common = random() % 3 < common_share;
	const unsigned widest = 1 + random() % 12;
	const std::string_view end = random() % 4 == 0 ? "\r\n" : "\n";
	const auto figure = [&](char digit) {
		if (common)
			return std::to_string(random() % 10);
		std::string text = std::string("\0\0-+", 4).substr(random() % 4, 1);
		if (text[0] == '\0')
			text.clear();
		text += std::string(random() % 4 == 0 ? random() % 4 : 0, '0');
		text += std::to_string(random() % 10) + std::string(random() % widest, digit);
		return random() % 4 == 0 ? text + '.' + std::to_string(random() % 1000) : text;
	};
	const unsigned count = random() % 8 == 0 ? random() % 26 : orders;
	std::string block = random() % 4 == 0 ? blank() + figure('0').substr(0, 1) + std::to_string(count) + blank()
	                                      : std::to_string(count);
	block += end;
	for (unsigned i = 0; i < orders; ++i) {
		block += common ? figure('7') : std::string(random() % 4 == 0 ? "\t" : "") + figure('7');
		if (common || random() % 8 != 0)
			block += ' ' + (common ? "" : blank()) + figure('3');
		if (!common)
			block += blank();
		block += end;
	}
	if (random() % 3 == 0)
		block[random() % block.size()] = replacements[random() % replacements.size()];
	return block;
}

// Inputs of random blocks, read in pieces of several sizes: the program
// writes what its plain reading writes.
TEST(recipe_totals, writes_what_the_plain_reading_writes)
{
	std::mt19937 random(1621);
	for (int round = 0; round < 300; ++round) {
		std::string input;
		const unsigned blocks = random() % 60;
		const unsigned common_share = random() % 4;
		for (unsigned block = 0; block < blocks; ++block)
			input += random_block(random, common_share);
		if (random() % 4 != 0)
			input += random() % 2 ? "0\n" : "0\r\n";
		const std::string expected = run_in_memory(recipe_totals_plain, input);
		for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1 + random() % 200}})
			ASSERT_EQ(run_in_memory(recipe_totals_quick, input, chunk), expected) << input << "chunk " << chunk;
	}
}

// Long blocks of the widest figures of one word, some lines left to the
// plain way and lines cut by the reader's pieces: the program writes what
// its plain reading writes.
TEST(recipe_totals, adds_long_blocks_of_wide_figures)
{
	std::string input;
	for (const int orders : {1000, 17, 33, 999}) {
		input += std::to_string(orders) + '\n';
		for (int i = 0; i < orders; ++i)
			input += i % 37 == 5 ? "+99999999 99999999\r\n" : "99999999 99999999\r\n";
	}
	const std::string expected = run_in_memory(recipe_totals_plain, input);
	for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{100}})
		ASSERT_EQ(run_in_memory(recipe_totals_quick, input, chunk), expected) << "chunk " << chunk;
}

std::string plain_report(const pedidos &p)
{
	std::string text;
	output_writer out = memory_writer(text);
	exibe_relatorio_plain(p, out);
	flush_output(out);
	return text;
}

std::string quick_report(relatorio &kept, const pedidos &p)
{
	std::string text;
	output_writer out = memory_writer(text);
	exibe_relatorio_quick(kept, p, out);
	flush_output(out);
	return text;
}

// The report kept and brought up to date against the report written row by
// row, over totals that grow a little, a lot, go down, turn negative, pass
// 10^8 and 10^16, and wrap.
TEST(exibe_relatorio_quick, writes_what_the_plain_way_writes)
{
	std::mt19937_64 random(1616);
	for (int run = 0; run < 200; ++run) {
		relatorio kept;
		pedidos p;
		if (run % 2)
			p.lotes_milho = random() % 100000000000000000;
		for (int block = 0; block < 500; ++block) {
			const std::uint64_t kind = random() % 16;
			const std::uint64_t step = kind < 12 ? random() % 40 : kind < 14 ? random() % 100000 : random();
			if (kind == 15) {
				p.lotes_milho -= step % 1000;
			} else {
				p.lotes_milho += step;
				p.lotes_coco += random() % 40;
			}
			ASSERT_EQ(quick_report(kept, p), plain_report(p)) << "run " << run << ", block " << block;
		}
	}
}

} // namespace
