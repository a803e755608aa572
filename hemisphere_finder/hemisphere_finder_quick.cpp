// The quick way: the whole lines of a 64-byte window answered together from
// the masks of its bytes (bit i for byte i), in steps:
//   1. texts: a line's first ';' ends its latitude; no ';' or two: plain;
//   2. fields: a text's first two spaces split it into degrees, minutes and
//      seconds (the rest), each cut to its width;
//   3. numbers: in a field, blanks, a sign, then digits and one point;
//   4. signs: degrees of 1 or more decide a text whose minutes and seconds
//      are below 60, minutes of 1 or more one whose degrees are zero; any
//      other text is summed from its digits as the plain reading sums it.
// A byte no honest line holds, a sign before a blank or a sign, a second
// point, leave the line to the plain reading, and only that line.
//
//   line       -1 30 15; 2⏎   the longitude " 2": its degrees are empty
//   semicolon  ........1...
//   space      ..1..1...1..
//   digitos    .1.11.11..1.   negativos .1..........
//   latitude: degrees 1, minutes and seconds below 60, under a '-': below;
//   longitude: degrees zero, minutes 2: above. "Sul Leste".

#include "hemisphere_finder.h"

#include "byte_scan.h"
#include "decimal_reader.h"
#include "line_reader.h"
#include "output_writer.h"
#include "structure_scan.h"
#include "window_walk.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using mask = std::uint64_t;

static_assert(structure_width <= line_padding, "the masks of a line look at most this far behind it");
static_assert(largura_graus_latitude == 3 && largura_graus_longitude == 4 && largura_minutos == 2 &&
              largura_segundos == 5);

// The runs of `continues` that begin at a bit of `starts`.
mask runs_from(mask starts, mask continues)
{
	return continues & ~(continues + (starts & continues));
}

// The bits of `ends` that close a stretch holding a bit of `bits` (none of
// them an end): each bit carried up to the next end.
mask at_stretch_end(mask bits, mask ends)
{
	return (~ends + bits) & ends;
}

// A window's masks: of its bytes, then of each step (texts, fields and their
// first bytes, numbers and their first digits, signs at the texts' ends).
struct janela {
	structure_masks m;
	mask quebras, brancos_e_sinais, zero, seis_a_nove, mais;
	mask pv{}, inicios{}, fins{}, sem_pv{}, outros_pv{};
	mask campos{}, graus{}, minutos{}, segundos{}, corte{};
	mask digitos{}, numeros{}, negativos{}, estranhos{};
	mask decididos{}, abaixo{};
};

void acha_textos(janela &j)
{
	const mask ate_pv = ~(j.m.semicolon | j.quebras) + (1 | j.quebras << 1);
	j.pv = ate_pv & j.m.semicolon;
	j.inicios = 1 | j.quebras << 1 | j.pv << 1;
	j.fins = j.pv | j.quebras;
	j.sem_pv = ate_pv & j.quebras;
	j.outros_pv = j.m.semicolon & ~j.pv;
}

// A latitude's last space ends its field here and stays in it by the rule:
// no number reads it. A field shorter than its width reaches no further into
// the next one than that one's own width.
void divide_campos(janela &j)
{
	const mask nem_fim = ~(j.fins | j.m.space);
	const mask espaco1 = (nem_fim + j.inicios) & j.m.space;
	const mask espaco2 = (nem_fim + (espaco1 << 1)) & j.m.space;
	const mask graus = j.inicios & nem_fim, minutos = espaco1 << 1 & nem_fim, segundos = espaco2 << 1 & ~j.fins;
	const mask graus_e_minutos = runs_from(graus | minutos, nem_fim);
	j.campos = graus | minutos | segundos;
	j.graus = runs_from(graus, nem_fim);
	j.minutos = graus_e_minutos & ~j.graus;
	j.segundos = runs_from(segundos, ~j.fins);
	const mask dois = (graus | minutos) | (graus | minutos) << 1, dois_segundos = segundos | segundos << 1;
	j.corte = (graus_e_minutos & (dois | graus << 2 | (graus & j.pv << 1) << 3)) |
	          (j.segundos & (dois_segundos | dois_segundos << 2 | segundos << 4));
}

// Each number: the digits and points after its field's blanks and sign.
void le_numeros(janela &j)
{
	const mask prefixos = j.brancos_e_sinais & j.corte;
	const mask soma = prefixos + j.campos;
	const mask prefixo = prefixos & ~soma;
	j.numeros = soma & ~prefixos;
	j.digitos = runs_from(j.numeros, (j.m.digit | j.m.point) & j.corte);
	j.negativos = (prefixo & j.m.minus) << 1;
	const mask pontos = j.digitos & j.m.point;
	j.estranhos = ((prefixo & (j.m.minus | j.mais)) << 1 & prefixo) | ((j.digitos + pontos) & pontos);
}

// Minutes and seconds below 60 add up to less than a degree, seconds below
// 60 to less than a minute.
void pesa_sinais(janela &j)
{
	const auto no_texto = [&](mask bits) { return at_stretch_end(bits, j.fins); };
	const mask nao_nulos = j.digitos & j.m.digit & ~j.zero;
	const mask inteiros = runs_from(j.numeros, j.digitos & j.m.digit);
	const mask unidades = inteiros & nao_nulos;
	// Two integer digits from 60 on, or three.
	const mask sessenta = inteiros & inteiros >> 1 & (j.seis_a_nove | inteiros >> 2);
	const mask abaixo_de_60 = ~no_texto(sessenta & ~j.graus);
	const mask graus_decidem = no_texto(unidades & j.graus) & abaixo_de_60;
	const mask minutos_decidem = ~no_texto(nao_nulos & j.graus) & no_texto(unidades & j.minutos) & abaixo_de_60;
	j.decididos = graus_decidem | minutos_decidem;
	j.abaixo = (graus_decidem & no_texto(j.negativos & j.graus)) | (minutos_decidem & no_texto(j.negativos & j.minutos));
}

// A number's value from its run of digits and point, as read_decimal makes it.
double valor(const char *bytes, mask digitos, mask negativos)
{
	const auto inicio = static_cast<unsigned>(std::countr_zero(digitos | mask{1} << 63));
	decimal_parts parts{0, 0, (negativos >> inicio & 1) != 0};
	for (unsigned i = inicio, depois_do_ponto = 0; digitos >> i & 1; ++i) {
		const unsigned digito = static_cast<unsigned char>(bytes[i]) - unsigned{'0'};
		depois_do_ponto |= digito > 9;
		if (digito <= 9)
			parts = {parts.mantissa * 10 + digito, parts.decimals + depois_do_ponto, parts.negative};
	}
	return decimal_value(parts);
}

// The class of the text of bits a up to b, summed as the plain reading sums.
unsigned classe_somada(const char *bytes, const janela &j, unsigned a, unsigned b)
{
	const mask digitos = j.digitos & ((mask{1} << b) - (mask{1} << a));
	const double graus = valor(bytes, digitos & j.graus, j.negativos);
	const double minutos = valor(bytes, digitos & j.minutos, j.negativos);
	return classe(graus + minutos / 60 + valor(bytes, digitos & j.segundos, j.negativos) / 3600);
}

// Inlined into the walk, so that the masks it never reads are not made.
[[gnu::always_inline]] inline std::size_t responde(const char *bytes, const structure_masks &m, mask quebras,
                                                   output_writer &out)
{
	const mask mais = byte_matches_64(bytes, '+');
	janela j{m, quebras, m.space | byte_matches_64(bytes, '\t') | m.minus | mais, byte_matches_64(bytes, '0'),
	         byte_range_64(bytes, '6', '9'), mais};
	acha_textos(j);
	divide_campos(j);
	le_numeros(j);
	pesa_sinais(j);
	const auto na_quebra = [&](mask bits) { return at_stretch_end(bits, quebras); };
	const mask outros = ~(m.digit | m.point | j.brancos_e_sinais | m.semicolon | quebras);
	const mask recusadas = j.sem_pv | na_quebra((outros & ~(quebras >> 1)) | j.outros_pv | j.estranhos);
	// The lines to look at again: refused, with a byte before the newline
	// that must be a CR, or with a text to sum.
	const mask a_somar = ~j.decididos & j.fins;
	const mask a_ver = recusadas | (outros & quebras >> 1) << 1 | na_quebra(a_somar & j.pv) | (a_somar & quebras);
	// A line's latitude below zero at the bit before its newline, its
	// longitude at the newline.
	const mask abaixo = na_quebra(j.abaixo & j.pv) >> 1 | (j.abaixo & quebras);
	std::size_t tomados = 0;
	for (mask resto = quebras; resto != 0; resto &= resto - 1) {
		const auto q = static_cast<unsigned>(std::countr_zero(resto));
		// Bits 0 and 2 the latitude below and above zero, 1 and 3 the
		// longitude. (A line whose newline is bit 0 has no ';'.)
		const auto negativo = static_cast<unsigned>(abaixo >> ((q - 1) & 63) & 3);
		unsigned resposta = negativo | (~negativo & 3) << 2;
		if (a_ver >> q & 1) [[unlikely]] {
			if ((recusadas >> q & 1) || ((outros >> (q - 1) & 1) && bytes[q - 1] != '\r'))
				break;
			const auto inicio = static_cast<unsigned>(tomados);
			const auto pv = static_cast<unsigned>(std::countr_zero(j.pv >> inicio)) + inicio;
			if (a_somar >> pv & 1)
				resposta = (resposta & ~5u) | classe_somada(bytes, j, inicio, pv);
			if (a_somar >> q & 1)
				resposta = (resposta & ~10u) | classe_somada(bytes, j, pv + 1, q) << 1;
		}
		write_short_text(out, respostas[resposta]);
		tomados = q + 1;
	}
	return tomados;
}

} // namespace

std::size_t responde_janela(const char *bytes, const structure_masks &m, mask quebras, output_writer &out)
{
	return responde(bytes, m, quebras, out);
}

void hemisphere_finder_quick(line_reader &in, output_writer &out)
{
	const auto janela = [&](const char *bytes, const structure_masks &m, mask quebras) {
		return responde(bytes, m, quebras, out);
	};
	walk_windows(in, newline::keep, janela, [&](std::string_view linha) { return responde_linha(linha, out); });
}
