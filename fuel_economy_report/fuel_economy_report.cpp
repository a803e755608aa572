#include "fuel_economy_report.h"

#include "line_reader.h"
#include "numbers.h"
#include "output_writer.h"
#include "quick_ways.h"
#include "strpos.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// Which cars are listed depends on every figure, quotient, sum and average
// being rounded to float: a build that evaluates float wider lists others.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in float");
static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE 754 single precision");

namespace {

constexpr char csplit[] = " ";
constexpr float infinito = std::numeric_limits<float>::infinity();
constexpr float nao_numero = std::numeric_limits<float>::quiet_NaN();

// atof's double rounded to the nearest float. C++ leaves the conversion of a
// double beyond the float range undefined, so it is rounded here as IEEE 754
// does: from the midpoint between FLT_MAX and 2^128 on, to infinity.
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

} // namespace

float divide(float km, float lt)
{
	if (lt != 0)
		return km / lt;
	if (km == 0 || std::isnan(km))
		return nao_numero;
	return std::signbit(km) != std::signbit(lt) ? -infinito : infinito;
}

float consumo_plain(std::string_view linha)
{
	const std::string_view valores =
		linha.size() > inicio_valores ? linha.substr(inicio_valores) : std::string_view();
	const std::ptrdiff_t i = strpos(valores, csplit);
	const float km = para_float(atof_view(valores));
	const float lt = i < 0 ? 0 : para_float(atof_view(valores.substr(static_cast<std::size_t>(i))));
	return divide(km, lt);
}

void fuel_economy_report_plain(line_reader &in, output_writer &out)
{
	std::string_view linha;
	while (read_line(in, linha, newline::drop) && !linha.starts_with('0')) {
		std::vector<std::string> carro;
		std::vector<float> consumo;
		float cgeral = 0;
		const int q = atoi_view(linha);
		for (int c = 0; c < q && read_line(in, linha, newline::drop); ++c) {
			carro.emplace_back(linha.substr(0, tamanho_identificador));
			consumo.push_back(consumo_plain(linha));
			cgeral += consumo.back();
			// Once the sum is NaN no car of the block can be listed.
			if (std::isnan(cgeral)) {
				carro.clear();
				consumo.clear();
			}
		}
		if (in.error != 0)
			return;
		// An end of input inside the block averages the cars that came.
		const float media = divide(cgeral, static_cast<float>(consumo.size()));
		for (std::size_t k = 0; k < consumo.size(); ++k) {
			if (consumo[k] < media) {
				write_text(out, carro[k]);
				write_char(out, '\n');
			}
		}
	}
}

void fuel_economy_report(line_reader &in, output_writer &out)
{
	if (quick_ways)
		return fuel_economy_report_quick(in, out);
	return fuel_economy_report_plain(in, out);
}
