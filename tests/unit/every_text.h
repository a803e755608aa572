#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Calls visit(text, k) for every text of `shortest` to `longest` characters
// of the alphabet, k counting the texts of each length from 0.
template <typename Visit>
void for_every_text(std::string_view alphabet, std::size_t shortest, std::size_t longest, Visit visit)
{
	std::string text;
	for (std::size_t length = shortest; length <= longest; ++length) {
		std::size_t combinations = 1;
		for (std::size_t i = 0; i < length; ++i)
			combinations *= alphabet.size();
		for (std::size_t k = 0; k < combinations; ++k) {
			text.clear();
			for (std::size_t rest = k, i = 0; i < length; ++i, rest /= alphabet.size())
				text += alphabet[rest % alphabet.size()];
			visit(std::string_view(text), k);
		}
	}
}
