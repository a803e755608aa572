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
#include <cstring>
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

// The answers, each with short_text_room bytes of storage so that it can
// be written as one block.
using resposta_guardada = std::array<char, short_text_room>;

constexpr resposta_guardada guarda(std::string_view texto)
{
	resposta_guardada guardada{};
	for (std::size_t i = 0; i < texto.size(); ++i)
		guardada[i] = texto[i];
	return guardada;
}

constexpr std::string_view textos[3][3] = {
	{"Sul Oeste\n", "Sul Greenwich\n", "Sul Leste\n"},
	{"Equador Oeste\n", "Equador Greenwich\n", "Equador Leste\n"},
	{"Norte Oeste\n", "Norte Greenwich\n", "Norte Leste\n"},
};

constexpr resposta_guardada guardadas[3][3] = {
	{guarda(textos[0][0]), guarda(textos[0][1]), guarda(textos[0][2])},
	{guarda(textos[1][0]), guarda(textos[1][1]), guarda(textos[1][2])},
	{guarda(textos[2][0]), guarda(textos[2][1]), guarda(textos[2][2])},
};

// Indexed by the classes of the latitude and of the longitude.
std::string_view respostas(int latitude, int longitude)
{
	return std::string_view(guardadas[latitude][longitude].data(), textos[latitude][longitude].size());
}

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


// Sixteen bytes as a vector, on GCC's and Clang's vector extensions, which
// any target builds.
using bytes16 = unsigned char __attribute__((vector_size(16)));

bytes16 bytes_at(const char *p)
{
	bytes16 v;
	std::memcpy(&v, p, sizeof v);
	return v;
}

constexpr bytes16 indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

bool algum(bytes16 lanes)
{
	std::uint64_t metades[2];
	std::memcpy(metades, &lanes, sizeof metades);
	return (metades[0] | metades[1]) != 0;
}

// Whether the first `n` of the 16 bytes at p, n at most 16, hold a digit
// from 1 to 9.
bool algum_nao_nulo(const char *p, std::size_t n)
{
	const bytes16 v = bytes_at(p);
	return algum((v - '1' < 9) & (indices < static_cast<unsigned char>(n)));
}

// The bits of [inicio, fim), fim below 32.
std::uint32_t faixa(std::size_t inicio, std::size_t fim)
{
	return (std::uint32_t{1} << fim) - (std::uint32_t{1} << inicio);
}

bool no_maximo_um(std::uint32_t bits)
{
	return (bits & (bits - 1)) == 0;
}

// The value of the one to three digits from p on, `quantos` of them.
unsigned inteiro_curto(const char *p, std::size_t quantos)
{
	const unsigned d1 = static_cast<unsigned char>(p[0]) - unsigned{'0'};
	const unsigned d2 = static_cast<unsigned char>(p[1]) - unsigned{'0'};
	const unsigned d3 = static_cast<unsigned char>(p[2]) - unsigned{'0'};
	return quantos == 1 ? d1 : quantos == 2 ? d1 * 10 + d2 : d1 * 100 + d2 * 10 + d3;
}

// The position of the first point in [inicio, fim), or fim.
std::size_t ate_o_ponto(std::uint32_t pontos, std::size_t inicio, std::size_t fim)
{
	return static_cast<std::size_t>(std::countr_zero((pontos & faixa(inicio, fim)) | std::uint32_t{1} << fim));
}

// The class of one text of three fields, [inicio, fim) with its spaces at
// e1 and e2, each field a short decimal within its width. Fields without a
// '-' are each 0 or more, so the sum is 0 exactly when every digit is;
// degrees of -30 or below outweigh the most that two characters of minutes
// and five of seconds can add, 99 / 60 + 99999 / 3600. Only the rest is
// summed as `soma` sums it.
[[gnu::noinline]] int classe_somada(const char *p, std::size_t inicio, std::size_t e1, std::size_t e2, std::size_t fim,
                 std::uint32_t menos, std::uint32_t pontos, std::size_t largura_graus)
{
	if ((menos & faixa(e1, fim)) == 0) {
		if ((menos >> inicio & 1) == 0)
			return algum_nao_nulo(p + inicio, fim - inicio) ? 2 : 1;
		// The whole degrees after the '-', at most three digits.
		const std::size_t graus_inicio = inicio + 1;
		const std::size_t graus_inteiros = ate_o_ponto(pontos, graus_inicio, e1) - graus_inicio;
		const unsigned graus = inteiro_curto(p + graus_inicio, graus_inteiros);
		if (graus >= 30)
			return 0;
		// Whole degrees and minutes, and seconds with at most one decimal
		// and the whole of them within the table: summed as soma_curta
		// sums them.
		const std::size_t segundos_inicio = e2 + 1;
		const std::size_t segundos_inteiros = ate_o_ponto(pontos, segundos_inicio, fim) - segundos_inicio;
		const std::size_t segundos_decimais = fim - segundos_inicio == segundos_inteiros ? 0 : fim - segundos_inicio - segundos_inteiros - 1;
		if (graus_inicio + graus_inteiros == e1 && (pontos & faixa(e1 + 1, e2)) == 0 &&
		    segundos_inteiros + segundos_decimais <= 3 && segundos_decimais <= 1) {
			const unsigned minutos = inteiro_curto(p + e1 + 1, e2 - e1 - 1);
			const unsigned segundos =
				segundos_decimais == 0
					? inteiro_curto(p + segundos_inicio, segundos_inteiros)
					: inteiro_curto(p + segundos_inicio, segundos_inteiros) * 10 +
					      (static_cast<unsigned char>(p[fim - 1]) - unsigned{'0'});
			return classe((-static_cast<double>(graus) + minutos_por_60[minutos]) +
			              segundos_por_3600[segundos_decimais][segundos]);
		}
	}
	return classe(soma_curta(campo_curto(p, inicio, e1, largura_graus), campo_curto(p, e1 + 1, e2, largura_minutos),
	                         campo_curto(p, e2 + 1, fim, largura_segundos)));
}

// classe_somada of a text that starts at p and ends at fim, for a line
// without four digits in a row, whose bits from p on of spaces, ';' and
// points are `quebras`, whose digits other than 0 in the text are the bits
// of `nao_nulos`, and whose only '-' in the text, if any, is its first
// byte (`negativo`). Nearly every text is settled by its digits, without a
// branch on its sign, which is as likely one way as the other: minutes of
// two characters and seconds of at most three digits add less than 2
// (99 / 60 + 999.9 / 3600), so degrees of -2 or below outweigh them. Those
// are the degrees of one digit from 2 on, or of more digits the first of
// which is not 0. The texts left, with other degrees below zero, are
// summed.
[[gnu::always_inline]] inline int classe_curta(const char *p, std::size_t e1, std::size_t e2, std::size_t fim,
                                                std::uint32_t negativo, std::uint32_t quebras, std::uint32_t pontos,
                                                std::uint32_t nao_nulos, std::size_t largura_graus)
{
	// After a '-', the first digit of the degrees and whether it is the
	// only one before the space or a point.
	const auto primeiro = static_cast<unsigned char>(p[1]);
	const std::uint32_t um_digito = quebras >> 2 & 1;
	const std::uint32_t menos_de_dois =
		static_cast<std::uint32_t>(primeiro == '0') | (static_cast<std::uint32_t>(primeiro <= '1') & um_digito);
	// One test in one word: a branch on the sign alone would be missed
	// half the time.
	if ((negativo & menos_de_dois) != 0) [[unlikely]]
		return classe_somada(p, 0, e1, e2, fim, negativo, pontos, largura_graus);
	const int sem_sinal = nao_nulos != 0 ? 2 : 1;
	return sem_sinal * static_cast<int>(1 - negativo);
}

} // namespace

// The four spaces, the ';', the points, the signs and the digits are found
// in one look each at the line's bytes and its padding, any other byte
// refused, and every field checked to be a short decimal that its width
// does not cut; each text is then classed by its sign and digits where
// they settle it, and otherwise by its fields' values, which are the ones
// atof_view gives.
std::string_view resposta_rapida(std::string_view linha)
{
	const std::size_t n = linha.size();
	if (n > linha_curta || n < 2 || linha[n - 1] != '\n')
		return {};
	const char *p = linha.data();
	const std::uint32_t dentro = faixa(0, n - 1);
	std::uint32_t espacos = posicoes(p, ' ') & dentro;
	const std::uint32_t separadores = posicoes(p, ';') & dentro;
	const std::uint32_t pontos = posicoes(p, '.') & dentro;
	const std::uint32_t menos = posicoes(p, '-') & dentro;
	const std::uint32_t digitos = (digit_matches(p) | digit_matches(p + scan_width) << scan_width) & dentro;
	const std::uint32_t fins = espacos | separadores | std::uint32_t{1} << (n - 1);
	std::size_t s[4];
	for (std::size_t &posicao : s) {
		posicao = static_cast<std::size_t>(std::countr_zero(espacos));
		espacos &= espacos - 1;
	}
	const auto c = static_cast<std::size_t>(std::countr_zero(separadores));
	// At most four spaces and one ';': a fifth space is still in `espacos`.
	if (espacos != 0 || !no_maximo_um(separadores))
		return {};
	// Each field ends at most its width past its start, the one after the
	// space or ';' before it. The differences are unsigned, so they also
	// hold the four spaces and the ';' in their order, two spaces on each
	// side of it; fewer spaces or no ';' leave a position of 32, past the
	// line.
	const bool dentro_das_larguras = s[0] <= largura_graus_latitude && s[1] - s[0] <= largura_minutos + 1 &&
	                                 c - s[1] <= largura_segundos + 1 && s[2] - c <= largura_graus_longitude + 1 &&
	                                 s[3] - s[2] <= largura_minutos + 1 && n - 1 - s[3] <= largura_segundos + 1;
	const std::uint32_t inicios = 1 | (fins & ~(std::uint32_t{1} << (n - 1))) << 1;
	// No field is longer than five characters, so two points less than five
	// apart are all that can share one; a line with them goes the plain way.
	const bool um_ponto = (pontos & (pontos >> 1 | pontos >> 2 | pontos >> 3 | pontos >> 4)) == 0;
	// A '-' only first in a field, and a digit first after it.
	const std::uint32_t primeiros_digitos = (inicios & ~menos) | menos << 1;
	if (!dentro_das_larguras || !um_ponto || (menos & ~inicios) != 0 ||
	    (primeiros_digitos & (fins | pontos | menos)) != 0 || (dentro & ~(digitos | fins | pontos | menos)) != 0)
		return {};
	const std::uint32_t nao_nulos = digitos & ~posicoes(p, '0');
	const std::size_t l = c + 1;
	// A '-' past the first field of a text, or four digits in a row, as in
	// seconds that could outweigh degrees below -2: both texts summed.
	const std::uint32_t quatro_digitos = digitos & digitos >> 1 & digitos >> 2 & digitos >> 3;
	if (((menos & ~(std::uint32_t{1} | std::uint32_t{1} << l)) | quatro_digitos) != 0) [[unlikely]]
		return respostas(classe_somada(p, 0, s[0], s[1], c, menos, pontos, largura_graus_latitude),
		                 classe_somada(p, l, s[2], s[3], n - 1, menos, pontos, largura_graus_longitude));
	const std::uint32_t quebras = fins | pontos;
	return respostas(classe_curta(p, s[0], s[1], c, menos & 1, quebras, pontos, nao_nulos & faixa(0, c),
	                              largura_graus_latitude),
	                 classe_curta(p + l, s[2] - l, s[3] - l, n - 1 - l, menos >> l & 1, quebras >> l, pontos >> l,
	                              nao_nulos >> l, largura_graus_longitude));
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
	return respostas(classe(latitude), classe(longitude));
}

void hemisphere_finder(line_reader &in, output_writer &out)
{
	std::string_view linha;
	while (read_line(in, linha, newline::keep) && !e_linha_final(linha)) {
		const std::string_view rapida = resposta_rapida(linha);
		write_short_text(out, rapida.empty() ? resposta_simples(linha) : rapida);
	}
}
