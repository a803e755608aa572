#include "hemisphere_finder.h"

#include "decimal_reader.h"
#include "line_reader.h"
#include "output_writer.h"
#include "quick_ways.h"
#include "strpos.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

constexpr char csplit[1] = {';'};

// Each answer in short_text_room bytes, zeros after it, written as one block.
constexpr char guardadas[16][short_text_room] = {
	"Equador Greenwich\n", "Sul Greenwich\n", "Equador Oeste\n", "Sul Oeste\n",
	"Norte Greenwich\n",   "",                "Norte Oeste\n",   "",
	"Equador Leste\n",     "Sul Leste\n",     "",                "",
	"Norte Leste\n",
};

// The field at the front of the text, taken off with its space: the text's
// last character stays in the field open when it comes, even a space.
std::string_view tira_campo(std::string_view &texto)
{
	const std::size_t x = texto.substr(0, texto.empty() ? 0 : texto.size() - 1).find(' ');
	const std::string_view campo = texto.substr(0, x);
	texto = x == std::string_view::npos ? std::string_view() : texto.substr(x + 1);
	return campo;
}

// Degrees, minutes, seconds (the rest), each cut and read as atof reads it.
unsigned sinais(std::string_view texto, std::size_t largura_graus)
{
	const double graus = read_decimal_plain(tira_campo(texto).substr(0, largura_graus));
	const double minutos = read_decimal_plain(tira_campo(texto).substr(0, largura_minutos));
	return classe(graus + minutos / 60 + read_decimal_plain(texto.substr(0, largura_segundos)) / 3600);
}

} // namespace

const std::array<std::string_view, 16> respostas = [] {
	std::array<std::string_view, 16> r{};
	for (std::size_t i = 0; i < r.size(); ++i)
		r[i] = guardadas[i];
	return r;
}();

// A line without ';' is all longitude text.
std::string_view resposta_por_regra(std::string_view linha)
{
	const std::ptrdiff_t p = strpos(linha, csplit);
	const std::string_view latitude = linha.substr(0, p < 0 ? 0 : static_cast<std::size_t>(p));
	const std::string_view longitude = linha.substr(static_cast<std::size_t>(p + 1));
	return respostas[sinais(latitude, largura_graus_latitude) | sinais(longitude, largura_graus_longitude) << 1];
}

// Never inlined: its calls count the lines that go the plain way.
[[gnu::noinline]] bool responde_linha(std::string_view linha, output_writer &out)
{
	if (e_linha_final(linha))
		return false;
	write_short_text(out, resposta_por_regra(linha));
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
