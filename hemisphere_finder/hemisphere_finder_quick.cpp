// The quick way: the whole lines of a 64-byte window answered together from
// the masks of its bytes (bit i for byte i), in these steps:
//   1. lines: each begins after a newline; a line "0" ends the input, and
//      only the lines before it are taken;
//   2. texts: a line's first ';' ends its latitude text; a line with no ';'
//      or two goes to the plain reading;
//   3. fields: the first two spaces of a text split it into degrees, minutes
//      and seconds, each cut to its width;
//   4. numbers: in a field, leading blanks, a sign, then digits and a point;
//      a sign or a second point right after them, or a byte no number holds,
//      sends the line to the plain reading;
//   5. signs: degrees of 1 or more decide the sign of a text whose minutes
//      and seconds are below 60, and minutes of 1 or more that of a text
//      whose degrees are zero; any other text is summed from its numbers as
//      the plain reading sums it.
//
//   line        "-1 30 15; 2\n"   (bits 0 to 11, bit 0 first)
//   semicolon    ........1...     the latitude "-1 30 15", the longitude " 2"
//   space        ..1..1...1..     the longitude's space comes first: its
//   fields       gg.mm.ss.-m.       degrees are empty, 2 is its minutes
//   digits       .11.11.11..1..   of the numbers, `negativos` .1..........
//   latitude: -1 is below and 30, 15 above, and 1 cannot outweigh them: the
//   sum -1 + 30/60 + 15/3600 is below zero; longitude: above. "Sul Leste".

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

// The runs of `continues` that begin at a bit of `starts`: adding the start
// carries through its run and clears it.
mask runs_from(mask starts, mask continues)
{
	return continues & ~(continues + (starts & continues));
}

// The bits of `ends` that close a stretch holding a bit of `bits`, which
// holds none of `ends`: each bit carried up to the next end.
mask at_stretch_end(mask bits, mask ends)
{
	return (~ends + bits) & ends;
}

// Each bit with the n - 1 bits above it.
mask with_next(mask bits, unsigned n)
{
	mask spread = 0;
	for (unsigned i = 0; i < n; ++i)
		spread |= bits << i;
	return spread;
}

// The bytes that the shared masks leave out, and two unions of masks: the
// bytes that may come before a number's digits, and those of its digits.
struct outros_bytes {
	mask mais, tab, zero, seis_a_nove, brancos_e_sinais, algarismos;
};

outros_bytes outros_bytes_de(const char *janela, const structure_masks &m)
{
	const mask mais = byte_matches_64(janela, '+'), tab = byte_matches_64(janela, '\t');
	return {mais, tab, byte_matches_64(janela, '0'), byte_range_64(janela, '6', '9'),
	        m.space | tab | m.minus | mais, m.digit | m.point};
}

// Step 2: each line's first ';', the texts' first bytes and ends, the lines
// (at their newlines) with no ';', and the ';' after the first.
struct textos {
	mask pv, inicios, fins, sem_pv, outros_pv;
};

textos acha_textos(const structure_masks &m, mask quebras)
{
	const mask inicios = 1 | quebras << 1;
	const mask ate_pv = ~(m.semicolon | quebras) + inicios;
	const mask pv = ate_pv & m.semicolon;
	return {pv, inicios | pv << 1, pv | quebras, ate_pv & quebras, m.semicolon & ~pv};
}

// Step 3: the first byte of each field that holds one, the bytes of the
// degrees, of the minutes and of the seconds, and those within the fields'
// widths. Degrees and minutes end at a space; the seconds hold the rest of
// the text. A space that is a latitude's last byte stays in its field by
// the rule, and ends it here: either way no number reads it.
struct campos {
	mask inicios, graus, minutos, segundos, corte;
};

campos divide_campos(const structure_masks &m, const textos &t)
{
	const mask nem_fim = ~(t.fins | m.space);
	const mask espaco1 = (nem_fim + t.inicios) & m.space;
	const mask espaco2 = (nem_fim + (espaco1 << 1)) & m.space;
	const mask graus = t.inicios & nem_fim;
	const mask minutos = espaco1 << 1 & nem_fim;
	const mask segundos = espaco2 << 1 & ~t.fins;
	const mask graus_e_minutos = runs_from(graus | minutos, nem_fim);
	const mask regiao_graus = runs_from(graus, nem_fim);
	const mask regiao_segundos = runs_from(segundos, ~t.fins);
	// A field shorter than its width reaches into the next one no further
	// than that one's own width.
	static_assert(largura_graus_latitude == 3 && largura_graus_longitude == 4 && largura_minutos == 2);
	const mask larguras = with_next(graus | minutos, 2) | graus << 2 | (graus & t.pv << 1) << 3;
	return {graus | minutos | segundos, regiao_graus, graus_e_minutos & ~regiao_graus, regiao_segundos,
	        (graus_e_minutos & larguras) | (regiao_segundos & with_next(segundos, largura_segundos))};
}

// Step 4: the bytes of each field's number after its blanks and sign
// (digits and points), the first of them, the first of those after a '-',
// and the forms not read from here: a sign before a blank or a sign, a
// second point.
struct numeros {
	mask digitos, inicios, negativos, estranhos;
};

numeros le_numeros(const structure_masks &m, const outros_bytes &o, const campos &c)
{
	const mask prefixos = o.brancos_e_sinais & c.corte;
	const mask soma = prefixos + c.inicios;
	const mask prefixo = prefixos & ~soma;
	const mask inicios = soma & ~prefixos;
	const mask digitos = runs_from(inicios, o.algarismos & c.corte);
	const mask sinais = prefixo & (m.minus | o.mais);
	const mask pontos = digitos & m.point;
	return {digitos, inicios, (prefixo & m.minus) << 1, (sinais << 1 & prefixo) | ((digitos + pontos) & pontos)};
}

// Step 5: the texts, at their ends, whose sign one number decides, and
// those of them below zero. Minutes and seconds below 60 add up to less
// than one degree, and seconds below 60 to less than one minute: so degrees
// of 1 or more decide a text whose minutes and seconds are below 60, and
// where the degrees are zero, minutes of 1 or more decide it. The other
// texts are summed.
struct sinais {
	mask decididos, negativos;
};

sinais pesa_sinais(const structure_masks &m, const outros_bytes &o, const textos &t, const campos &c,
                   const numeros &n)
{
	const auto no_texto = [&](mask bits) { return at_stretch_end(bits, t.fins); };
	const mask nao_nulos = n.digitos & m.digit & ~o.zero;
	const mask inteiros = runs_from(n.inicios, n.digitos & m.digit);
	const mask unidades = inteiros & nao_nulos;
	// Two integer digits from 60 on, or three.
	const mask sessenta = inteiros & inteiros >> 1 & (o.seis_a_nove | inteiros >> 2);
	const mask abaixo_de_60 = ~no_texto(sessenta & ~c.graus);
	const mask graus_decidem = no_texto(unidades & c.graus) & abaixo_de_60;
	const mask minutos_decidem = ~no_texto(nao_nulos & c.graus) & no_texto(unidades & c.minutos) & abaixo_de_60;
	return {graus_decidem | minutos_decidem, (graus_decidem & no_texto(n.negativos & c.graus)) |
	                                              (minutos_decidem & no_texto(n.negativos & c.minutos))};
}

// The value of one number, whose bytes are the run `digitos`, as the plain
// reading's converter makes it from the same digits.
double valor(const char *janela, mask digitos, mask negativos)
{
	if (digitos == 0)
		return 0;
	const auto inicio = static_cast<unsigned>(std::countr_zero(digitos));
	const auto tamanho = static_cast<unsigned>(std::countr_one(digitos >> inicio));
	decimal_parts parts{0, 0, (negativos >> inicio & 1) != 0};
	bool depois_do_ponto = false;
	for (unsigned i = inicio; i < inicio + tamanho; ++i) {
		const unsigned digito = static_cast<unsigned char>(janela[i]) - unsigned{'0'};
		if (digito > 9) {
			depois_do_ponto = true;
		} else {
			parts.mantissa = parts.mantissa * 10 + digito;
			parts.decimals += depois_do_ponto;
		}
	}
	return decimal_value(parts);
}

// The class of the text whose bytes are `texto`, summed as the plain
// reading sums it.
unsigned classe_somada(const char *janela, const campos &c, const numeros &n, mask texto)
{
	const mask digitos = n.digitos & texto;
	const double graus = valor(janela, digitos & c.graus, n.negativos);
	const double minutos = valor(janela, digitos & c.minutos, n.negativos);
	return classe(graus + minutos / 60 + valor(janela, digitos & c.segundos, n.negativos) / 3600);
}

// The bits from a up to b, b excluded.
mask bits_between(unsigned a, unsigned b)
{
	return (mask{1} << b) - (mask{1} << a);
}

// Answers the whole lines of the window (newlines `quebras`) up to the
// first it refuses or the terminating line, through `escreve`; returns the
// bytes of the lines answered.
template <class Escreve>
std::size_t responde_janela(const char *janela, const structure_masks &m, mask quebras, Escreve &&escreve)
{
	const outros_bytes o = outros_bytes_de(janela, m);
	const textos t = acha_textos(m, quebras);
	const campos c = divide_campos(m, t);
	const numeros n = le_numeros(m, o, c);
	const sinais s = pesa_sinais(m, o, t, c, n);

	const auto na_quebra = [&](mask bits) { return at_stretch_end(bits, quebras); };
	const mask outros = ~(o.algarismos | o.brancos_e_sinais | m.semicolon | quebras);
	const mask recusadas = t.sem_pv | na_quebra((outros & ~(quebras >> 1)) | t.outros_pv | n.estranhos);
	// The lines to look at again: those refused, those with a byte before
	// the newline that may be a CR, the one other byte they may hold, and
	// those with a text to sum.
	const mask a_somar = ~s.decididos & t.fins;
	const mask a_ver = recusadas | (outros & quebras >> 1) << 1 | na_quebra(a_somar & t.pv) | (a_somar & quebras);
	// Each line's negative latitude at the bit before its newline, its
	// negative longitude at the newline.
	const mask negativos = na_quebra(s.negativos & t.pv) >> 1 | (s.negativos & quebras);

	std::size_t tomados = 0;
	for (mask resto = quebras; resto != 0; resto &= resto - 1) {
		const auto q = static_cast<unsigned>(std::countr_zero(resto));
		// (A line whose newline is bit 0 has no ';' and is refused below.)
		const auto negativo = static_cast<unsigned>(negativos >> ((q - 1) & 63) & 3);
		// Bits 0 and 2 the latitude below and above zero, 1 and 3 the
		// longitude.
		unsigned resposta = negativo | (~negativo & 3) << 2;
		if (a_ver >> q & 1) [[unlikely]] {
			if ((recusadas >> q & 1) || ((outros >> (q - 1) & 1) && janela[q - 1] != '\r'))
				break;
			const auto inicio = static_cast<unsigned>(tomados);
			const auto pv = static_cast<unsigned>(std::countr_zero(t.pv >> inicio)) + inicio;
			if (a_somar >> pv & 1)
				resposta = (resposta & ~5u) | classe_somada(janela, c, n, bits_between(inicio, pv));
			if (a_somar >> q & 1)
				resposta = (resposta & ~10u) | classe_somada(janela, c, n, bits_between(pv + 1, q)) << 1;
		}
		escreve(respostas[resposta]);
		tomados = q + 1;
	}
	return tomados;
}

} // namespace

std::string_view resposta_quick(std::string_view linha, const structure_masks &m)
{
	const std::size_t n = linha.size();
	std::string_view resposta;
	if (n < structure_width &&
	    responde_janela(linha.data(), m, mask{1} << n, [&](std::string_view r) { resposta = r; }) == n + 1)
		return resposta;
	return {};
}

void hemisphere_finder_quick(line_reader &in, output_writer &out)
{
	walk_windows(
		in, newline::keep,
		[&](const char *janela, const structure_masks &m, mask quebras) {
			return responde_janela(janela, m, quebras, [&](std::string_view r) { write_short_text(out, r); });
		},
		[&](std::string_view linha) { return responde_linha(linha, out); });
}
