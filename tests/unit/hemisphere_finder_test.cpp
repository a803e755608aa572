#include "hemisphere_finder.h"

#include "filter_in_memory.h"
#include "line_reader.h"
#include "output_writer.h"
#include "structure_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A line followed by the reader's padding, of bytes that would change a
// field if they were read as part of it.
struct padded_line {
	std::string bytes;
	std::size_t size;

	explicit padded_line(const std::string &line) : bytes(line + std::string(line_padding, '7')), size(line.size()) {}
	std::string_view view() const { return std::string_view(bytes.data(), size); }
};

// The answers to a record line given with its newline, each way.
std::string_view plain_answer(const padded_line &line)
{
	return resposta_por_regra(line.view());
}

// The quick way's answer, or "" where it leaves the line to the plain way.
std::string quick_answer(const padded_line &line)
{
	std::string answer;
	output_writer out = memory_writer(answer);
	const std::size_t newline = line.size - 1;
	const std::size_t taken = newline < structure_width ? responde_janela(line.bytes.data(), scan_structure_plain(line.bytes.data()),
	                                                                      std::uint64_t{1} << newline, out)
	                                                    : 0;
	flush_output(out);
	return taken == line.size ? answer : "";
}

// Every shape that honest records take, each answered the quick way, and
// as the plain way answers it.
TEST(responde_janela, answers_every_honest_shape_as_the_plain_way_does)
{
	const struct {
		const char *line;
		std::string_view answer;
	} cases[] = {
		{"-23 32 51;-46 38 10\n", "Sul Oeste\n"},
		{"-23 32 51;-46 38 10\r\n", "Sul Oeste\n"},
		{"0 0 0;0 0 0\r\n", "Equador Greenwich\n"},
		{"-0 30 0;0 0 0\n", "Norte Greenwich\n"},
		{"-0 -0 -0;-0 -0 -0\r\n", "Equador Greenwich\n"},
		// Fields left out.
		{"12;-5\n", "Norte Oeste\n"},
		{"-23;-46\r\n", "Sul Oeste\n"},
		{"12 30;-5 0\n", "Norte Oeste\n"},
		{";\n", "Equador Greenwich\n"},
		{";\r\n", "Equador Greenwich\n"},
		{"-0 30;0\r\n", "Norte Greenwich\n"},
		{"0;0\n", "Equador Greenwich\n"},
		// Decimals, and fields cut to their widths.
		{"-23.5 32.25 51.125;-46.5 38.25 10.125\n", "Sul Oeste\n"},
		{"-0.5;-0.5\n", "Equador Oeste\n"},
		{"0001;0001\n", "Equador Leste\n"},
		{"0 0.5 0;0 .5\n", "Equador Leste\n"},
		{"0 0 0.0001;0 0 0.0001\r\n", "Equador Greenwich\n"},
		{"-90. 59. 59.999;-180. 59. 59.999\n", "Sul Oeste\n"},
		{"0 0 0;-0.0001\n", "Equador Greenwich\n"},
		{"12.3456789 1 123456789;1 12 1.23456789\r\n", "Norte Leste\n"},
		// The split's odd corners.
		{"23  30 15;1 2 3\n", "Norte Leste\n"},
		{" 23 30;46\n", "Norte Leste\n"},
		{"-1 60 ;-1 60 \n", "Equador Greenwich\n"},
		{"  ;   \r\n", "Equador Greenwich\n"},
		{"1 2  3;0 0  -3\n", "Norte Oeste\n"},
		{"-1 0 30 15;-0 0  -1\r\n", "Sul Oeste\n"},
		{"-1234 0 0;-12345 0 0\n", "Sul Oeste\n"},
		{"1.2.3;-1-2 3\n", "Norte Oeste\n"},
		{"- 1;0\n", "Norte Greenwich\n"},
		// Degrees that minutes and seconds of the other sign cancel or
		// outweigh, summed as the plain way sums them.
		{"-1 60;-1 30 1800\n", "Equador Greenwich\n"},
		{"-1 0 0.25;0 0 0\n", "Sul Greenwich\n"},
		{"-1 0 3600;1 0 -3600\r\n", "Equador Greenwich\n"},
		{"-1 14 2760;-1 16 2640\n", "Norte Oeste\n"},
		{"-1 59 60;-1 50 600\r\n", "Sul Leste\n"},
		{"-2 99 999.9;-29 99 99999\n", "Sul Leste\n"},
		{"-30 99 99999;-1. 99 99\n", "Sul Leste\n"},
		{"-1.5 30 0;-1.5 90 0\n", "Sul Greenwich\n"},
		{"5 -300 0;0 -0 -0.1\n", "Norte Oeste\n"},
		{"-0 -1 60;0 1 -60\n", "Equador Greenwich\n"},
		{"0 -20 2400;-0 20 -2400\r\n", "Norte Oeste\n"},
		{"1 -59 -59.99;-1 59 59.99\n", "Norte Oeste\n"},
		{"1 -60 0;-1 0 3600\n", "Norte Greenwich\n"},
		{"0 1 -60;0 -1 61\n", "Equador Leste\n"},
		{"0 .5 -1;0 1. -59.99\n", "Norte Leste\n"},
		// Seconds past a sign or a blank that outweigh the degrees.
		{"1 0 -3601;5\n", "Sul Leste\n"},
		{"-1 0  3601;-5\n", "Norte Oeste\n"},
		{"5;1 0 -3601\n", "Norte Oeste\n"},
		{"5;-1 0  3601\n", "Norte Leste\n"},
		// Signs, blanks and zeros that atof reads past.
		{"+23 32 51;-046 38 10\n", "Norte Oeste\n"},
		{"+0 -30;+1\n", "Sul Leste\n"},
		{"-23 32 51;-46 38 10 \n", "Sul Oeste\n"},
		{"-23 32 51;-46 38 10\t\r\n", "Sul Oeste\n"},
		{"-23 32 51 ;-46 38\t\n", "Sul Oeste\n"},
		{"\t-5;\t-5\n", "Sul Oeste\n"},
		{"1\t2;\t+0\t1\n", "Norte Greenwich\n"},
		{"0 0 \t -1;0 0 \t\t+1\r\n", "Sul Leste\n"},
		{"007 05 03;-0007 000 00.50\n", "Norte Leste\n"},
		// A space after the ';' leaves the longitude's degrees empty.
		{"-23 32 51; -46 38 10\n", "Sul Oeste\n"},
		{"-23 32 51; 46 38 10\r\n", "Sul Leste\n"},
		{"1; -1 61\n", "Norte Leste\n"},
		{"1; -1 59\n", "Norte Oeste\n"},
		{"1;  -1\n", "Norte Oeste\n"},
		{"1;   \n", "Norte Greenwich\n"},
	};
	for (const auto &c : cases) {
		const padded_line line(c.line);
		EXPECT_EQ(quick_answer(line), c.answer) << c.line;
		EXPECT_EQ(plain_answer(line), c.answer) << c.line;
	}
}

// The rare forms go the plain way: a byte other than digits, points,
// signs, blanks and ';' (but for a CR before the newline), no ';' or two, a
// second point or a sign before a blank or a sign in a number, a line too
// long for the masks. The plain way's answers to them stand beside.
TEST(responde_janela, leaves_rare_forms_to_the_plain_way)
{
	const struct {
		std::string line;
		std::string_view answer;
	} cases[] = {
		{"nan;nan\n", "Norte Leste\n"},
		{"1e5 0 0;0 0 0\n", "Norte Greenwich\n"},
		{"0 0 0;0x1\n", "Equador Leste\n"},
		{"0 0 inf;0\n", "Norte Greenwich\n"},
		{"0 0 0;0 0 \t-INF\n", "Equador Oeste\n"},
		{"1\r;1\n", "Norte Leste\n"},
		{"1 2\r3;1\n", "Norte Leste\n"},
		{"1\v;\f-1\n", "Norte Oeste\n"},
		{std::string("1;\0", 3) + "\n", "Norte Greenwich\n"},
		{"0\r\n", "Equador Greenwich\n"},
		{"-5\n", "Equador Oeste\n"},
		{"-004 3\r\n", "Equador Oeste\n"},
		{"1 2 \r\n", "Equador Leste\n"},
		{"\n", "Equador Greenwich\n"},
		{"\r\n", "Equador Greenwich\n"},
		{"1;2;3\n", "Norte Leste\n"},
		{"0 0 1..;0 0 -.1.\n", "Norte Oeste\n"},
		{"0 0 - 1;0\n", "Equador Greenwich\n"},
		{"+-0 +0 +.0;-+0 -+1 +1\n", "Equador Leste\n"},
		{"0 0 +-1;0 0 -\t1\n", "Equador Greenwich\n"},
		{"1;2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27\n", "Norte Leste\n"},
	};
	for (const auto &c : cases) {
		const padded_line line(c.line);
		EXPECT_TRUE(quick_answer(line).empty()) << c.line;
		EXPECT_EQ(plain_answer(line), c.answer) << c.line;
	}
}

// Degrees and minutes near the bounds below which the fields after them
// cannot outweigh them (minutes and seconds below 60), with the most and the
// least minutes and seconds of either sign, in both texts.
TEST(responde_janela, agrees_with_the_plain_way_at_the_bounds_of_the_degrees)
{
	const char *const graus[] = {"-0", "-1", "-2", "-3", "-9", "-01", "-02", "-10", "-29", "-30", "-1.", "-2.", "-1.9",
	                             "-.5", "-", "0", "1", "", "+1", "01", "-0.9", "+0", "\t-1"};
	const char *const minutos[] = {"0", "1", "59", "60", "99", "9.", "-0", "-9", "", "-59", "-60", "5.", "-6", "+1"};
	const char *const segundos[] = {"0",     "1",      "59.9", "999.9", "999", "1000",  "3600", "9999", "99999", "0.1",
	                                "-1",    "",       "59.99", "60",   "-59.99", "-60", "060",  "00059", "+59"};
	std::vector<std::string> textos;
	for (const char *g : graus)
		for (const char *m : minutos)
			for (const char *s : segundos)
				textos.push_back(std::string(g) + ' ' + m + ' ' + s);
	for (std::size_t i = 0; i < textos.size(); ++i) {
		const padded_line line(textos[i] + ';' + textos[textos.size() - 1 - i] + (i % 2 ? "\r\n" : "\n"));
		ASSERT_EQ(quick_answer(line), plain_answer(line)) << line.view();
	}
}

// Fields of every width from 1 to 9 digits, with and without a sign ('-'
// or '+'), a point, leading zeros and leading tabs, sometimes left out.
std::string field(std::mt19937 &random)
{
	std::string f;
	if (random() % 8 == 0)
		f += '\t';
	if (random() % 3 == 0)
		f += random() % 4 == 0 ? '+' : '-';
	if (random() % 6 == 0)
		f += '0';
	const unsigned digits = 1 + random() % 9;
	const unsigned point = random() % 3 == 0 ? random() % (digits + 1) : digits + 1;
	for (unsigned d = 0; d < digits; ++d) {
		if (d == point)
			f += '.';
		f += static_cast<char>('0' + (d == 0 && random() % 4 != 0 ? 1 + random() % 9 : random() % 10));
	}
	return f;
}

// Sometimes a blank before a text (so that its degrees are empty), and
// between its fields a space, now and then two.
std::string text(std::mt19937 &random)
{
	std::string t = random() % 8 == 0 ? " " : "";
	t += field(random);
	for (unsigned more = random() % 3; more > 0; --more)
		t += (random() % 10 == 0 ? "  " : " ") + field(random);
	return t;
}

// A record line with LF or CR LF, now and then a space or a tab before the
// newline, half the time one byte of it replaced by one of the bytes that
// change how it is split or read; `honest` when not.
std::string random_record(std::mt19937 &random, bool &honest)
{
	std::string line = text(random) + ';' + text(random);
	if (random() % 6 == 0)
		line += random() % 2 ? ' ' : '\t';
	honest = random() % 2 == 0;
	if (!honest) {
		const std::string_view replacements = " ;.-+0e\rx\t\v";
		line[random() % line.size()] = replacements[random() % replacements.size()];
	}
	return line + (random() % 2 ? "\r\n" : "\n");
}

TEST(responde_janela, agrees_with_the_plain_way_on_random_records)
{
	std::mt19937 random(2024);
	int quick = 0;
	for (int round = 0; round < 200000; ++round) {
		bool honest;
		const padded_line line(random_record(random, honest));
		const std::string answer = quick_answer(line);
		ASSERT_TRUE(!answer.empty() || !honest || line.size >= structure_width) << line.view();
		if (answer.empty())
			continue;
		++quick;
		ASSERT_EQ(answer, plain_answer(line)) << line.view();
	}
	EXPECT_GT(quick, 140000);
}

// The program's answers, the lines read in pieces of several sizes, against
// the plain way's answer to each line up to the terminating line.
std::string plain_answers(std::string_view input)
{
	std::string answers;
	while (!input.empty()) {
		const std::size_t length = std::min(input.find('\n'), input.size() - 1) + 1;
		const std::string line(input.substr(0, length));
		input.remove_prefix(length);
		if (e_linha_final(line))
			break;
		answers += resposta_por_regra(padded_line(line).view());
	}
	return answers;
}

TEST(hemisphere_finder, writes_what_the_plain_way_writes)
{
	// The quick way, and the plain reading run whole, against the plain
	// answer to each line.
	std::mt19937 random(23);
	for (int round = 0; round < 40; ++round) {
		std::string input;
		for (unsigned lines = random() % 3000; lines > 0; --lines) {
			const unsigned kind = random() % 50;
			bool honest;
			input += kind == 0   ? "0\r\n"
			         : kind == 1 ? std::string(70 + random() % 100, '1') + "\n"
			                     : random_record(random, honest);
		}
		if (round % 4 != 3)
			input += round % 4 == 0 ? "0\n" : round % 4 == 1 ? "0\n1;1\n" : "-1;1";
		const std::string expected = plain_answers(input);
		for (const std::size_t chunk : {0, 1, 7, 64, 4096}) {
			ASSERT_EQ(run_in_memory(hemisphere_finder_quick, input, chunk), expected) << round << ' ' << chunk;
			ASSERT_EQ(run_in_memory(hemisphere_finder_plain, input, chunk), expected) << round << ' ' << chunk;
		}
	}
}

// The quick way answers all the lines of 64 bytes at once: short lines of
// every odd shape, side by side in every order, get the plain way's answer
// whatever lies before and after them, a field shorter than its width or a
// text left empty included.
TEST(hemisphere_finder, writes_what_the_plain_way_writes_for_short_lines_side_by_side)
{
	const char *const linhas[] = {";2\n",     ";-2\n",      "5;\n",     "-5;\r\n",   "1 ;\n",      " 1;2\n",
	                              ";\n",      "0;0\n",      "-1 2;3\n", "-0 1;-9\r\n", "12345;1\n", ";1234\n",
	                              "-2 3 4;5\n", "1 2 3;\n",   ";  5\n",   "1  ;-1\n",   "-.5;.5\n",   "-9 -1;1 -1\n",
	                              "5\n",      "0\r\n",     "-1;1;1\n", "+1;\t-1\n", "; -1 61\n",  "0 -1 60;0 1\t\n",
	                              "1;1\v\n", "\n"};
	std::mt19937 random(26);
	for (int round = 0; round < 200; ++round) {
		std::string input;
		for (unsigned lines = 1 + random() % 40; lines > 0; --lines)
			input += linhas[random() % std::size(linhas)];
		input += "0\n";
		const std::string expected = plain_answers(input);
		for (const std::size_t chunk : {0, 5})
			ASSERT_EQ(run_in_memory(hemisphere_finder_quick, input, chunk), expected) << input;
	}
}

// Rare lines go to the plain reading one at a time, alone or in runs: the
// honest lines around them, and a terminating line among them or just
// after them, still come out as the plain way writes them.
TEST(hemisphere_finder, writes_what_the_plain_way_writes_around_rare_lines)
{
	std::mt19937 random(25);
	for (const unsigned rare : {1u, 2u, 3u, 7u, 40u, 300u, 3000u}) {
		for (const bool final_inside : {false, true}) {
			std::string input;
			bool honest;
			for (unsigned i = 0; i < 20; ++i)
				input += random_record(random, honest);
			for (unsigned i = 0; i < rare; ++i) {
				input += i % 3 == 0 ? "1e1 2 3;-4 5 6\n" : i % 3 == 1 ? "-1\v2;1\n" : "0 0 0;0.5.\r\n";
				if (final_inside && i == rare / 2)
					input += "0\n";
				if (i % 5 == 4)
					input += random_record(random, honest);
			}
			for (unsigned i = 0; i < 200; ++i)
				input += random_record(random, honest);
			input += "0\n-1;1\n";
			const std::string expected = plain_answers(input);
			for (const std::size_t chunk : {0, 1, 64, 4096})
				ASSERT_EQ(run_in_memory(hemisphere_finder_quick, input, chunk), expected) << rare << ' ' << chunk;
		}
	}
}

} // namespace
