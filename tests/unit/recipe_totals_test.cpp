#include "every_text.h"
#include "filter_in_memory.h"
#include "numbers.h"
#include "output_writer.h"
#include "recipe_totals.h"

#include <gtest/gtest.h>

#include <bit>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace {

// Every line of up to four bytes from the bytes that matter to an order
// line: each that the quick way takes adds what the plain way adds.
TEST(adiciona_pedido_curto, adds_what_adiciona_pedido_adds)
{
	const std::string alphabet = std::string("09 -+x\t/:") + '\0';
	int taken = 0;
	for_every_text(alphabet, 0, 4, [&](std::string_view line, std::size_t) {
		pedidos quick{5, 7};
		pedidos plain{5, 7};
		if (!adiciona_pedido_curto(quick, line)) {
			EXPECT_EQ(quick.lotes_milho, 5u) << '"' << line << '"';
			EXPECT_EQ(quick.lotes_coco, 7u) << '"' << line << '"';
			return;
		}
		++taken;
		adiciona_pedido(plain, line);
		EXPECT_EQ(quick.lotes_milho, plain.lotes_milho) << '"' << line << '"';
		EXPECT_EQ(quick.lotes_coco, plain.lotes_coco) << '"' << line << '"';
	});
	EXPECT_EQ(taken, 4);
}

// Order lines mostly of the common shape, some changed in one byte, taken
// straight from the bytes and one by one the plain way.
TEST(adiciona_pedidos_curtos, adds_the_lines_the_plain_way_adds_up_to_the_first_of_another_shape)
{
	std::mt19937 random(16);
	const std::string_view replacements = "0 9\n\r-x";
	std::size_t taken_in_all = 0;
	for (int round = 0; round < 20000; ++round) {
		std::string bytes;
		const std::size_t lines = random() % 40;
		for (std::size_t i = 0; i < lines; ++i)
			bytes += std::to_string(random() % 10) + ' ' + std::to_string(random() % 10) + '\n';
		if (!bytes.empty() && random() % 2)
			bytes[random() % bytes.size()] = replacements[random() % replacements.size()];
		const std::size_t q = random() % 50;
		const std::string padded = bytes + "7 7\n7 7\n";

		pedidos quick{3, 4};
		const std::size_t taken = adiciona_pedidos_curtos(quick, std::string_view(padded.data(), bytes.size()), q);
		taken_in_all += taken;

		pedidos plain{3, 4};
		std::size_t expected = 0;
		std::string_view rest = bytes;
		while (expected < q && rest.size() >= 4 && rest[3] == '\n') {
			pedidos one{};
			if (!adiciona_pedido_curto(one, rest.substr(0, 3)))
				break;
			adiciona_pedido(plain, rest.substr(0, 3));
			rest.remove_prefix(4);
			++expected;
		}
		ASSERT_EQ(taken, expected) << bytes;
		ASSERT_EQ(quick.lotes_milho, plain.lotes_milho) << bytes;
		ASSERT_EQ(quick.lotes_coco, plain.lotes_coco) << bytes;
	}
	EXPECT_GT(taken_in_all, 100000u);
}

// A block for the tests below: mostly of the common shape, sometimes with
// a count up to 25 or one byte changed.
std::string random_block(std::mt19937 &random)
{
	const std::string_view replacements = "0 9\n\r-x+:/";
	const unsigned orders = random() % 23;
	std::string block = std::to_string(random() % 8 == 0 ? random() % 26 : orders) + '\n';
	for (unsigned i = 0; i < orders; ++i)
		block += std::to_string(random() % 10) + ' ' + std::to_string(random() % 10) + '\n';
	if (random() % 3 == 0)
		block[random() % block.size()] = replacements[random() % replacements.size()];
	return block;
}

// Whether `bytes` begin with a block that adiciona_bloco_curto must take,
// spelled out line by line; then its length.
std::size_t common_block_length(std::string_view bytes)
{
	if (bytes.size() + folga_bloco_curto < bloco_curto_maximo)
		return 0;
	const std::size_t count_end = bytes.find('\n');
	if (count_end == std::string_view::npos || count_end < 1 || count_end > 2 || bytes[0] < '1' || bytes[0] > '9' ||
	    (count_end == 2 && (bytes[1] < '0' || bytes[1] > '9')))
		return 0;
	const int q = atoi_view(bytes.substr(0, count_end));
	if (q > 20)
		return 0;
	std::size_t at = count_end + 1;
	for (int i = 0; i < q; ++i, at += 4) {
		if (bytes.size() < at + 4 || bytes[at + 3] != '\n')
			return 0;
		pedidos one{};
		if (!adiciona_pedido_curto(one, bytes.substr(at, 3)))
			return 0;
	}
	return at;
}

// Random blocks with random bytes behind them: a block taken whole adds
// what its order lines add the plain way, and exactly the blocks of the
// common shape are taken.
TEST(adiciona_bloco_curto, takes_the_blocks_of_the_common_shape_and_adds_what_the_plain_way_adds)
{
	std::mt19937 random(1620);
	int taken = 0;
	for (int round = 0; round < 100000; ++round) {
		std::string bytes = random_block(random);
		if (random() % 4 == 0)
			bytes.resize(random() % (bytes.size() + 1));
		if (random() % 2)
			bytes += random_block(random);
		std::string padded = bytes;
		for (std::size_t i = 0; i < folga_bloco_curto; ++i)
			padded += "0123456789 \n"[random() % 12];

		pedidos quick{3, 4};
		const std::size_t length = adiciona_bloco_curto(quick, std::string_view(padded.data(), bytes.size()));
		ASSERT_EQ(length, common_block_length(bytes)) << bytes;
		if (length == 0) {
			ASSERT_EQ(quick.lotes_milho, 3u) << bytes;
			ASSERT_EQ(quick.lotes_coco, 4u) << bytes;
			continue;
		}
		++taken;
		pedidos plain{3, 4};
		const std::size_t first_order = bytes.find('\n') + 1;
		for (std::size_t at = first_order; at < length; at += 4)
			adiciona_pedido(plain, std::string_view(bytes).substr(at, 3));
		ASSERT_EQ(quick.lotes_milho, plain.lotes_milho) << bytes;
		ASSERT_EQ(quick.lotes_coco, plain.lotes_coco) << bytes;
	}
	EXPECT_GT(taken, 30000);
}

// The blocks of the largest count, nine in every digit, and a count of one.
TEST(adiciona_bloco_curto, adds_the_largest_and_the_smallest_block)
{
	std::string largest = "20\n";
	for (int i = 0; i < 20; ++i)
		largest += "9 8\n";
	const std::string padding(folga_bloco_curto, '9');
	pedidos p;
	ASSERT_EQ(adiciona_bloco_curto(p, std::string_view((largest + padding).data(), largest.size())), largest.size());
	EXPECT_EQ(p.lotes_milho, 180u);
	EXPECT_EQ(p.lotes_coco, 160u);
	const std::string smallest = "1\n0 7\n0\n9 9\n9 9\n9 9\n";
	ASSERT_EQ(adiciona_bloco_curto(p, std::string_view((smallest + padding).data(), smallest.size())), 6u);
	EXPECT_EQ(p.lotes_milho, 180u);
	EXPECT_EQ(p.lotes_coco, 167u);
}

// Inputs of random blocks, read in pieces of several sizes: the program
// writes what its plain reading writes.
TEST(recipe_totals, writes_what_the_plain_reading_writes)
{
	std::mt19937 random(1621);
	for (int round = 0; round < 300; ++round) {
		std::string input;
		const unsigned blocks = random() % 60;
		for (unsigned block = 0; block < blocks; ++block)
			input += random_block(random);
		if (random() % 4 != 0)
			input += "0\n";
		const std::string expected = run_in_memory(recipe_totals_simples, input);
		for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1 + random() % 200}})
			ASSERT_EQ(run_in_memory(recipe_totals, input, chunk), expected) << input << "chunk " << chunk;
	}
}

// Every half of four digits, high and low, in every lane, beside random
// numbers in the others, and the numbers at the ends of the range: the
// words made side by side are those made one by one.
TEST(quatro_palavras_de_digitos, makes_the_words_of_eight_digit_word)
{
	// atualiza_relatorio puts its words in place on little-endian machines
	// alone: elsewhere the report is made anew and these words are not used.
	if constexpr (std::endian::native != std::endian::little)
		GTEST_SKIP() << "the words are used on little-endian machines alone";
	std::mt19937 random(1622);
	const auto expect_as_eight_digit_word = [](const std::uint32_t (&numbers)[4]) {
		std::uint64_t words[4];
		quatro_palavras_de_digitos(numbers, words);
		for (int lane = 0; lane < 4; ++lane)
			ASSERT_EQ(words[lane], eight_digit_word(numbers[lane])) << numbers[lane] << " in lane " << lane;
	};
	for (std::uint32_t half = 0; half < 10000; ++half)
		for (int lane = 0; lane < 4; ++lane) {
			std::uint32_t numbers[4];
			for (std::uint32_t &n : numbers)
				n = random() % 100000000;
			numbers[lane] = half * 10000 + random() % 10000;
			expect_as_eight_digit_word(numbers);
			numbers[lane] = random() % 10000 * 10000 + half;
			expect_as_eight_digit_word(numbers);
		}
	expect_as_eight_digit_word({0, 99999999, 10000, 9999});
	expect_as_eight_digit_word({99990000, 1, 10000000, 99999998});
}

// The report kept and brought up to date against the report put together
// in full, over totals that grow a little, a lot, go down, turn negative
// and wrap.
TEST(atualiza_relatorio, gives_the_report_put_together_in_full)
{
	std::mt19937_64 random(1616);
	for (int run = 0; run < 200; ++run) {
		relatorio kept;
		pedidos p;
		for (int block = 0; block < 500; ++block) {
			const std::uint64_t kind = random() % 16;
			const std::uint64_t step = kind < 12 ? random() % 40 : kind < 14 ? random() % 100000 : random();
			if (kind == 15) {
				p.lotes_milho -= step % 1000;
			} else {
				p.lotes_milho += step;
				p.lotes_coco += random() % 40;
			}
			ASSERT_EQ(atualiza_relatorio(kept, p), relatorio_completo(p))
				<< "run " << run << ", block " << block;
		}
	}
}

} // namespace
