#include "hemisphere_finder.h"

#include "decimal_reader.h"
#include "line_reader.h"
#include "line_walk.h"
#include "output_writer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

static_assert(structure_width <= line_padding, "the masks of a line look at most this far behind it");
static_assert(decimal_padding <= line_padding, "every field has the padding the decimal reader needs");

// A field cut to its width has at most this many decimals, which keeps the
// powers of ten below within their table.
static_assert(largura_segundos <= 5 && largura_graus_longitude <= 5);
constexpr unsigned decimais_possiveis = 4;

std::uint64_t abaixo_de(std::size_t n)
{
	return (std::uint64_t{1} << n) - 1;
}

struct campo_lido {
	decimal_parts partes;
	bool lido;
};

// The field [inicio, fim) of the line cut to `largura` characters, read as
// atof reads it: a field without a number is +0.
campo_lido le_campo(const char *linha, std::size_t inicio, std::size_t fim, std::size_t largura)
{
	campo_lido c;
	c.lido = read_decimal_parts(std::string_view(linha + inicio, std::min(fim - inicio, largura)), c.partes) !=
	         decimal_shape::needs_strtod;
	return c;
}

bool abaixo_de_zero(const decimal_parts &p)
{
	return p.negative && p.mantissa != 0;
}

bool acima_de_zero(const decimal_parts &p)
{
	return !p.negative && p.mantissa != 0;
}

// The class of the text [inicio, fim) of the line, whose spaces are the bits
// of `espacos`, as `classe` gives it for the text's value; -1 when a field
// is not one that the decimal reader reads itself. A space at the text's
// end, which the rule keeps in the field open before it, changes no value,
// so the fields are those between the first two spaces.
//
// Fields of one sign settle the sign of their sum, and whether it is zero.
// Degrees of -2 or below, with minutes (at most 99 / 60) and seconds below
// 1,000 (below 0.28 / 3600) of no sign, still leave it below zero: only the
// rest is summed, as the plain way sums it.
int classe_quick(const char *linha, std::size_t inicio, std::size_t fim, std::uint64_t espacos,
                 std::size_t largura_graus)
{
	const std::uint64_t dentro = espacos & abaixo_de(fim) & ~abaixo_de(inicio);
	const std::size_t e1 = std::min(static_cast<std::size_t>(std::countr_zero(dentro)), fim);
	const std::size_t e2 = std::min(static_cast<std::size_t>(std::countr_zero(dentro & (dentro - 1))), fim);
	const campo_lido g = le_campo(linha, inicio, e1, largura_graus);
	const campo_lido m = le_campo(linha, std::min(e1 + 1, fim), e2, largura_minutos);
	const campo_lido s = le_campo(linha, std::min(e2 + 1, fim), fim, largura_segundos);
	if (!(g.lido && m.lido && s.lido))
		return -1;
	const bool algum_negativo = abaixo_de_zero(g.partes) | abaixo_de_zero(m.partes) | abaixo_de_zero(s.partes);
	const bool algum_positivo = acima_de_zero(g.partes) | acima_de_zero(m.partes) | acima_de_zero(s.partes);
	using decimal_reader_detail::powers_of_ten;
	const bool graus_decidem = abaixo_de_zero(g.partes) & !m.partes.negative & !s.partes.negative &
	                           (g.partes.mantissa >= 2 * powers_of_ten[g.partes.decimals]) &
	                           (s.partes.mantissa < powers_of_ten[s.partes.decimals + 3]);
	if (algum_negativo & algum_positivo & !graus_decidem) [[unlikely]]
		return classe(soma(decimal_value(g.partes), decimal_value(m.partes), decimal_value(s.partes)));
	return algum_negativo ? 0 : 1 + static_cast<int>(algum_positivo);
}

} // namespace

// The latitude text ends at the first ';', and a line without one is all
// longitude text. A CR before the newline stays the last byte of the
// longitude text, where it ends a number as the newline does.
std::string_view resposta_quick(std::string_view linha, const structure_masks &m)
{
	const std::size_t n = linha.size();
	if (n >= structure_width)
		return {};
	const auto ponto_e_virgula = static_cast<std::size_t>(std::countr_zero((m.semicolon & abaixo_de(n)) | std::uint64_t{1} << n));
	const bool tem_latitude = ponto_e_virgula < n;
	const std::size_t fim_latitude = tem_latitude ? ponto_e_virgula : 0;
	const std::size_t inicio_longitude = tem_latitude ? ponto_e_virgula + 1 : 0;
	const int latitude = classe_quick(linha.data(), 0, fim_latitude, m.space, largura_graus_latitude);
	const int longitude = classe_quick(linha.data(), inicio_longitude, n, m.space, largura_graus_longitude);
	if ((latitude | longitude) < 0)
		return {};
	return respostas(latitude, longitude);
}

// The one point where a line goes the quick way or the plain way.
bool responde_linhas_quick(line_reader &in, output_writer &out)
{
	line_walk w = walk_lines(unread_bytes(in));
	std::string_view linha;
	bool final = false;
	while (next_line(w, linha)) {
		if (linha == "0") {
			final = true;
			break;
		}
		const line_masks m = current_masks(w);
		const std::string_view rapida = m.fits ? resposta_quick(linha, m.masks) : std::string_view();
		write_short_text(out, rapida.empty() ? resposta_plain(std::string_view(linha.data(), linha.size() + 1)) : rapida);
	}
	skip_unread(in, consumed(w));
	return final;
}
