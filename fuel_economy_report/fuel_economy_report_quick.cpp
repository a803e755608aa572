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
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

static_assert(decimal_padding <= line_padding, "every figure has the padding the decimal reader reads");

namespace {

// The first 0 to 8 bytes of a word.
constexpr std::array<std::uint64_t, 9> primeiros_bytes = {
	0, 0xff, 0xffff, 0xffffff, 0xffffffff, 0xffffffffff, 0xffffffffffff, 0xffffffffffffff, ~std::uint64_t{0}};

// Whether every byte lane of both is below 10: one of 10 or more has its top
// bit, or gets it when 0x76 is added.
inline bool so_digitos(std::uint64_t a, std::uint64_t b = 0)
{
	constexpr std::uint64_t mais = 0x7676767676767676;
	return ((a | b | (a + mais) | (b + mais)) & 0x8080808080808080) == 0;
}

// A figure of up to eight digits and one point, the digits after the point
// closed up: the mantissa times 10^(8 - digits), over 10^(8 - ponto).
struct figura_longa {
	std::uint64_t valores;
	unsigned ponto;
};

[[gnu::always_inline]] inline figura_longa le_figura_longa(const char *p, unsigned tamanho, std::uint64_t pontos)
{
	const auto ponto = static_cast<unsigned>(std::countr_zero(pontos | std::uint64_t{1} << tamanho));
	const unsigned digitos = tamanho - (pontos != 0 ? 1 : 0);
	const std::uint64_t antes = primeiros_bytes[ponto];
	const std::uint64_t juntos = (load_le64(p) & antes) | (load_le64(p + 1) & ~antes);
	// A borrow from a lane that is no digit is the only one, and goes up.
	return {(juntos - digit_words::zero_digits) & primeiros_bytes[digitos], ponto};
}

float valor_longo(figura_longa f)
{
	using namespace digit_words;
	// Below 10^8, so the signed conversion, the one the machine has, is exact.
	return static_cast<float>(
		static_cast<double>(static_cast<std::int64_t>(eight_digits_value(f.valores + zero_digits))) /
		exact_powers_of_ten[8 - f.ponto]);
}

// Both figures of up to eight digits and one point each, the fuel maybe left
// out (a figure of no bytes): false otherwise.
[[gnu::noinline]] bool figuras_de_oito(const char *valores, unsigned tamanho, std::uint64_t espacos, std::uint64_t pontos,
                                       float &consumo)
{
	const auto espaco = static_cast<unsigned>(std::countr_zero(espacos | std::uint64_t{1} << tamanho));
	const std::uint64_t pontos_km = pontos & ((std::uint64_t{1} << espaco) - 1);
	const std::uint64_t pontos_lt = pontos ^ pontos_km;
	const unsigned tamanho_lt = espaco < tamanho ? tamanho - espaco - 1 : 0;
	const unsigned digitos_km = espaco - (pontos_km != 0 ? 1 : 0);
	const unsigned digitos_lt = tamanho_lt - (pontos_lt != 0 ? 1 : 0);
	const std::uint64_t demais = (espacos & (espacos - 1)) | (pontos_km & (pontos_km - 1)) | (pontos_lt & (pontos_lt - 1));
	if ((demais != 0) | (digitos_km - 1 >= 8) | ((digitos_lt - 1 >= 8) & (tamanho_lt != 0)))
		return false;
	const figura_longa km = le_figura_longa(valores, espaco, pontos_km);
	const figura_longa lt = le_figura_longa(valores + espaco + 1, tamanho_lt, pontos_lt >> (espaco + 1));
	consumo = divide(valor_longo(km), valor_longo(lt));
	return so_digitos(km.valores, lt.valores);
}

// The figures through the decimal reader: false for text that only strtod
// reads. Out of line, so as not to take the loop's registers.
[[gnu::noinline]] bool figuras_por_extenso(std::string_view linha, std::uint64_t espacos, float &consumo)
{
	const std::string_view valores = linha.substr(std::min(linha.size(), inicio_valores));
	// A letter among the first 16 bytes (an exponent, hex, inf, nan) goes the
	// plain way unread: no digit, point, sign, space or CR has the bit 0x40.
	const std::size_t n = valores.size();
	const std::uint64_t primeiros = load_le64(valores.data()) & primeiros_bytes[std::min<std::size_t>(n, 8)];
	const std::uint64_t segundos = load_le64(valores.data() + 8) & primeiros_bytes[std::clamp<std::size_t>(n, 8, 16) - 8];
	if (((primeiros | segundos) & 0x4040404040404040) != 0)
		return false;
	decimal_parts km, lt;
	const std::string_view texto_lt = valores.substr(std::min<std::size_t>(std::countr_zero(espacos), n));
	if (read_decimal_parts(valores, km) == decimal_shape::needs_strtod ||
	    read_decimal_parts(texto_lt, lt) == decimal_shape::needs_strtod)
		return false;
	// Within 2^53 over a power of ten: far inside the float range.
	consumo = divide(static_cast<float>(decimal_value(km)), static_cast<float>(decimal_value(lt)));
	return true;
}

// A figure of up to four digits by `pontos | 1 << tamanho`: the bytes before
// its point, the shift of its digits up to four, its decimals, if it is one.
struct forma_curta {
	std::uint32_t antes;
	std::uint8_t deslocamento;
	std::uint8_t casas;
	bool forma;
};

constexpr unsigned formas_curtas = 64;

constexpr auto formas = [] {
	std::array<forma_curta, formas_curtas> tabela{};
	for (unsigned chave = 1; chave < formas_curtas; ++chave) {
		const auto ponto = static_cast<unsigned>(std::countr_zero(chave));
		const auto digitos = static_cast<unsigned>(std::bit_width(chave) - std::popcount(chave));
		if (digitos >= 1 && digitos <= 4 && ponto != 0 && std::popcount(chave) <= 2)
			tabela[chave] = {ponto >= 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << 8 * ponto) - 1,
			                 static_cast<std::uint8_t>(8 * (4 - digitos)), static_cast<std::uint8_t>(digitos - ponto), true};
	}
	return tabela;
}();

// The digits' values of a figure of the shape f at p, the first in memory in
// the low byte, behind zeros up to four.
inline std::uint32_t le_figura_curta(const char *p, const forma_curta &f)
{
	const std::uint64_t palavra = load_le64(p);
	const auto juntos = static_cast<std::uint32_t>((palavra & f.antes) | ((palavra >> 8) & ~std::uint64_t{f.antes}));
	// A borrow from a byte past the digits goes up, into bytes shifted out.
	return (juntos - 0x30303030u) << f.deslocamento;
}

constexpr std::array<float, 5> potencias_exatas = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f};

// Both figures of up to four digits, checked and valued side by side in one
// word: exact mantissas over exact powers, in float, give the float of the
// decimal reader's double, which has over twice float's bits.
inline bool figuras_curtas(std::uint32_t a, std::uint32_t b, unsigned casas_a, unsigned casas_b, float &consumo)
{
	const std::uint64_t d = a | std::uint64_t{b} << 32;
	const bool digitos = so_digitos(d);
	const std::uint64_t pares = d * 10 + (d >> 8);
	constexpr std::uint64_t baixos = 0x000000ff000000ff;
	const std::uint64_t quatro = (pares & baixos) * 100 + ((pares >> 16) & baixos);
	const auto mantissa_lt = static_cast<std::int32_t>(quatro >> 32);
	const float km = static_cast<float>(static_cast<std::int32_t>(quatro & 0xffffffff)) / potencias_exatas[casas_a];
	const float lt = static_cast<float>(mantissa_lt) / potencias_exatas[casas_b];
	// A fuel of digits is 0 only when its mantissa is.
	consumo = mantissa_lt != 0 ? km / lt : divide(km, lt);
	return digitos;
}

// consumo_quick inline in the loop; `longas` counts the lines of longer figures.
template <bool curtas_primeiro>
inline bool le_consumo(std::string_view linha, const structure_masks &mascaras, float &consumo, unsigned &longas)
{
	if (!quick_ways || linha.size() >= structure_width)
		return false;
	if (linha.size() <= inicio_valores) [[unlikely]]
		return figuras_por_extenso(linha, 0, consumo);
	const char *const valores = linha.data() + inicio_valores;
	const auto tamanho = static_cast<unsigned>(linha.size() - inicio_valores - (linha.back() == '\r' ? 1 : 0));
	const std::uint64_t dentro = (std::uint64_t{1} << tamanho) - 1;
	const std::uint64_t espacos = mascaras.space >> inicio_valores & dentro;
	const std::uint64_t pontos = mascaras.point >> inicio_valores & dentro;
	const auto espaco = static_cast<unsigned>(std::countr_zero(espacos | std::uint64_t{1} << tamanho));
	if constexpr (curtas_primeiro) {
		// The space and the end mark the figures' ends; key 0 is no shape.
		const std::uint64_t chave_km = (pontos | std::uint64_t{1} << espaco) & ((std::uint64_t{2} << espaco) - 1);
		const std::uint64_t chave_lt = (pontos | std::uint64_t{1} << tamanho) >> (espaco + 1);
		const forma_curta &km = formas[chave_km < formas_curtas ? chave_km : 0];
		const forma_curta &lt = formas[chave_lt < formas_curtas ? chave_lt : 0];
		if (km.forma & lt.forma) [[likely]] {
			if (figuras_curtas(le_figura_curta(valores, km), le_figura_curta(valores + espaco + 1, lt), km.casas, lt.casas,
			                   consumo))
				return true;
			return figuras_por_extenso(linha, espacos, consumo);
		}
		++longas;
	} else {
		// Counted by bytes, a few lines more than the table counts.
		longas += ((espaco > 4) | (tamanho > espaco + 5)) ? 1 : 0;
	}
	if (figuras_de_oito(valores, tamanho, espacos, pontos, consumo))
		return true;
	return figuras_por_extenso(linha, espacos, consumo);
}

struct carro {
	std::array<char, tamanho_identificador> identificador;
	std::uint8_t tamanho;
	float consumo;
};

// A car line tried short figures first, those of up to eight first, or plain.
enum class modo { curtas, longas, plain };

struct bloco {
	std::vector<carro> carros;
	float cgeral = 0;
	int faltam = 0;      // car lines still to come; 0 where a count line is expected
	unsigned longas = 0; // lines of figures longer than four digits
	modo atual = modo::curtas;
	modo rapido = modo::curtas; // the way tried, taken again after a run
	unsigned sem_tentar = 0;    // stretches left of a run of plain lines
	unsigned corrida = 1;       // the stretches of the last run
	// The first byte after the last refused line and after the last run.
	std::size_t depois_da_recusa = SIZE_MAX;
	std::size_t depois_da_corrida = SIZE_MAX;
};

// A NaN sum lists no car of the block, so none is kept. `cgeral` is the
// caller's, which a loop keeps in a register.
[[gnu::always_inline]] inline void guarda_carro(std::vector<carro> &carros, float &cgeral, std::string_view linha, float consumo)
{
	// The identifier's eight bytes (the padding allows them), the last one
	// its length: the record's first word made in a register.
	static_assert(offsetof(carro, tamanho) == tamanho_identificador && sizeof(carro) == 12);
	constexpr std::uint64_t sete_bytes = (std::uint64_t{1} << 56) - 1;
	const std::uint64_t cabeca = (load_le64(linha.data()) & sete_bytes) |
	                             std::uint64_t{std::min(linha.size(), tamanho_identificador)} << 56;
	carro novo;
	store_le64(reinterpret_cast<char *>(&novo), cabeca);
	novo.consumo = consumo;
	cgeral += consumo;
	if (std::isnan(cgeral))
		carros.clear();
	else
		carros.push_back(novo);
}

// Writes the cars below the block's average and empties it. Each is copied
// and kept only when below: no branch to guess.
void fecha_bloco(bloco &b, output_writer &out)
{
	constexpr std::size_t registro = tamanho_identificador + 1;
	const float media = divide(b.cgeral, static_cast<float>(b.carros.size()));
	for (std::size_t k = 0; k < b.carros.size();) {
		if (out.buffer.size() - out.used < registro)
			flush_output(out);
		const std::size_t ate = std::min(b.carros.size(), k + (out.buffer.size() - out.used) / registro);
		char *const inicio = out.buffer.data();
		std::size_t usados = out.used;
		for (const carro &c : std::span(b.carros).subspan(k, ate - k)) {
			std::memcpy(inicio + usados, &c, registro);
			inicio[usados + c.tamanho] = '\n';
			usados += (c.consumo < media ? 1 : 0) * (c.tamanho + std::size_t{1});
		}
		k = ate;
		out.used = usados;
	}
	b.carros.clear();
	b.cgeral = 0;
}

// A count line: false when it is the terminating line.
bool abre_bloco(int &faltam, std::string_view linha)
{
	faltam = std::max(atoi_view(linha), 0);
	return !linha.starts_with('0');
}

// The bits of the 64 bytes from a line's start, `desvio` (1 to 127) bytes
// into the stretch before the current one. A line that began further back
// is 64 bytes or more, refused whatever its bits: the shifts are cut to 63.
std::uint64_t da_linha(std::uint64_t anterior, std::uint64_t atual, std::size_t desvio)
{
	constexpr std::size_t corte = structure_width - 1;
	if (desvio >= structure_width)
		return atual >> ((desvio - structure_width) & corte);
	return anterior >> (desvio & corte) | atual << ((structure_width - desvio) & corte);
}

constexpr unsigned corrida_maxima = 64;

enum class parada { bytes_lidos, linha_terminante, outro_caminho };

// A refused car line's figure. After two in a row the next 1, 2, 4 ... 64
// stretches go the plain way untried, doubling while the next is refused.
[[gnu::noinline]] float recusada(bloco &b, std::string_view linha, std::size_t inicio_da_linha, std::size_t depois)
{
	if (inicio_da_linha == b.depois_da_recusa && b.sem_tentar == 0) {
		b.corrida = inicio_da_linha == b.depois_da_corrida ? std::min(2 * b.corrida, corrida_maxima) : 1;
		b.sem_tentar = b.corrida;
		b.atual = modo::plain;
	}
	b.depois_da_recusa = depois;
	return consumo_plain(linha);
}

// The buffer's whole lines, each stretch of 64 bytes scanned once, a line's
// masks joined from its last stretch and the one before, till the way changes.
template <modo m>
[[gnu::noinline]] parada adiciona_linhas_do_buffer(bloco &b, line_reader &in, output_writer &out)
{
	const std::string_view bytes = unread_bytes(in);
	std::size_t inicio = 0;
	// Kept in registers over the loop.
	int faltam = b.faltam;
	float cgeral = b.cgeral;
	unsigned longas = b.longas;
	const auto deixa = [&](parada p) {
		// A run ends where the next call's bytes begin.
		b.depois_da_recusa = b.depois_da_corrida = m == modo::plain ? 0 : SIZE_MAX;
		b.faltam = faltam;
		b.cgeral = cgeral;
		b.longas = longas;
		skip_unread(in, inicio);
		return p;
	};
	structure_masks anterior{};
	for (std::size_t base = 0; base < bytes.size(); base += structure_width) {
		if constexpr (m == modo::plain) {
			if (b.sem_tentar == 0) {
				b.atual = b.rapido;
				return deixa(parada::outro_caminho);
			}
			--b.sem_tentar;
		} else if (b.atual != m) [[unlikely]] {
			return deixa(parada::outro_caminho);
		}
		const structure_masks atual = scan_structure(bytes.data() + base);
		std::uint64_t quebras = atual.newline;
		// A newline in the padding behind the bytes ends no line.
		if (bytes.size() - base < structure_width)
			quebras &= (std::uint64_t{1} << (bytes.size() - base)) - 1;
		for (; quebras != 0; quebras &= quebras - 1) {
			const std::size_t fim = base + static_cast<std::size_t>(std::countr_zero(quebras));
			const std::string_view linha(bytes.data() + inicio, fim - inicio);
			const std::size_t desvio = inicio + structure_width - base;
			inicio = fim + 1;
			if (faltam == 0) [[unlikely]] {
				if (!abre_bloco(faltam, linha))
					return deixa(parada::linha_terminante);
				continue;
			}
			float consumo;
			if constexpr (m == modo::plain) {
				consumo = consumo_plain(linha);
			} else {
				structure_masks mascaras{};
				mascaras.space = da_linha(anterior.space, atual.space, desvio);
				mascaras.point = da_linha(anterior.point, atual.point, desvio);
				if (!le_consumo<m == modo::curtas>(linha, mascaras, consumo, longas))
					consumo = recusada(b, linha, static_cast<std::size_t>(linha.data() - bytes.data()), inicio);
			}
			guarda_carro(b.carros, cgeral, linha, consumo);
			if (--faltam == 0) [[unlikely]] {
				// More than one line in eight of longer figures: try those first.
				if constexpr (m != modo::plain) {
					b.rapido = longas * std::size_t{8} <= b.carros.size() ? modo::curtas : modo::longas;
					if (b.atual == m)
						b.atual = b.rapido;
				}
				longas = 0;
				b.cgeral = cgeral;
				fecha_bloco(b, out);
				cgeral = 0;
			}
		}
		anterior = atual;
	}
	return deixa(parada::bytes_lidos);
}

} // namespace

void fuel_economy_report(line_reader &in, output_writer &out)
{
	if constexpr (!quick_ways)
		return fuel_economy_report_plain(in, out);
	bloco b;
	std::string_view linha;
	for (;;) {
		const modo m = b.atual;
		const parada p = m == modo::curtas   ? adiciona_linhas_do_buffer<modo::curtas>(b, in, out)
		                 : m == modo::longas ? adiciona_linhas_do_buffer<modo::longas>(b, in, out)
		                                     : adiciona_linhas_do_buffer<modo::plain>(b, in, out);
		if (p == parada::linha_terminante)
			return;
		if (p == parada::outro_caminho)
			continue;
		// A line that crosses the end of the bytes read, or the last one.
		if (!read_line(in, linha, newline::drop)) {
			if (in.error == 0)
				fecha_bloco(b, out);
			return;
		}
		if (b.faltam != 0) {
			guarda_carro(b.carros, b.cgeral, linha, consumo_plain(linha));
			if (--b.faltam == 0)
				fecha_bloco(b, out);
		} else if (!abre_bloco(b.faltam, linha)) {
			return;
		}
	}
}

bool consumo_quick(std::string_view linha, const structure_masks &mascaras, float &consumo, bool curtas_primeiro)
{
	unsigned longas = 0;
	return curtas_primeiro ? le_consumo<true>(linha, mascaras, consumo, longas)
	                       : le_consumo<false>(linha, mascaras, consumo, longas);
}
