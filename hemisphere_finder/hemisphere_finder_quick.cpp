#include "hemisphere_finder.h"

#include "byte_scan.h"
#include "line_reader.h"
#include "line_walk.h"
#include "output_writer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

static_assert(structure_width <= line_padding && wide_scan_width <= line_padding,
              "the masks of a line look at most this far behind it");

// The bits of [inicio, fim), both below 64; none when fim <= inicio.
std::uint64_t faixa(std::size_t inicio, std::size_t fim)
{
	return ((std::uint64_t{1} << fim) - 1) & ~((std::uint64_t{1} << inicio) - 1);
}

std::uint64_t bit(std::size_t i)
{
	return std::uint64_t{1} << i;
}

std::uint64_t primeiro(std::uint64_t bits)
{
	return bits & (0 - bits);
}

// The bytes of a line's fields, as masks with bit 0 its first byte.
struct campos_da_linha {
	std::uint64_t bytes;     // every field's bytes, cut to its width
	std::uint64_t negativos; // the first byte of each field below zero
	std::uint64_t positivos; // and of each above zero
};

// The class of a text, whose bytes are `texto`, whose degrees begin at
// `graus` and whose seconds at `segundos` (a bit, or none), from the signs
// of its fields: the fields of one sign settle the sign of their sum, and
// whether it is zero. Degrees of -2 or below (a first digit of 2 or more,
// or of 1 before another digit), with minutes of no sign (at most 99 / 60)
// and seconds of no sign below 1,000 (below 0.28 / 3600), still leave it
// below zero. -1 for the rest, which are summed.
int classe_por_sinais(const char *p, const structure_masks &m, const campos_da_linha &c, std::uint64_t texto,
                      std::size_t graus, std::uint64_t segundos)
{
	const std::uint64_t negativos = c.negativos & texto;
	const std::uint64_t positivos = c.positivos & texto;
	const auto primeiro_digito = static_cast<unsigned char>(p[graus + 1]);
	const std::uint64_t digitos = m.digit & c.bytes;
	const bool dois_ou_mais = primeiro_digito >= '2' || (primeiro_digito >= '1' && (digitos >> (graus + 2) & 1) != 0);
	const bool abaixo_de_mil = segundos == 0 || (digitos >> std::countr_zero(segundos) & 15) != 15;
	if (negativos != 0 && positivos != 0 && !(negativos == bit(graus) && dois_ou_mais && abaixo_de_mil)) [[unlikely]]
		return -1;
	return negativos != 0 ? 0 : 1 + static_cast<int>(positivos != 0);
}

} // namespace

// The latitude text ends at the first ';', and a line without one is all
// longitude text. A CR before the newline, the longitude text's last byte
// but for the newline, ends a number as the newline does, and changes no
// field's value. A space at a text's end, which the rule keeps in the field
// open before it, changes no value either, so the fields of a text are
// those between its first two spaces.
//
// The fields' bytes are found for the whole line at once: each field's
// first byte, then the bytes after it while they are within the field and
// its width. Where every field is digits and at most one point after an
// optional '-', as in nearly every line, the texts are classed by the signs
// of their fields; otherwise, and where the signs do not settle a text, it
// is summed the plain way.
std::string_view resposta_quick(std::string_view linha, const structure_masks &m)
{
	const std::size_t n = linha.size();
	if (n >= structure_width)
		return {};
	const std::uint64_t cr_no_fim = n != 0 ? m.carriage_return & bit(n - 1) : 0;
	if ((faixa(0, n) & ~(m.digit | m.point | m.minus | m.space | m.semicolon | cr_no_fim)) != 0)
		return {};
	const char *p = linha.data();
	const auto ponto_e_virgula = static_cast<std::size_t>(std::countr_zero((m.semicolon & faixa(0, n)) | bit(n)));
	const bool tem_latitude = ponto_e_virgula < n;
	const std::size_t fim_latitude = tem_latitude ? ponto_e_virgula : 0;
	const std::size_t inicio_longitude = tem_latitude ? ponto_e_virgula + 1 : 0;
	const std::uint64_t latitude = faixa(0, fim_latitude);
	const std::uint64_t longitude = faixa(inicio_longitude, n - (cr_no_fim != 0 ? 1 : 0));

	// The first two spaces of each text part its fields.
	const std::uint64_t espacos_lat = m.space & latitude;
	const std::uint64_t espacos_lon = m.space & longitude;
	const std::uint64_t primeiros = primeiro(espacos_lat) | primeiro(espacos_lon);
	const std::uint64_t segundos = primeiro(espacos_lat & ~primeiros) | primeiro(espacos_lon & ~primeiros);
	const std::uint64_t dentro = (latitude | longitude) & ~(primeiros | segundos);
	const std::uint64_t graus_lat = bit(0) & dentro & latitude;
	const std::uint64_t graus_lon = bit(inicio_longitude) & dentro;
	const std::uint64_t inicio_minutos = primeiros << 1 & dentro;
	const std::uint64_t inicio_segundos = segundos << 1 & dentro;

	// The bytes of each field within its width: 2 for the minutes, 3 and 4
	// for the degrees, 5 for the seconds.
	static_assert(largura_minutos == 2 && largura_graus_latitude == 3 && largura_graus_longitude == 4 &&
	              largura_segundos == 5);
	const std::uint64_t inicios = graus_lat | graus_lon | inicio_minutos | inicio_segundos;
	campos_da_linha c;
	std::uint64_t k = inicios;
	c.bytes = k;
	k = k << 1 & dentro;
	c.bytes |= k;
	k = (k & ~(inicio_minutos << 1)) << 1 & dentro;
	c.bytes |= k;
	k = (k & ~(graus_lat << 2)) << 1 & dentro;
	c.bytes |= k;
	k = (k & ~(graus_lon << 3)) << 1 & dentro;
	c.bytes |= k;

	// Every field digits and at most one point, after an optional '-': a
	// point within four bytes after another in the same field is a second.
	const std::uint64_t pontos = m.point & c.bytes;
	std::uint64_t depois_de_ponto = pontos << 1 & c.bytes;
	for (int passo = 0; passo < 3; ++passo)
		depois_de_ponto |= depois_de_ponto << 1 & c.bytes;
	const bool limpos = (c.bytes & ~(m.digit | m.point | (m.minus & inicios))) == 0 && (depois_de_ponto & pontos) == 0;

	// A field is nonzero when a digit in it is not 0: that is carried back
	// to its first byte.
	std::uint64_t nao_nulos = m.digit & ~byte_matches_64(p, '0') & c.bytes;
	for (int passo = 0; passo < 4; ++passo)
		nao_nulos |= nao_nulos >> 1 & c.bytes;
	nao_nulos &= inicios;
	c.negativos = nao_nulos & m.minus;
	c.positivos = nao_nulos & ~m.minus;

	int classe_lat = classe_por_sinais(p, m, c, latitude, 0, inicio_segundos & latitude);
	int classe_lon = classe_por_sinais(p, m, c, longitude, inicio_longitude, inicio_segundos & longitude);
	if (!limpos || classe_lat < 0) [[unlikely]]
		classe_lat = classe(coordenada(std::string_view(p, fim_latitude), largura_graus_latitude));
	if (!limpos || classe_lon < 0) [[unlikely]]
		classe_lon = classe(coordenada(std::string_view(p + inicio_longitude, n + 1 - inicio_longitude),
		                               largura_graus_longitude));
	return respostas(classe_lat, classe_lon);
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
