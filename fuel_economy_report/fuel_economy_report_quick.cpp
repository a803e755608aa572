#include "fuel_economy_report.h"

#include "decimal_reader.h"
#include "line_reader.h"
#include "little_endian.h"
#include "numbers.h"
#include "output_writer.h"
#include "quick_ways.h"
#include "structure_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

static_assert(decimal_padding <= line_padding, "every figure has the padding the decimal reader reads");

namespace {

// A figure of one to eight digits and at most one point, taken apart from
// two words: the digits after the point, read a byte later, close up behind
// those before it, and the lanes past them are cleared. The eight lanes are
// then worth the mantissa times 10^(8 - digits), and the point stands 8 -
// ponto places from the end of the eight: the same quotient. Without a
// point the bit past the figure stands for it.
[[gnu::always_inline]] inline float figura_curta(const char *p, unsigned tamanho, std::uint64_t pontos)
{
	using namespace digit_words;
	const auto ponto = static_cast<unsigned>(std::countr_zero(pontos | std::uint64_t{1} << tamanho));
	const unsigned digitos = tamanho - (pontos != 0 ? 1 : 0);
	// Each mask shifted twice: 64 is no shift.
	const std::uint64_t antes = ~(~std::uint64_t{0} << 4 * ponto << 4 * ponto);
	const std::uint64_t seus = ~(~std::uint64_t{0} << 4 * digitos << 4 * digitos);
	const std::uint64_t juntos = (load_le64(p) & antes) | (load_le64(p + 1) & ~antes);
	// Every lane kept holds a digit, so no borrow crosses into them.
	const std::uint64_t oito = ((juntos - zero_digits) & seus) + zero_digits;
	// Below 10^8, so the signed conversion, the one the machine has, is exact.
	return static_cast<float>(static_cast<double>(static_cast<std::int64_t>(eight_digits_value(oito))) /
	                          exact_powers_of_ten[8 - ponto]);
}

enum class leitura { feita, por_extenso, estranha };

// Both figures of at most eight digits with at most one point each, one
// space between them or the fuel left out, from the line's masks: feita,
// with the figure. Figures text of other bytes than digits, points, spaces
// and signs is odd (an exponent, a hex number, a word, a comma): estranha,
// left to the plain way at once. Any other text: por_extenso, for the
// decimal reader.
leitura figuras_curtas(std::string_view linha, const structure_masks &m, float &consumo)
{
	if (linha.size() <= inicio_valores)
		return leitura::por_extenso;
	const char *const valores = linha.data() + inicio_valores;
	const std::size_t tamanho = linha.size() - inicio_valores - (linha.back() == '\r' ? 1 : 0);
	const std::uint64_t dentro = (std::uint64_t{1} << tamanho) - 1;
	const std::uint64_t espacos = m.space >> inicio_valores & dentro;
	const std::uint64_t pontos = m.point >> inicio_valores & dentro;
	const std::uint64_t outros = dentro & ~(m.digit >> inicio_valores | pontos | espacos);
	if (outros != 0) [[unlikely]]
		return (outros & ~(m.minus >> inicio_valores)) != 0 ? leitura::estranha : leitura::por_extenso;
	const auto espaco = static_cast<unsigned>(std::countr_zero(espacos | std::uint64_t{1} << tamanho));
	const std::uint64_t pontos_km = pontos & ((std::uint64_t{1} << espaco) - 1);
	const std::uint64_t pontos_lt = pontos ^ pontos_km;
	const unsigned tamanho_lt = espaco < tamanho ? static_cast<unsigned>(tamanho) - espaco - 1 : 0;
	const unsigned digitos_km = espaco - (pontos_km != 0 ? 1 : 0);
	const unsigned digitos_lt = tamanho_lt - (pontos_lt != 0 ? 1 : 0);
	// A second space, or a second point in a figure: not of this shape.
	const std::uint64_t demais = (espacos & (espacos - 1)) | (pontos_km & (pontos_km - 1)) | (pontos_lt & (pontos_lt - 1));
	if ((demais != 0) | (digitos_km - 1 >= 8) | ((digitos_lt - 1 >= 8) & (tamanho_lt != 0)))
		return leitura::por_extenso;
	const float km = figura_curta(valores, espaco, pontos_km);
	const float lt = tamanho_lt == 0 ? 0 : figura_curta(valores + espaco + 1, tamanho_lt, pontos_lt >> (espaco + 1));
	consumo = divide(km, lt);
	return leitura::feita;
}

} // namespace

bool consumo_quick(std::string_view linha, const structure_masks &mascaras, float &consumo)
{
	if constexpr (!quick_ways)
		return false;
	if (linha.size() >= structure_width)
		return false;
	const leitura curtas = figuras_curtas(linha, mascaras, consumo);
	if (curtas != leitura::por_extenso)
		return curtas == leitura::feita;
	const std::string_view valores = linha.substr(std::min(linha.size(), inicio_valores));
	const std::uint64_t espacos =
		mascaras.space >> inicio_valores & ((std::uint64_t{1} << valores.size()) - 1);
	decimal_parts km;
	decimal_parts lt{0, 0, false};
	if (read_decimal_parts(valores, km) == decimal_shape::needs_strtod)
		return false;
	if (espacos != 0 &&
	    read_decimal_parts(valores.substr(static_cast<std::size_t>(std::countr_zero(espacos))), lt) ==
	        decimal_shape::needs_strtod)
		return false;
	// Within 2^53 over a power of ten: far inside the float range.
	consumo = divide(static_cast<float>(decimal_value(km)), static_cast<float>(decimal_value(lt)));
	return true;
}

namespace {

// A car of the block: the bytes of its identifier, how many they are, and
// its distance per unit of fuel.
struct carro {
	std::array<char, tamanho_identificador> identificador;
	std::uint8_t tamanho;
	float consumo;
};

struct bloco {
	std::vector<carro> carros;
	float cgeral = 0;
	int faltam = 0; // car lines still to come; 0 where a count line is expected
};

// Room kept from one block to the next, so that ordinary blocks allocate
// nothing; the tables of a larger block are released after its report.
constexpr std::size_t carros_mantidos = std::size_t{1} << 16;

// Once the sum is NaN it stays NaN and no car of the block can be below the
// average, so from then on no car is kept.
void guarda_carro(bloco &b, std::string_view linha, float consumo)
{
	// Eight bytes whatever the line's length, which the padding behind it
	// allows, the last one then replaced by the length: the record's first
	// word made in a register (the bytes past a shorter identifier are never
	// written out).
	static_assert(offsetof(carro, tamanho) == tamanho_identificador && sizeof(carro) == 12);
	constexpr std::uint64_t sete_bytes = (std::uint64_t{1} << 56) - 1;
	const std::uint64_t cabeca = (load_le64(linha.data()) & sete_bytes) |
	                             std::uint64_t{std::min(linha.size(), tamanho_identificador)} << 56;
	carro novo;
	store_le64(reinterpret_cast<char *>(&novo), cabeca);
	novo.consumo = consumo;
	b.cgeral += consumo;
	if (std::isnan(b.cgeral))
		b.carros.clear();
	else
		b.carros.push_back(novo);
}

// Where the buffer has the room for every car, each one is copied and the
// end moved past it only when it is below the average: no branch to guess
// for each car.
void exibe_abaixo_da_media(const bloco &b, output_writer &out)
{
	if (b.carros.empty())
		return;
	const float media = b.cgeral / static_cast<float>(b.carros.size());
	constexpr std::size_t registro = tamanho_identificador + 1;
	if ((out.buffer.size() - out.used) / registro >= b.carros.size()) {
		char *const inicio = out.buffer.data();
		std::size_t usados = out.used;
		for (const carro &k : b.carros) {
			std::memcpy(inicio + usados, &k, registro);
			inicio[usados + k.tamanho] = '\n';
			const std::size_t abaixo = k.consumo < media ? 1 : 0;
			usados += abaixo * (k.tamanho + std::size_t{1});
		}
		out.used = usados;
		return;
	}
	for (const carro &k : b.carros) {
		if (k.consumo < media) {
			write_text(out, std::string_view(k.identificador.data(), k.tamanho));
			write_char(out, '\n');
		}
	}
}

void fecha_bloco(bloco &b, output_writer &out)
{
	exibe_abaixo_da_media(b, out);
	if (b.carros.capacity() > carros_mantidos)
		b.carros = std::vector<carro>();
	else
		b.carros.clear();
	b.cgeral = 0;
}

// A count line: false when it is the terminating line.
bool abre_bloco(bloco &b, std::string_view linha)
{
	if (linha.starts_with('0'))
		return false;
	b.faltam = std::max(atoi_view(linha), 0);
	return true;
}

void adiciona_carro(bloco &b, std::string_view linha, float consumo, output_writer &out)
{
	guarda_carro(b, linha, consumo);
	if (--b.faltam == 0)
		fecha_bloco(b, out);
}

// The bits of the 64 bytes from a line's start, `desvio` bytes into the
// stretch before the current one (1 to 127), from the two stretches' masks.
std::uint64_t da_linha(std::uint64_t anterior, std::uint64_t atual, std::size_t desvio)
{
	if (desvio >= structure_width)
		return atual >> (desvio - structure_width);
	return anterior >> desvio | atual << (structure_width - desvio);
}

// Every whole line in the reader's buffer: each stretch of 64 bytes is
// scanned once, and a line's masks are taken from the stretch where it
// ends and the one before. Each car line's figure is read the quick way or,
// when it refuses, the plain way; nothing is scanned again. False at the
// terminating line, which is then read.
bool adiciona_linhas_do_buffer(bloco &b, line_reader &in, output_writer &out)
{
	const std::string_view bytes = unread_bytes(in);
	std::size_t inicio = 0;
	structure_masks anterior{};
	for (std::size_t base = 0; base < bytes.size(); base += structure_width) {
		const structure_masks atual = scan_structure(bytes.data() + base);
		std::uint64_t quebras = atual.newline;
		// A newline in the padding behind the bytes ends no line.
		if (bytes.size() - base < structure_width)
			quebras &= (std::uint64_t{1} << (bytes.size() - base)) - 1;
		for (; quebras != 0; quebras &= quebras - 1) {
			const std::size_t fim = base + static_cast<std::size_t>(std::countr_zero(quebras));
			const std::string_view linha = bytes.substr(inicio, fim - inicio);
			// Past 64 bytes back the masks are not the line's, which then
			// takes the plain way.
			const std::size_t desvio = std::max(inicio + structure_width, base + 1) - base;
			inicio = fim + 1;
			if (b.faltam == 0) {
				if (!abre_bloco(b, linha)) {
					skip_unread(in, inicio);
					return false;
				}
				continue;
			}
			structure_masks mascaras{};
			mascaras.space = da_linha(anterior.space, atual.space, desvio);
			mascaras.point = da_linha(anterior.point, atual.point, desvio);
			mascaras.digit = da_linha(anterior.digit, atual.digit, desvio);
			mascaras.minus = da_linha(anterior.minus, atual.minus, desvio);
			float consumo;
			if (!consumo_quick(linha, mascaras, consumo))
				consumo = consumo_plain(linha);
			adiciona_carro(b, linha, consumo, out);
		}
		anterior = atual;
	}
	skip_unread(in, inicio);
	return true;
}

} // namespace

void fuel_economy_report(line_reader &in, output_writer &out)
{
	bloco b;
	std::string_view linha;
	while (adiciona_linhas_do_buffer(b, in, out)) {
		// A line that crosses the end of the bytes read, or the last one.
		if (!read_line(in, linha, newline::drop)) {
			if (in.error == 0)
				fecha_bloco(b, out);
			return;
		}
		if (b.faltam == 0) {
			if (!abre_bloco(b, linha))
				return;
		} else {
			adiciona_carro(b, linha, consumo_plain(linha), out);
		}
	}
}
