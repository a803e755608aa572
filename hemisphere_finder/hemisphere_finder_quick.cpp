// The quick way: a 64-byte window's whole lines answered together from the
// masks of its bytes (bit i for byte i), in steps: a line's first ';' ends
// its latitude; a text's first two spaces split it into degrees, minutes and
// seconds (the rest), each cut to its width; a number is the digits and
// point after blanks and a sign; degrees of 1 or more, or minutes of 1 or
// more after zero degrees, decide a text whose minutes and seconds are below
// 60; other texts are summed from their digits as the plain reading sums.
// A window of one line is first tried by its degrees alone, from the places
// of its spaces: no masks of its fields.
// No ';' or two, a byte no honest line holds, a sign before a blank or a
// sign, a second point: that line alone goes plain.
//
//   line       -1 30 15; 2⏎   the longitude " 2": its degrees are empty
//   semicolon  ........1...   space ..1..1...1..
//   digitos    .1.11.11..1.   negativos .1..........
//   latitude: degrees 1, minutes and seconds below 60, under a '-': below;
//   longitude: degrees zero, minutes 2: above. "Sul Leste".

#include "hemisphere_finder.h"

#include "decimal_reader.h"
#include "output_writer.h"
#include "window_walk.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using mask = std::uint64_t;
static_assert(largura_graus_latitude == 3 && largura_graus_longitude == 4 && largura_minutos == 2 && largura_segundos == 5);

// The runs of `continues` that begin at a bit of `starts`; the bits of
// `ends` that close a stretch holding a bit of `bits` (none an end).
mask runs_from(mask starts, mask continues)
{
	return continues & ~(continues + (starts & continues));
}

mask at_stretch_end(mask bits, mask ends)
{
	return (~ends + bits) & ends;
}

// A window's masks: of its bytes, then of each step (texts, lines without ';';
// fields, first bytes; numbers, first digits; signs at text ends).
struct janela {
	structure_masks m;
	mask quebras, brancos_e_sinais, mais;
	mask pv{}, inicios{}, fins{}, recusadas{}, campos{}, graus{}, minutos{}, segundos{}, corte{};
	mask digitos{}, numeros{}, negativos{}, estranhos{}, decididos{}, abaixo{};
};

void acha_textos(janela &j)
{
	const mask ate_pv = ~(j.m.semicolon | j.quebras) + (1 | j.quebras << 1);
	j.pv = ate_pv & j.m.semicolon;
	j.inicios = 1 | j.quebras << 1 | j.pv << 1;
	j.fins = j.pv | j.quebras;
	j.recusadas = ate_pv & j.quebras;
}

// A latitude's last space ends its field here, stays in it by the rule: no
// number reads it. A short field reaches into the next within that one's width.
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
	const mask prefixos = j.brancos_e_sinais & j.corte, soma = prefixos + j.campos;
	const mask prefixo = prefixos & ~soma;
	j.numeros = soma & ~prefixos;
	j.digitos = runs_from(j.numeros, (j.m.digit | j.m.point) & j.corte);
	j.negativos = (prefixo & j.m.minus) << 1;
	const mask pontos = j.digitos & j.m.point;
	j.estranhos = ((prefixo & (j.m.minus | j.mais)) << 1 & prefixo) | ((j.digitos + pontos) & pontos);
}

// Minutes and seconds below 60 make less than a degree, seconds less than a minute.
void pesa_sinais(janela &j, const char *bytes)
{
	const auto no_texto = [&](mask bits) { return at_stretch_end(bits, j.fins); };
	const mask nao_nulos = j.digitos & j.m.digit & ~byte_matches_64_quick(bytes, '0'), inteiros = runs_from(j.numeros, j.digitos & j.m.digit);
	const mask unidades = inteiros & nao_nulos;
	// Two integer digits from 60 on, or three.
	const mask sessenta = inteiros & inteiros >> 1 & (bytes_from_64(bytes, '6') | inteiros >> 2);
	const mask abaixo_de_60 = ~no_texto(sessenta & ~j.graus);
	const mask graus_decidem = no_texto(unidades & j.graus) & abaixo_de_60;
	const mask minutos_decidem = ~no_texto(nao_nulos & j.graus) & no_texto(unidades & j.minutos) & abaixo_de_60;
	j.decididos = graus_decidem | minutos_decidem;
	j.abaixo = (graus_decidem & no_texto(j.negativos & j.graus)) | (minutos_decidem & no_texto(j.negativos & j.minutos));
}

// The class of the text of bits a up to b, summed as the plain reading sums it, each number valued from its
// digits as read_decimal_plain values them; the masks apart, so that a window's stay in registers.
unsigned classe_somada(const char *bytes, mask digitos, mask negativos, mask graus, mask minutos, mask segundos, unsigned a, unsigned b)
{
	const auto valor = [&](mask campo) {
		const mask do_campo = digitos & campo & ((mask{1} << b) - (mask{1} << a));
		const auto inicio = static_cast<unsigned>(std::countr_zero(do_campo | mask{1} << 63));
		decimal_parts parts{0, 0, (negativos >> inicio & 1) != 0};
		for (unsigned i = inicio, depois_do_ponto = 0; do_campo >> i & 1; ++i) {
			const unsigned digito = static_cast<unsigned char>(bytes[i]) - unsigned{'0'};
			depois_do_ponto |= digito > 9;
			if (digito <= 9)
				parts = {parts.mantissa * 10 + digito, parts.decimals + depois_do_ponto, parts.negative};
		}
		return decimal_value(parts);
	};
	return classe(valor(graus) + valor(minutos) / 60 + valor(segundos) / 3600);
}

// A window's one line, its ';' at bit pv, decided by each text's degrees as pesa_sinais decides: their first
// digit 1 to 9, the fields after the text's first two spaces below 60, past a sign, after no blank; or 16.
unsigned pelos_graus(const char *bytes, const structure_masks &m, mask pv, mask quebra)
{
	const auto dois_primeiros = [](mask espacos) { const mask resto = espacos & (espacos - 1); return espacos ^ (resto & (resto - 1)); };
	const auto de_1_a_9 = [&](mask inicio) { return static_cast<unsigned char>(bytes[std::countr_zero(inicio + (inicio & m.minus))] - '1') <= 8; };
	mask inicios = (dois_primeiros(m.space & ((pv >> 1) - 1)) | dois_primeiros(m.space & (quebra - (pv << 1)))) << 1;
	inicios += inicios & m.minus;
	const mask dois = m.digit & m.digit >> 1, sessenta = m.space | (dois & (m.digit >> 2 | bytes_from_64(bytes, '6')));
	if ((inicios & sessenta) != 0 || !de_1_a_9(1) || !de_1_a_9(pv << 1))
		return 16;
	return ((m.minus & 1) != 0 ? 1 : 4) | ((m.minus & pv << 1) != 0 ? 2 : 8);
}

} // namespace

std::size_t responde_janela(const char *bytes, const structure_masks &m, mask quebras, output_writer &out)
{
	// Most lines of a window of their own are decided by their degrees.
	if ((quebras & (quebras - 1)) == 0) {
		const mask linha = quebras | (quebras - 1), pv = m.semicolon & linha;
		const bool honesta = (~(m.digit | m.point | m.space | m.minus | m.semicolon | quebras) & linha) == 0;
		if (const unsigned r = honesta && (pv & (pv - 1)) == 0 && pv > 1 ? pelos_graus(bytes, m, pv, quebras) : 16; r < 16) {
			write_short_text(out, respostas[r]);
			return static_cast<std::size_t>(std::countr_zero(quebras)) + 1;
		}
	}
	// CRs looked for only before newlines, '+' and tabs only among other rare bytes.
	const mask raros = ~(m.digit | m.point | m.space | m.minus | m.semicolon | quebras);
	const mask cr = (raros & quebras >> 1) != 0 ? byte_matches_64_quick(bytes, '\r') & quebras >> 1 : 0;
	const bool procura = (raros & ~cr) << std::countl_zero(quebras) != 0;
	const mask mais = procura ? byte_matches_64_quick(bytes, '+') : 0, tab = procura ? byte_matches_64_quick(bytes, '\t') : 0;
	janela j{m, quebras, m.space | tab | m.minus | mais, mais};
	acha_textos(j);
	divide_campos(j);
	le_numeros(j);
	pesa_sinais(j, bytes);
	const auto na_quebra = [&](mask bits) { return at_stretch_end(bits, quebras); };
	const mask recusadas = j.recusadas | na_quebra((raros & ~(mais | tab | cr)) | (m.semicolon & ~j.pv) | j.estranhos);
	// To look at again: refused, a sum.
	const mask a_somar = ~j.decididos & j.fins;
	const mask a_ver = recusadas | na_quebra(a_somar & j.pv) | (a_somar & quebras);
	// Below zero: the latitude at the bit before the newline, the longitude at it.
	const mask abaixo = na_quebra(j.abaixo & j.pv) >> 1 | (j.abaixo & quebras);
	const auto somada = [&](unsigned a, unsigned b) { return classe_somada(bytes, j.digitos, j.negativos, j.graus, j.minutos, j.segundos, a, b); };
	std::size_t tomados = 0;
	for (mask resto = quebras; resto != 0; resto &= resto - 1) {
		const auto q = static_cast<unsigned>(std::countr_zero(resto));
		// Bits 0, 2 the latitude below, above zero, 1, 3 the longitude: 12 - 3n (q = 0: no ';').
		unsigned resposta = 12 - 3 * static_cast<unsigned>(abaixo >> ((q - 1) & 63) & 3);
		if (a_ver >> q & 1) [[unlikely]] {
			if (recusadas >> q & 1)
				break;
			const auto inicio = static_cast<unsigned>(tomados);
			const auto pv = static_cast<unsigned>(std::countr_zero(j.pv >> inicio)) + inicio;
			if (a_somar >> pv & 1)
				resposta = (resposta & ~5u) | somada(inicio, pv);
			if (a_somar >> q & 1)
				resposta = (resposta & ~10u) | somada(pv + 1, q) << 1;
		}
		write_short_text(out, respostas[resposta]);
		tomados = q + 1;
	}
	return tomados;
}

void hemisphere_finder_quick(line_reader &in, output_writer &out)
{
	const auto janela = [&](const char *bytes, const structure_masks &m, mask quebras) {
		return responde_janela(bytes, m, quebras, out);
	};
	walk_windows(in, newline::keep, janela, [&](std::string_view linha) { return responde_linha(linha, out); });
}
