#include "hemisphere_finder.h"

#include "byte_scan.h"
#include "line_reader.h"
#include "structure_scan.h"
#include "output_writer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

static_assert(structure_width <= line_padding && wide_scan_width <= line_padding,
              "the masks of a line look at most this far behind it");

std::uint64_t bit(std::size_t i)
{
	return std::uint64_t{1} << i;
}

std::uint64_t primeiro(std::uint64_t bits)
{
	return bits & (0 - bits);
}

// What the classes of a line's texts are made from, as masks of its bytes
// with bit 0 its first byte.
struct sinais_da_linha {
	std::uint64_t negativos;        // the digits other than 0 of the fields that begin with '-'
	std::uint64_t positivos;        // and of the other fields
	std::uint64_t fora_dos_graus;   // the negativos past the degrees
	std::uint64_t segundos_grandes; // the first byte of seconds of four whole digits
	std::uint64_t dezenas;          // the whole digits other than 0 of degrees below zero
	                                // before another whole digit
	std::uint64_t unidades;         // and their last whole digit, when it is not 0
};

// The class of a text whose bytes are `texto`, from the signs of its fields:
// the fields of one sign settle the sign of their sum, and whether it is
// zero. Degrees of -2 or below (a digit other than 0 before another whole
// digit, or a last whole digit of 2 or more), with minutes of no sign (at
// most 99 / 60) and seconds of no sign below 1,000 (below 0.28 / 3600),
// still leave it below zero. -1 for the rest, which are summed. Worked out
// in full, without a branch: the sign of a field is as likely one way as
// the other.
int classe_por_sinais(const char *p, const sinais_da_linha &s, std::uint64_t texto)
{
	const unsigned algum_negativo = (s.negativos & texto) != 0;
	const unsigned algum_positivo = (s.positivos & texto) != 0;
	const std::uint64_t unidade = s.unidades & texto;
	const auto digito = static_cast<unsigned char>(p[std::countr_zero(unidade | bit(63))]);
	const unsigned dois_ou_mais = static_cast<unsigned>((s.dezenas & texto) != 0) |
	                              (static_cast<unsigned>(unidade != 0) & static_cast<unsigned>(digito >= '2'));
	const unsigned graus_decidem = static_cast<unsigned>(((s.fora_dos_graus | s.segundos_grandes) & texto) == 0) &
	                               dois_ou_mais;
	if ((algum_negativo & algum_positivo & ~graus_decidem) != 0) [[unlikely]]
		return -1;
	return static_cast<int>((1 + algum_positivo) * (1 - algum_negativo));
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
namespace {

// resposta_quick for the line of n bytes from byte `inicio` of the 64
// bytes from p, whose masks are `m` and `zeros` (the '0' bytes), with its newline
// among them: inicio + n below structure_width. Their carriage_return and newline
// masks are not read.
std::string_view resposta_das_mascaras(const char *p, std::size_t inicio, std::size_t n, const structure_masks &m,
                                       std::uint64_t zeros)
{
	const std::size_t fim = inicio + n;
	const std::uint64_t da_linha = bit(fim) - bit(inicio);
	const std::uint64_t cr_no_fim = n != 0 && p[fim - 1] == '\r' ? bit(fim - 1) : 0;
	if ((da_linha & ~(m.digit | m.point | m.minus | m.space | m.semicolon | cr_no_fim)) != 0)
		return {};
	const auto ponto_e_virgula = static_cast<std::size_t>(std::countr_zero((m.semicolon & da_linha) | bit(fim)));
	const bool tem_latitude = ponto_e_virgula < fim;
	const std::size_t inicio_longitude = tem_latitude ? ponto_e_virgula + 1 : inicio;
	const std::uint64_t latitude = tem_latitude ? bit(ponto_e_virgula) - bit(inicio) : 0;
	const std::uint64_t longitude = (da_linha & ~cr_no_fim) & ~(bit(inicio_longitude) - 1);

	// The first two spaces of each text part its fields.
	const std::uint64_t espacos_lat = m.space & latitude;
	const std::uint64_t espacos_lon = m.space & longitude;
	const std::uint64_t primeiros = primeiro(espacos_lat) | primeiro(espacos_lon);
	const std::uint64_t segundos =
		primeiro(espacos_lat & (espacos_lat - 1)) | primeiro(espacos_lon & (espacos_lon - 1));
	const std::uint64_t dentro = (latitude | longitude) & ~(primeiros | segundos);
	const std::uint64_t graus_lat = bit(inicio) & dentro & latitude;
	const std::uint64_t graus_lon = bit(inicio_longitude) & dentro;
	const std::uint64_t minutos = primeiros << 1 & dentro;
	const std::uint64_t inicio_segundos = segundos << 1 & dentro;

	// The bytes of each field within its width: 2 for the minutes, 3 and 4
	// for the degrees, 5 for the seconds.
	static_assert(largura_minutos == 2 && largura_graus_latitude == 3 && largura_graus_longitude == 4 &&
	              largura_segundos == 5);
	// The k-th byte after a field's first is in it when the k bytes before
	// it are in the text too: `seguidosK` marks the bytes that end K + 1
	// bytes of the texts in a row.
	const std::uint64_t inicios = graus_lat | graus_lon | minutos | inicio_segundos;
	const std::uint64_t seguidos1 = dentro & dentro << 1;
	const std::uint64_t seguidos2 = seguidos1 & dentro << 2;
	const std::uint64_t seguidos3 = seguidos1 & seguidos1 << 2;
	const std::uint64_t seguidos4 = seguidos3 & dentro << 4;
	const std::uint64_t mais_de_dois = inicios & ~minutos;
	const std::uint64_t mais_de_tres = mais_de_dois & ~graus_lat;
	const std::uint64_t campos = inicios | (inicios << 1 & seguidos1) | (mais_de_dois << 2 & seguidos2) |
	                             (mais_de_tres << 3 & seguidos3) | (inicio_segundos << 4 & seguidos4);

	// Every field digits and at most one point, after an optional '-'. A
	// point's bit added to its field's run clears the rest of the field, so
	// that a second point's bit comes out set.
	const std::uint64_t pontos = m.point & campos;
	const std::uint64_t sinais = m.minus & inicios;
	const bool limpos = (campos & ~(m.digit | pontos | sinais)) == 0 && ((campos + pontos) & pontos) == 0;

	// The fields that begin with '-' are the runs of bits that their first
	// bit clears when added, and so are the degrees and their whole digits.
	sinais_da_linha s;
	const std::uint64_t digitos = m.digit & campos;
	const std::uint64_t nao_nulos = digitos & ~zeros;
	const std::uint64_t campos_negativos = campos & ~(dentro + sinais);
	s.negativos = nao_nulos & campos_negativos;
	s.positivos = nao_nulos & ~campos_negativos;
	const std::uint64_t graus = graus_lat | graus_lon;
	s.fora_dos_graus = s.negativos & (campos + graus); // the degrees' runs cleared
	s.segundos_grandes = inicio_segundos & digitos & digitos >> 1 & digitos >> 2 & digitos >> 3;
	const std::uint64_t inteiros = digitos & ~(digitos + ((sinais & graus) << 1 & digitos));
	s.dezenas = inteiros & nao_nulos & inteiros >> 1;
	s.unidades = inteiros & nao_nulos & ~(inteiros >> 1);

	int classe_lat = classe_por_sinais(p, s, latitude);
	int classe_lon = classe_por_sinais(p, s, longitude);
	if (!limpos || classe_lat < 0) [[unlikely]]
		classe_lat = classe(coordenada(std::string_view(p + inicio, tem_latitude ? ponto_e_virgula - inicio : 0),
		                               largura_graus_latitude));
	if (!limpos || classe_lon < 0) [[unlikely]]
		classe_lon = classe(coordenada(std::string_view(p + inicio_longitude, fim + 1 - inicio_longitude),
		                               largura_graus_longitude));
	return respostas(classe_lat, classe_lon);
}

// The masks of 64 bytes from a stretch's start, as the lines read them.
struct trecho {
	structure_masks m;
	std::uint64_t zeros;
};

trecho varre(const char *p)
{
	return {scan_structure(p), byte_matches_64(p, '0')};
}

// The masks of the 64 bytes from byte `s` of the stretch `a`, those past
// its end taken from the stretch `b` that follows it.
std::uint64_t janela(std::uint64_t a, std::uint64_t b, unsigned s)
{
	return s == 0 ? a : a >> s | b << (structure_width - s);
}

trecho janela(const trecho &a, const trecho &b, unsigned s)
{
	return {{janela(a.m.newline, b.m.newline, s), 0, janela(a.m.space, b.m.space, s),
	         janela(a.m.semicolon, b.m.semicolon, s), janela(a.m.point, b.m.point, s),
	         janela(a.m.minus, b.m.minus, s), janela(a.m.digit, b.m.digit, s)},
	        janela(a.zeros, b.zeros, s)};
}

// Answers the plain way the whole lines of the `tamanho` bytes from b that
// begin from `proxima` up to `limite`, found with memchr as the plain
// reader finds them; returns the first byte after them, and sets `final`
// when the terminating line was among them, which is then taken too.
std::size_t responde_plain_ate(const char *b, std::size_t tamanho, std::size_t proxima, std::size_t limite,
                               output_writer &out, bool &final)
{
	while (proxima < limite) {
		const void *nl = std::memchr(b + proxima, '\n', tamanho - proxima);
		if (nl == nullptr)
			break;
		const std::string_view linha(b + proxima, static_cast<std::size_t>(static_cast<const char *>(nl) - b) + 1 - proxima);
		proxima += linha.size();
		if (e_linha_final(linha)) {
			final = true;
			break;
		}
		write_short_text(out, resposta_plain(linha));
	}
	return proxima;
}

} // namespace

std::string_view resposta_quick(std::string_view linha, const structure_masks &m)
{
	if (linha.size() >= structure_width)
		return {};
	return resposta_das_mascaras(linha.data(), 0, linha.size(), m, byte_matches_64(linha.data(), '0'));
}

// The one point where a line goes the quick way or the plain way. Each
// stretch of 64 bytes is scanned once, and the masks of a line are those of
// its stretch and the next one, shifted to the line's first byte; a line of
// 64 bytes or more is found with memchr and goes the plain way.
//
// After two refused lines in a row, the lines of the next 1, 2, 4 ... up
// to most_stretches_plain stretches go the plain way without their masks,
// the count doubling while the line after such a run is refused too, and
// starting from 1 again otherwise: where every line is refused, the scans
// cost next to nothing, and an odd line alone among honest ones leaves the
// next line to the quick way.
bool responde_linhas_quick(line_reader &in, output_writer &out)
{
	const std::string_view bytes = unread_bytes(in);
	const char *const b = bytes.data();
	const std::size_t tamanho = bytes.size();
	const auto trecho_em = [&](std::size_t inicio) { return inicio < tamanho ? varre(b + inicio) : trecho{}; };
	std::size_t inicio_trecho = 0; // the stretch of the next line's first byte
	std::size_t proxima = 0;       // the next line's first byte
	trecho atual = trecho_em(0), seguinte = trecho_em(structure_width);
	// The next stretch becomes the current one once the next line starts in it.
	const auto acompanha_a_proxima = [&] {
		if (proxima - inicio_trecho >= structure_width) {
			inicio_trecho += structure_width;
			atual = seguinte;
			seguinte = trecho_em(inicio_trecho + structure_width);
		}
	};
	bool final = false;
	constexpr std::size_t most_stretches_plain = 64;
	std::size_t recuo = 1;                    // the stretches of the last plain run
	std::size_t depois_da_recusa = SIZE_MAX;  // the first byte after the last refused line
	std::size_t depois_da_corrida = SIZE_MAX; // and after the last plain run
	while (proxima < tamanho) {
		const auto s = static_cast<unsigned>(proxima - inicio_trecho);
		const std::uint64_t adiante = atual.m.newline >> s;
		const trecho t = adiante != 0 ? atual : janela(atual, seguinte, s);
		const std::size_t inicio = adiante != 0 ? s : 0;
		const char *const p = adiante != 0 ? b + inicio_trecho : b + proxima;
		std::size_t fim = 0;
		if (const std::uint64_t quebras = t.m.newline >> inicio; quebras != 0) {
			const auto n = static_cast<std::size_t>(std::countr_zero(quebras));
			fim = proxima + n;
			if (fim >= tamanho)
				break;
			if (n == 1 && b[proxima] == '0') {
				final = true;
				proxima = fim + 1;
				break;
			}
			if (const std::string_view rapida = resposta_das_mascaras(p, inicio, n, t.m, t.zeros); !rapida.empty()) [[likely]] {
				write_short_text(out, rapida);
				proxima = fim + 1;
				acompanha_a_proxima();
				continue;
			}
		} else {
			const void *nl = std::memchr(b + proxima, '\n', tamanho - proxima);
			if (nl == nullptr)
				break;
			fim = static_cast<std::size_t>(static_cast<const char *>(nl) - b);
		}
		write_short_text(out, resposta_plain(std::string_view(b + proxima, fim + 1 - proxima)));
		const std::size_t inicio_da_linha = proxima;
		proxima = fim + 1;
		if (inicio_da_linha != depois_da_recusa) {
			depois_da_recusa = proxima;
			if (proxima - inicio_trecho < 2 * structure_width) {
				acompanha_a_proxima();
				continue;
			}
		} else {
			recuo = inicio_da_linha == depois_da_corrida ? std::min(2 * recuo, most_stretches_plain) : 1;
			const std::size_t limite = std::min(tamanho, proxima + recuo * structure_width);
			proxima = responde_plain_ate(b, tamanho, proxima, limite, out, final);
			if (final || proxima < limite)
				break;
			depois_da_recusa = depois_da_corrida = proxima;
		}
		inicio_trecho = proxima - proxima % structure_width;
		atual = trecho_em(inicio_trecho);
		seguinte = trecho_em(inicio_trecho + structure_width);
	}
	skip_unread(in, proxima);
	return final;
}
