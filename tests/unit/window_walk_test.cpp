#include "window_walk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// A walk whose classifier takes lines of digits alone and refuses any
// other; a line "end" ends it. Every line is kept in the order taken.
struct walk_record {
	std::vector<std::string> lines;
	std::size_t quick = 0, plain = 0, windows = 0;
	bool ended = false;
};

walk_record walk(std::string_view input, std::size_t chunk)
{
	walk_record w;
	line_reader in = memory_reader(input, chunk);
	const auto take_window = [&](const char *window, const structure_masks &m, std::uint64_t newlines) {
		++w.windows;
		std::size_t start = 0;
		for (; newlines != 0; newlines &= newlines - 1) {
			const auto end = static_cast<std::size_t>(std::countr_zero(newlines));
			const std::uint64_t line_bits = ((std::uint64_t{1} << (end - start)) - 1) << start;
			if (end == start || (m.digit & line_bits) != line_bits)
				break;
			w.lines.emplace_back(window + start, end - start);
			++w.quick;
			start = end + 1;
		}
		return start;
	};
	const auto take_line = [&](std::string_view line) {
		w.lines.emplace_back(line);
		++w.plain;
		return line != "end";
	};
	w.ended = walk_windows(in, newline::drop, take_window, take_line);
	return w;
}

std::vector<std::string> lines_of(const std::string &text)
{
	std::vector<std::string> lines;
	for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
		end = std::min(text.find('\n', start), text.size());
		lines.push_back(text.substr(start, end - start));
	}
	return lines;
}

std::string repeated(const std::string &line, std::size_t count)
{
	std::string text;
	for (std::size_t i = 0; i < count; ++i)
		text += line;
	return text;
}

TEST(walk_windows, takes_every_line_once_in_order_however_the_input_comes)
{
	const std::string input = "12\n345\n\nx7\n" + std::string(70, '8') + "\n9\nend\n11\n";
	const std::vector<std::string> upto_end = lines_of(input.substr(0, input.find("end\n") + 3));
	for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{64}}) {
		const walk_record w = walk(input, chunk);
		EXPECT_EQ(w.lines, upto_end) << "chunk " << chunk;
		EXPECT_TRUE(w.ended);
	}
	const walk_record unended = walk("1\n2\n3", 0);
	EXPECT_EQ(unended.lines, (std::vector<std::string>{"1", "2", "3"}));
	EXPECT_FALSE(unended.ended);
}

TEST(walk_windows, a_rare_line_goes_the_plain_way_alone)
{
	std::string input;
	std::size_t rare = 0;
	for (int i = 0; i < 20000; ++i) {
		const bool odd_one = i % 7 == 3;
		input += odd_one ? "1x2\n" : std::to_string(i) + "\n";
		rare += odd_one;
	}
	const walk_record w = walk(input, 0);
	// Besides the rare lines, only those cut by the end of the bytes read
	// at a time, one a fill of the reader's buffer.
	EXPECT_EQ(w.lines, lines_of(input));
	EXPECT_GE(w.plain, rare);
	EXPECT_LE(w.plain - rare, 2 + input.size() / 4000);
}

TEST(walk_windows, rare_lines_in_a_row_are_barely_tried)
{
	const std::size_t count = 20000;
	const std::string rare = repeated("1x2\n", count);
	const walk_record alone = walk(rare, 0);
	EXPECT_EQ(alone.lines, lines_of(rare));
	// A run doubles up to 64 lines untried while each line tried is refused.
	EXPECT_LE(alone.windows, count / 60 + 2 * rare.size() / 4000);
	// The honest lines after them go plain only for the last run.
	const std::string input = rare + repeated("345\n", count);
	const walk_record w = walk(input, 0);
	EXPECT_EQ(w.lines, lines_of(input));
	EXPECT_LE(w.plain, count + 64 + 2 * input.size() / 4000);
}

} // namespace
