#include "hemisphere_finder.h"

#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "strpos.h"

#include <cstddef>
#include <string_view>

namespace {

constexpr char csplit[1] = {';'};

// How many characters of each field are converted.
constexpr std::size_t largura_graus_latitude = 3;
constexpr std::size_t largura_graus_longitude = 4;
constexpr std::size_t largura_minutos = 2;
constexpr std::size_t largura_segundos = 5;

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
	return atof_view(campo.substr(0, largura));
}

double coordenada(std::string_view texto, std::size_t largura_graus)
{
	const campos c = separa_campos(texto);
	const double graus = converte(c.graus, largura_graus);
	const double minutos = converte(c.minutos, largura_minutos);
	const double segundos = converte(c.segundos, largura_segundos);
	return (graus + minutos / 60) + segundos / 3600;
}

// 0 below zero, 1 at zero (a negative zero included), 2 otherwise, which
// takes in a value that is not a number.
int classe(double valor)
{
	if (valor < 0)
		return 0;
	if (valor == 0)
		return 1;
	return 2;
}

// Indexed by the classes of the latitude and of the longitude.
constexpr std::string_view respostas[3][3] = {
	{"Sul Oeste\n", "Sul Greenwich\n", "Sul Leste\n"},
	{"Equador Oeste\n", "Equador Greenwich\n", "Equador Leste\n"},
	{"Norte Oeste\n", "Norte Greenwich\n", "Norte Leste\n"},
};

// The terminating line is "0" and its newline, or any two characters
// beginning with '0' at the end of input without a newline. A last line
// "0" without its newline ends the input too.
bool e_linha_final(std::string_view linha)
{
	return linha.starts_with('0') && linha.size() <= 2;
}

// A line without ';' is all longitude text.
void responde(std::string_view linha, output_writer &out)
{
	const std::ptrdiff_t p = strpos(linha, csplit);
	const std::size_t inicio_longitude = static_cast<std::size_t>(p + 1);
	const std::string_view latitude_texto = linha.substr(0, p < 0 ? 0 : static_cast<std::size_t>(p));
	const std::string_view longitude_texto = linha.substr(inicio_longitude);
	const double latitude = coordenada(latitude_texto, largura_graus_latitude);
	const double longitude = coordenada(longitude_texto, largura_graus_longitude);
	write_text(out, respostas[classe(latitude)][classe(longitude)]);
}

} // namespace

void hemisphere_finder(line_reader &in, output_writer &out)
{
	std::string_view linha;
	while (read_line(in, linha, newline::keep) && !e_linha_final(linha))
		responde(linha, out);
}
