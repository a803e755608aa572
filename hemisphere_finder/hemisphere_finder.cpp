#include "hemisphere_finder.h"

#include "byte_scan.h"
#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "strpos.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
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

double soma(double graus, double minutos, double segundos)
{
	return (graus + minutos / 60) + segundos / 3600;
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
	return soma(graus, minutos, segundos);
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

// The lines looked at in one pass: two blocks of byte_matches.
constexpr std::size_t linha_curta = 2 * scan_width;
static_assert(linha_curta <= line_padding, "the two blocks end within the padding behind a line");
static_assert(number_padding <= line_padding, "every field has the padding short_decimal reads");

std::uint32_t posicoes(const char *linha, char c)
{
	return byte_matches(linha, c) | byte_matches(linha + scan_width, c) << scan_width;
}

// The field [inicio, fim) of the line cut to `largura` characters, taken
// apart as a short decimal.
short_decimal_parts campo_curto(const char *linha, std::size_t inicio, std::size_t fim, std::size_t largura)
{
	return read_short_decimal(std::string_view(linha + inicio, std::min(fim - inicio, largura)));
}

// m / 60 for minutes of 0 to 99, and s / 3600 for seconds of 0 to 999 and
// of 0.0 to 99.9, each worked out as `soma` works it out from the converted
// field. A division by a constant is the same whether the compiler or the
// processor does it, and gives the negation of its result for a negated
// number.
constexpr auto minutos_por_60 = [] {
	std::array<double, 100> tabela{};
	for (std::size_t m = 0; m < tabela.size(); ++m)
		tabela[m] = static_cast<double>(m) / 60;
	return tabela;
}();

constexpr std::uint32_t segundos_na_tabela = 1000;

constexpr auto segundos_por_3600 = [] {
	std::array<std::array<double, segundos_na_tabela>, 2> tabela{};
	for (std::size_t s = 0; s < segundos_na_tabela; ++s) {
		tabela[0][s] = static_cast<double>(s) / 3600;
		tabela[1][s] = static_cast<double>(s) / 10 / 3600;
	}
	return tabela;
}();

double com_sinal(bool negativo, double magnitude)
{
	return negativo ? -magnitude : magnitude;
}

// `soma` of three short decimals: the degrees by their value, and the
// minutes (always whole once cut to two characters) and the seconds from
// the tables, but for seconds with more decimals or digits than those hold.
double soma_curta(short_decimal_parts graus, short_decimal_parts minutos, short_decimal_parts segundos)
{
	double valor_graus = graus.mantissa;
	if (graus.decimals != 0) [[unlikely]]
		valor_graus = short_decimal_value({graus.mantissa, graus.decimals, false, true});
	double parte_segundos;
	if (segundos.decimals < 2 && segundos.mantissa < segundos_na_tabela) [[likely]]
		parte_segundos = segundos_por_3600[segundos.decimals][segundos.mantissa];
	else
		parte_segundos = short_decimal_value({segundos.mantissa, segundos.decimals, false, true}) / 3600;
	return (com_sinal(graus.negative, valor_graus) + com_sinal(minutos.negative, minutos_por_60[minutos.mantissa])) +
	       com_sinal(segundos.negative, parte_segundos);
}

static_assert(largura_minutos == 2, "minutes cut to two characters are a whole number below 100");

// The terminating line is "0" and its newline, or any two characters
// beginning with '0' at the end of input without a newline. A last line
// "0" without its newline ends the input too.
bool e_linha_final(std::string_view linha)
{
	return linha.starts_with('0') && linha.size() <= 2;
}


} // namespace

// The four spaces and the ';' are found in one look at the line's bytes and
// its padding, and the fields are taken apart as short decimals, whose
// values are the ones atof_view gives.
std::string_view resposta_rapida(std::string_view linha)
{
	const std::size_t n = linha.size();
	if (n > linha_curta || n < 2 || linha[n - 1] != '\n')
		return {};
	const char *p = linha.data();
	const std::uint32_t dentro = n == linha_curta ? ~std::uint32_t{0} : (std::uint32_t{1} << n) - 1;
	std::uint32_t espacos = posicoes(p, ' ') & dentro;
	const std::uint32_t separadores = posicoes(p, ';') & dentro;
	std::size_t s[4];
	for (std::size_t &posicao : s) {
		posicao = static_cast<std::size_t>(std::countr_zero(espacos));
		espacos &= espacos - 1;
	}
	const auto c = static_cast<std::size_t>(std::countr_zero(separadores));
	// Exactly four spaces, two on each side of the first ';': a fifth is
	// still in `espacos`, and fewer leave a position of 32, past the line.
	if (espacos != 0 || s[3] >= n || s[1] > c || c > s[2])
		return {};
	// All six fields are taken apart before any is tested; an empty field,
	// or one that is not a short decimal, sends the line the plain way.
	const short_decimal_parts f[6] = {
		campo_curto(p, 0, s[0], largura_graus_latitude),
		campo_curto(p, s[0] + 1, s[1], largura_minutos),
		campo_curto(p, s[1] + 1, c, largura_segundos),
		campo_curto(p, c + 1, s[2], largura_graus_longitude),
		campo_curto(p, s[2] + 1, s[3], largura_minutos),
		campo_curto(p, s[3] + 1, n - 1, largura_segundos),
	};
	if (!(f[0].valid & f[1].valid & f[2].valid & f[3].valid & f[4].valid & f[5].valid))
		return {};
	return respostas[classe(soma_curta(f[0], f[1], f[2]))][classe(soma_curta(f[3], f[4], f[5]))];
}

// A line without ';' is all longitude text.
std::string_view resposta_simples(std::string_view linha)
{
	const std::ptrdiff_t p = strpos(linha, csplit);
	const std::size_t inicio_longitude = static_cast<std::size_t>(p + 1);
	const std::string_view latitude_texto = linha.substr(0, p < 0 ? 0 : static_cast<std::size_t>(p));
	const std::string_view longitude_texto = linha.substr(inicio_longitude);
	const double latitude = coordenada(latitude_texto, largura_graus_latitude);
	const double longitude = coordenada(longitude_texto, largura_graus_longitude);
	return respostas[classe(latitude)][classe(longitude)];
}

void hemisphere_finder(line_reader &in, output_writer &out)
{
	std::string_view linha;
	while (read_line(in, linha, newline::keep) && !e_linha_final(linha)) {
		const std::string_view rapida = resposta_rapida(linha);
		write_text(out, rapida.empty() ? resposta_simples(linha) : rapida);
	}
}
