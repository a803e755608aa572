#include "recipe_totals.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// Every line of up to four bytes from the bytes that matter to an order
// line: each that the quick way takes adds what the plain way adds.
TEST(adiciona_pedido_curto, adds_what_adiciona_pedido_adds)
{
	const std::string alphabet = std::string("09 -+x\t/:") + '\0';
	int taken = 0;
	std::string line;
	for (std::size_t length = 0; length <= 4; ++length) {
		std::size_t combinations = 1;
		for (std::size_t i = 0; i < length; ++i)
			combinations *= alphabet.size();
		for (std::size_t k = 0; k < combinations; ++k) {
			line.clear();
			for (std::size_t rest = k, i = 0; i < length; ++i, rest /= alphabet.size())
				line += alphabet[rest % alphabet.size()];
			pedidos quick{5, 7};
			pedidos plain{5, 7};
			if (!adiciona_pedido_curto(quick, line)) {
				EXPECT_EQ(quick.lotes_milho, 5u) << '"' << line << '"';
				EXPECT_EQ(quick.lotes_coco, 7u) << '"' << line << '"';
				continue;
			}
			++taken;
			adiciona_pedido(plain, line);
			EXPECT_EQ(quick.lotes_milho, plain.lotes_milho) << '"' << line << '"';
			EXPECT_EQ(quick.lotes_coco, plain.lotes_coco) << '"' << line << '"';
		}
	}
	EXPECT_EQ(taken, 4);
}

} // namespace
