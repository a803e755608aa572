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

struct campos {
	std::string_view graus;
	std::string_view minutos;
	std::string_view segundos;
};

// The end of the field that starts at `inicio`: the first space from there
// on, or the end of the text. The text's last character always stays in the
// field that is open when it comes, even when it is a space, so only a space
// before the last character ends a field.
std::size_t fim_do_campo(std::string_view texto, std::size_t inicio)
{
	const std::size_t ultimo = texto.size() - 1;
	std::size_t x = inicio;
	while (x < ultimo && texto[x] != ' ')
		++x;
	return x == ultimo ? texto.size() : x;
}

// Degrees before the first space, minutes up to the second, seconds the rest.
campos separa_campos(std::string_view texto)
{
	if (texto.empty())
		return {};
	const std::size_t fim_graus = fim_do_campo(texto, 0);
	if (fim_graus == texto.size())
		return {texto, {}, {}};
	const std::size_t inicio_minutos = fim_graus + 1;
	const std::size_t fim_minutos = fim_do_campo(texto, inicio_minutos);
	if (fim_minutos == texto.size())
		return {texto.substr(0, fim_graus), texto.substr(inicio_minutos), {}};
	return {texto.substr(0, fim_graus), texto.substr(inicio_minutos, fim_minutos - inicio_minutos),
	        texto.substr(fim_minutos + 1)};
}

double converte(std::string_view campo, std::size_t largura)
{
	return read_decimal(campo.substr(0, largura));
}

// The answers, each in short_text_room bytes of storage, zeros past its
// text, so that it can be written as one block.
constexpr char guardadas[3][3][short_text_room] = {
	{"Sul Oeste\n", "Sul Greenwich\n", "Sul Leste\n"},
	{"Equador Oeste\n", "Equador Greenwich\n", "Equador Leste\n"},
	{"Norte Oeste\n", "Norte Greenwich\n", "Norte Leste\n"},
};

constexpr auto tamanhos = [] {
	std::array<std::array<std::size_t, 3>, 3> t{};
	for (std::size_t latitude = 0; latitude < 3; ++latitude)
		for (std::size_t longitude = 0; longitude < 3; ++longitude)
			t[latitude][longitude] = std::char_traits<char>::length(guardadas[latitude][longitude]);
	return t;
}();

double soma(double graus, double minutos, double segundos)
{
	return (graus + minutos / 60) + segundos / 3600;
}

double coordenada(std::string_view texto, std::size_t largura_graus)
{
	const campos c = separa_campos(texto);
	return soma(converte(c.graus, largura_graus), converte(c.minutos, largura_minutos),
	            converte(c.segundos, largura_segundos));
}

int classe(double valor)
{
	if (valor < 0)
		return 0;
	if (valor == 0)
		return 1;
	return 2;
}

} // namespace

std::string_view respostas(int latitude, int longitude)
{
	return {guardadas[latitude][longitude], tamanhos[latitude][longitude]};
}

// "0" and its newline, or any two characters beginning with '0' at the end
// of input without a newline. A last line "0" without its newline ends the
// input too.
bool e_linha_final(std::string_view linha)
{
	return linha.starts_with('0') && linha.size() <= 2;
}

// A line without ';' is all longitude text.
std::string_view resposta_plain(std::string_view linha)
{
	const std::ptrdiff_t p = strpos(linha, csplit);
	const std::string_view latitude = linha.substr(0, p < 0 ? 0 : static_cast<std::size_t>(p));
	const std::string_view longitude = linha.substr(static_cast<std::size_t>(p + 1));
	return respostas(classe(coordenada(latitude, largura_graus_latitude)),
	                 classe(coordenada(longitude, largura_graus_longitude)));
}

// Every line the plain way, or when the quick ways are on, each where
// responde_linhas_quick sends it.
void hemisphere_finder(line_reader &in, output_writer &out)
{
	if (quick_ways)
		return responde_linhas_quick(in, out);
	std::string_view linha;
	while (read_line(in, linha, newline::keep) && !e_linha_final(linha))
		write_short_text(out, resposta_plain(linha));
}
