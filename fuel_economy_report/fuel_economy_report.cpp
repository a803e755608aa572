#include "fuel_economy_report.h"

#include "byte_scan.h"
#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "strpos.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

// Which cars are listed depends on every figure, quotient, partial sum and
// average being rounded to single precision: a build that evaluates float
// expressions wider would list other cars.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in float");
static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE 754 single precision");

namespace {

constexpr char csplit[] = " ";
constexpr std::size_t tamanho_identificador = 7;
constexpr std::size_t inicio_valores = 8;

struct carro {
	std::array<char, tamanho_identificador> identificador;
	std::uint8_t tamanho;
	float consumo;
};

struct bloco {
	std::vector<carro> carros;
	float cgeral = 0;
};

// Room kept from one block to the next, so that ordinary blocks allocate
// nothing; the tables of a larger block are released after its report.
constexpr std::size_t carros_mantidos = std::size_t{1} << 16;

static_assert(number_padding <= line_padding, "every figure has the padding short_decimal reads");
static_assert(scan_width <= line_padding, "a look at the figures ends within the padding");

constexpr float infinito = std::numeric_limits<float>::infinity();
constexpr float nao_numero = std::numeric_limits<float>::quiet_NaN();

// atof's double rounded to the nearest float. C++ leaves the conversion of a
// double beyond the float range undefined, so that case is rounded here as
// IEEE 754 rounds it: below the midpoint between FLT_MAX and 2^128 to FLT_MAX,
// from it on (the tie goes to the even 2^128) to infinity.
float para_float(double d)
{
	constexpr double meio_acima_do_maximo = 0x1.ffffffp127;
	const double magnitude = std::fabs(d);
	if (magnitude <= FLT_MAX)
		return static_cast<float>(d);
	if (std::isnan(d))
		return nao_numero;
	const float arredondado = magnitude < meio_acima_do_maximo ? FLT_MAX : infinito;
	return d < 0 ? -arredondado : arredondado;
}

// km / lt in float. C++ leaves a division by zero undefined, so a fuel of 0
// (or -0) gets the IEEE 754 quotient here: NaN for a distance of 0 or NaN,
// otherwise an infinity signed by the two operands.
float divide(float km, float lt)
{
	if (lt != 0)
		return km / lt;
	if (km == 0 || std::isnan(km))
		return nao_numero;
	return std::signbit(km) != std::signbit(lt) ? -infinito : infinito;
}

} // namespace

float consumo_simples(std::string_view linha)
{
	const std::string_view valores =
		linha.size() > inicio_valores ? linha.substr(inicio_valores) : std::string_view();
	const std::ptrdiff_t i = strpos(valores, csplit);
	const float km = para_float(atof_view(valores));
	float lt = 0;
	if (i >= 0)
		lt = para_float(atof_view(valores.substr(static_cast<std::size_t>(i))));
	return divide(km, lt);
}

// The one space is found in one look at the figures and the padding behind
// them, and the two figures are taken apart as short decimals, whose values
// are the ones atof_view gives; both are within the float range.
bool consumo_rapido(std::string_view linha, float &consumo)
{
	if (linha.size() <= inicio_valores || linha.size() - inicio_valores > scan_width)
		return false;
	const std::string_view valores = linha.substr(inicio_valores);
	const std::uint32_t espacos = byte_matches(valores.data(), ' ') & ((std::uint32_t{1} << valores.size()) - 1);
	if (espacos == 0)
		return false;
	const auto i = static_cast<std::size_t>(std::countr_zero(espacos));
	const short_decimal_parts km = read_short_decimal(valores.substr(0, i));
	const short_decimal_parts lt = read_short_decimal(valores.substr(i + 1));
	if (!(km.valid & lt.valid))
		return false;
	consumo = divide(static_cast<float>(short_decimal_value(km)), static_cast<float>(short_decimal_value(lt)));
	return true;
}

namespace {

float consumo_da_linha(std::string_view linha)
{
	float consumo;
	return consumo_rapido(linha, consumo) ? consumo : consumo_simples(linha);
}

void adiciona_carro(bloco &b, std::string_view linha)
{
	// Once the sum is NaN it stays NaN and no car of the block can be below
	// the average, so the rest of the block is not even kept.
	if (std::isnan(b.cgeral))
		return;
	carro novo{};
	// Seven bytes whatever the line's length, which the padding behind it
	// allows: a copy of constant length needs no call, and the bytes past a
	// shorter identifier are never written out.
	std::memcpy(novo.identificador.data(), linha.data(), tamanho_identificador);
	novo.tamanho = static_cast<std::uint8_t>(std::min(linha.size(), tamanho_identificador));
	novo.consumo = consumo_da_linha(linha);
	const float soma = b.cgeral + novo.consumo;
	b.cgeral = soma;
	if (std::isnan(soma))
		b.carros.clear();
	else
		b.carros.push_back(novo);
}

// The identifier and its newline: where the buffer has the room, the
// record's first eight bytes, the identifier and its length, are copied at
// once and the newline is put over the byte after the identifier.
void escreve_identificador(output_writer &out, const carro &k)
{
	static_assert(offsetof(carro, tamanho) == tamanho_identificador, "the length follows the identifier");
	if (out.buffer.size() - out.used >= tamanho_identificador + 1) {
		char *para = out.buffer.data() + out.used;
		std::memcpy(para, &k, tamanho_identificador + 1);
		para[k.tamanho] = '\n';
		out.used += k.tamanho + std::size_t{1};
		return;
	}
	write_text(out, std::string_view(k.identificador.data(), k.tamanho));
	write_char(out, '\n');
}

void exibe_abaixo_da_media(const bloco &b, output_writer &out)
{
	if (b.carros.empty())
		return;
	const float media = b.cgeral / static_cast<float>(b.carros.size());
	for (const carro &k : b.carros) {
		if (k.consumo < media) {
			escreve_identificador(out, k);
		}
	}
}

void encerra_bloco(bloco &b)
{
	if (b.carros.capacity() > carros_mantidos)
		b.carros = std::vector<carro>();
	else
		b.carros.clear();
	b.cgeral = 0;
}

} // namespace

void fuel_economy_report(line_reader &in, output_writer &out)
{
	bloco b;
	std::string_view linha;
	while (read_line(in, linha, newline::drop) && !linha.starts_with('0')) {
		// The tables grow with the car lines that come, whatever the count
		// promises; a count of 0 or less reads no car line.
		const int q = atoi_view(linha);
		for (int c = 0; c < q && read_line(in, linha, newline::drop); ++c)
			adiciona_carro(b, linha);
		if (in.error != 0)
			return;
		exibe_abaixo_da_media(b, out);
		encerra_bloco(b);
	}
}
