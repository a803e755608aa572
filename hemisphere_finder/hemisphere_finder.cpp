#include "hemisphere_finder.h"

#include "decimal_reader.h"
#include "line_reader.h"
#include "output_writer.h"
#include "quick_ways.h"
#include "strpos.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace {

constexpr char csplit[1] = {';'};

// The answers by the bits of `respostas`, each in short_text_room bytes, zeros
// past its text, written as one block; "" where a text is below and above zero.
constexpr char guardadas[16][short_text_room] = {
	"Equador Greenwich\n", "Sul Greenwich\n", "Equador Oeste\n", "Sul Oeste\n",
	"Norte Greenwich\n",   "",                "Norte Oeste\n",   "",
	"Equador Leste\n",     "Sul Leste\n",     "",                "",
	"Norte Leste\n",
};

// The field at the front of the text, taken off it with the space that ends
// it. The text's last character always stays in the field that is open when
// it comes, even a space, so only a space before it ends a field.
std::string_view tira_campo(std::string_view &texto)
{
	std::size_t x = 0;
	while (x + 1 < texto.size() && texto[x] != ' ')
		++x;
	if (x + 1 >= texto.size())
		return std::exchange(texto, {});
	const std::string_view campo = texto.substr(0, x);
	texto.remove_prefix(x + 1);
	return campo;
}

// Degrees before the first space, minutes up to the second, seconds the
// rest, each cut to its width and converted as atof converts it, summed.
unsigned sinais(std::string_view texto, std::size_t largura_graus)
{
	const double graus = read_decimal(tira_campo(texto).substr(0, largura_graus));
	const double minutos = read_decimal(tira_campo(texto).substr(0, largura_minutos));
	return classe(graus + minutos / 60 + read_decimal(texto.substr(0, largura_segundos)) / 3600);
}

} // namespace

const std::array<std::string_view, 16> respostas = [] {
	std::array<std::string_view, 16> r{};
	for (std::size_t i = 0; i < r.size(); ++i)
		r[i] = guardadas[i];
	return r;
}();

// A line without ';' is all longitude text.
std::string_view resposta_plain(std::string_view linha)
{
	const std::ptrdiff_t p = strpos(linha, csplit);
	const std::string_view latitude = linha.substr(0, p < 0 ? 0 : static_cast<std::size_t>(p));
	const std::string_view longitude = linha.substr(static_cast<std::size_t>(p + 1));
	return respostas[sinais(latitude, largura_graus_latitude) | sinais(longitude, largura_graus_longitude) << 1];
}

// Never inlined: the quick way's one door to the plain reading, whose calls
// count the lines that go plain.
[[gnu::noinline]] bool responde_linha(std::string_view linha, output_writer &out)
{
	if (e_linha_final(linha))
		return false;
	write_short_text(out, resposta_plain(linha));
	return true;
}

void hemisphere_finder_plain(line_reader &in, output_writer &out)
{
	std::string_view linha;
	while (read_line(in, linha, newline::keep) && responde_linha(linha, out)) {
	}
}

void hemisphere_finder(line_reader &in, output_writer &out)
{
	if (quick_ways)
		return hemisphere_finder_quick(in, out);
	return hemisphere_finder_plain(in, out);
}
