#include "every_text.h"
#include "recipe_totals.h"

#include <gtest/gtest.h>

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
