/*
 * Checks the quick and plain hemisphere answers against a slower reading that splits each line by
 * hand and converts with strtod, aborting on any difference. The reference skips the input's first
 * byte, which run_on_fuzz_input spends on the chunk size, so all of them answer the same lines. A
 * second pass hands lines one at a time to responde_janela and holds it to resposta_por_regra.
 */
#include "fuzz_input.h"
#include "hemisphere_finder.h"
#include "line_reader.h"
#include "output_writer.h"
#include "structure_scan.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A second, character-by-character reading of the same rules, converting
// with strtod, against which the program's answers are checked.
struct reference_fields {
	std::string field[3];
};

reference_fields split_like_the_rule(std::string_view text)
{
	reference_fields f;
	int cont = 0;
	const std::size_t n = text.size();
	for (std::size_t x = 0; x < n; ++x) {
		const char c = text[x];
		// The last character joins the open field even when it is a space, and from the third
		// field on spaces are kept too, so cont stays at 2 or below: "-1 30 " gives "-1", "30 "
		// and "".
		if (cont < 2 && (c == ' ' || x == n - 1)) {
			if (x == n - 1)
				f.field[cont] += c;
			++cont;
		} else {
			f.field[cont] += c;
		}
	}
	return f;
}

double reference_value(std::string_view text, std::size_t degrees_width)
{
	const reference_fields f = split_like_the_rule(text);
	const std::size_t widths[3] = {degrees_width, 2, 5};
	double v[3];
	for (int i = 0; i < 3; ++i) {
		// "-123" cut to the latitude's 3 characters reads as -12, to the longitude's 4 as -123; an
		// empty field reads as 0.
		const std::string cut = f.field[i].substr(0, widths[i]);
		v[i] = std::strtod(cut.c_str(), nullptr);
	}
	// Each part keeps its own sign, so "-1 60 0" sums to exactly 0 and counts as the equator.
	return (v[0] + v[1] / 60) + v[2] / 3600;
}

std::string reference_answers(std::string_view input)
{
	std::string answers;
	while (!input.empty()) {
		const std::size_t newline_at = input.find('\n');
		const std::size_t length = newline_at == std::string_view::npos ? input.size() : newline_at + 1;
		const std::string_view line = input.substr(0, length);
		input.remove_prefix(length);
		// A final "0" without newline ends the input as well, and so does "05" there.
		if (line[0] == '0' && line.size() <= 2)
			break;
		const std::size_t semicolon = line.find(';');
		const std::string_view latitude =
			semicolon == std::string_view::npos ? std::string_view() : line.substr(0, semicolon);
		const std::string_view longitude =
			semicolon == std::string_view::npos ? line : line.substr(semicolon + 1);
		const double lat = reference_value(latitude, 3);
		const double lon = reference_value(longitude, 4);
		// NaN fails both comparisons and so gets Norte or Leste.
		answers += lat < 0 ? "Sul " : lat == 0 ? "Equador " : "Norte ";
		answers += lon < 0 ? "Oeste\n" : lon == 0 ? "Greenwich\n" : "Leste\n";
	}
	return answers;
}

// Each line that the quick way answers, with the reader's padding behind
// it, must get the plain way's answer.
void check_quick_answers(std::string_view input)
{
	while (!input.empty()) {
		const std::size_t newline_at = input.find('\n');
		const std::size_t length = newline_at == std::string_view::npos ? input.size() : newline_at + 1;
		const std::string padded = std::string(input.substr(0, length)) + std::string(line_padding, '5');
		const std::string_view line(padded.data(), length);
		input.remove_prefix(length);
		if (newline_at == std::string_view::npos)
			break;
		std::string quick;
		output_writer out = memory_writer(quick);
		const std::size_t taken =
			length <= structure_width ? responde_janela(padded.data(), scan_structure(padded.data()), std::uint64_t{1} << (length - 1), out) : 0;
		flush_output(out);
		// Zero bytes taken means the line was left to the plain way, so there is nothing to
		// compare.
		if (taken == length && quick != resposta_por_regra(line))
			std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string expected = reference_answers(
		std::string_view(reinterpret_cast<const char *>(data), size).substr(size > 0 ? 1 : 0));
	if (run_on_fuzz_input(data, size, hemisphere_finder_quick) != expected ||
	    run_on_fuzz_input(data, size, hemisphere_finder_plain) != expected)
		std::abort();
	check_quick_answers(std::string_view(reinterpret_cast<const char *>(data), size).substr(size > 0 ? 1 : 0));
	return 0;
}
