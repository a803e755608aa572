#include "recipe_totals.h"

#include "digit_words.h"
#include "line_reader.h"
#include "little_endian.h"
#include "numbers.h"
#include "output_writer.h"
#include "quick_ways.h"
#include "structure_scan.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace {

constexpr std::uint64_t cada_byte = 0x0101010101010101;

// The magnitude that atoi gives the figure of `largura` digits at `p`, a
// '-' before it when `negativa`, saturated where int ends: up to 8 digits a
// word, less '0' and moved up to end in its top byte, the bytes after them,
// which may borrow, shifted out.
std::uint64_t figura(const char *p, unsigned largura, bool negativa)
{
	const auto ate_oito = [](const char *de, unsigned n) {
		const std::uint64_t digitos = (load_le64(de) - digit_words::zero_digits) << (8 * (8 - n));
		return digit_words::eight_digits_value(digitos + digit_words::zero_digits);
	};
	if (largura <= 8)
		return ate_oito(p, largura);
	if (largura > 16)
		return static_cast<std::uint64_t>((negativa ? -1 : 1) * std::int64_t{atoi_view({p - negativa, largura + negativa})});
	return std::min(ate_oito(p, largura - 8) * 100000000 + ate_oito(p + largura - 8, 8), std::uint64_t{INT_MAX} + negativa);
}

// The digits of the runs that begin at a bit of `comecos`: a 1 added at
// the start of a run carries over it.
std::uint64_t corridas(std::uint64_t digitos, std::uint64_t comecos)
{
	return digitos & ((digitos + (digitos & comecos)) ^ digitos);
}

// Bytes 0xff where the low eight of `bits` have a 1.
std::uint64_t bytes_dos_bits(std::uint64_t bits)
{
	const std::uint64_t y = ((bits & 0xff) * cada_byte) & 0x8040201008040201;
	return (((y + 0x7f7f7f7f7f7f7f7f) | y) >> 7 & cada_byte) * 0xff;
}

// The figures of `contados`, none of more than four digits, summed a place
// at a time over the words that hold it (at most 8 * 9 in a lane).
void soma_por_casas(pedidos &p, const char *linhas, std::uint64_t contados, std::uint64_t cocos, std::uint64_t negativos)
{
	const auto soma_lanes = [](std::uint64_t lanes) {
		return ((lanes & 0x00ff00ff00ff00ff) + (lanes >> 8 & 0x00ff00ff00ff00ff)) * 0x0001000100010001 >> 48;
	};
	const auto soma = [&](std::uint64_t casa, std::uint64_t peso) {
		std::uint64_t lanes_milho = 0, lanes_coco = 0;
		for (std::uint64_t resto = casa; resto != 0;) {
			const unsigned palavra = static_cast<unsigned>(std::countr_zero(resto)) / 8 * 8;
			const std::uint64_t digitos = load_le64(linhas + palavra) ^ digit_words::zero_digits;
			lanes_milho += digitos & bytes_dos_bits((casa & ~cocos) >> palavra);
			lanes_coco += digitos & bytes_dos_bits((casa & cocos) >> palavra);
			resto &= ~(std::uint64_t{0xff} << palavra);
		}
		p.lotes_milho += peso * soma_lanes(lanes_milho);
		p.lotes_coco += peso * soma_lanes(lanes_coco);
	};
	for (std::uint64_t casa = contados & ~(contados >> 1), peso = 1; casa != 0; peso *= 10, casa = contados & casa >> 1) {
		soma(casa & ~negativos, peso);
		if ((casa & negativos) != 0)
			soma(casa & negativos, 0 - peso);
	}
}

static_assert([] {
	std::size_t tamanho = 0;
	for (int linha = 0; linha < linhas; ++linha)
		tamanho += ing[linha].size() + 1 + integer_characters + med[linha].size() + 1;
	return tamanho;
}() <= relatorio{}.texto.size());

static_assert(ing[0].size() + 1 >= 7); // a number's words of eight digits may begin 7 bytes before it

std::uint64_t magnitude(std::int64_t valor)
{
	return valor < 0 ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
}

// The report put together again, each number's place noted with the range
// of values whose text is as long.
[[gnu::noinline]] void monta_relatorio(relatorio &r, const std::int64_t *valores)
{
	char *para = r.texto.data();
	for (int linha = 0; linha < linhas; ++linha) {
		const std::int64_t valor = valores[linha];
		para = std::copy(ing[linha].begin(), ing[linha].end(), para);
		*para++ = ' ';
		para = format_integer(para, valor);
		const auto digitos = static_cast<unsigned>(decimal_digits(magnitude(valor)));
		const std::uint64_t menor = std::max(digit_thresholds[digitos - 1], std::uint64_t{valor < 0});
		const std::uint64_t maior = std::min(digit_thresholds[digitos] - 1, magnitude(INT64_MIN) - (valor >= 0));
		r.fins[linha] = static_cast<std::uint16_t>(para - r.texto.data());
		r.menores[linha] = valor < 0 ? 0 - maior : menor;
		r.faixas[linha] = maior - menor;
		r.seus[linha] = ~std::uint64_t{0} << (8 * (7 - (digitos - 1) % 8));
		para = std::copy(med[linha].begin(), med[linha].end(), para);
		*para++ = '\n';
	}
}

// "0000" to "9999" as words, the first digit in the low byte.
constexpr auto quatro_digitos = [] {
	std::array<std::uint32_t, 10000> palavras{};
	for (std::uint32_t i = 0; i < palavras.size(); ++i)
		for (std::uint32_t resto = i, byte = 4; byte-- > 0; resto /= 10)
			palavras[i] |= ('0' + resto % 10) << (8 * byte);
	return palavras;
}();

// The word of eight_digit_word for a number below 10^8.
std::uint64_t oito_digitos(std::uint64_t numero)
{
	const auto altos = static_cast<std::uint32_t>(numero) / 10000;
	return quatro_digitos[altos] | std::uint64_t{quatro_digitos[static_cast<std::uint32_t>(numero) - altos * 10000]} << 32;
}

// A block of the common shape: a count line of 1 to 20 and its order lines,
// each one digit, a space and one digit, all ending in LF or all in CR LF.
constexpr std::size_t pedidos_por_bloco = 20;

template <std::size_t passo> // the bytes of an order line: 4, or 5 with a CR
struct forma_do_bloco {
	static constexpr std::size_t bytes = (passo * pedidos_por_bloco + 7) / 8 * 8; // checked, in words
	static constexpr std::size_t classes = passo % 2 == 0 ? 1 : passo; // words of one layout
	// Order lines of "0 0"; bytes 0xff, then 0x00: from bytes - passo * q, the marks of q lines.
	std::array<char, bytes> vazios{};
	std::array<char, 2 * bytes> marcas{};
	std::array<std::uint64_t, classes> milho{}, coco{}; // for each layout, the digits' bytes

	constexpr forma_do_bloco()
	{
		for (std::size_t i = 0; i < bytes; ++i) {
			const std::size_t na_linha = i % passo, classe = i / 8 % classes;
			const unsigned lane = 8 * (i % 8);
			vazios[i] = na_linha + 1 == passo ? '\n' : "0 0\r"[na_linha];
			marcas[i] = static_cast<char>(0xff);
			milho[classe] |= std::uint64_t{na_linha == 0 ? 0xffu : 0} << lane;
			coco[classe] |= std::uint64_t{na_linha == 2 ? 0xffu : 0} << lane;
		}
	}
};

// The q order lines at `pedidos_do_bloco` checked as twenty, those past q
// taken as "0 0", with no branch on q, which real input changes without a
// pattern: each word less the empty lines must hold 0 in the separators'
// bytes and at most 9 in the digits' (6 more stays below 16).
template <std::size_t passo>
bool adiciona_pedidos_do_bloco(pedidos &p, const char *pedidos_do_bloco, std::size_t q)
{
	static constexpr forma_do_bloco<passo> f{};
	const char *const marcas = f.marcas.data() + f.bytes - passo * q;
	std::array<std::uint64_t, f.classes> somas{}, fora{};
	const auto confere = [&](std::size_t i) {
		const std::size_t classe = i / 8 % f.classes;
		const std::uint64_t diferenca = (load_le64(pedidos_do_bloco + i) ^ load_le64(f.vazios.data() + i)) & load_le64(marcas + i);
		somas[classe] += diferenca; // at most 10 * 9 a lane
		fora[classe] |= diferenca | (diferenca + ((f.milho[classe] | f.coco[classe]) & 0x0606060606060606));
	};
#pragma GCC unroll 16
	for (std::size_t i = 0; i < f.bytes; i += 8)
		confere(i);
	std::uint64_t milho = 0, coco = 0;
	for (std::size_t classe = 0; classe < f.classes; ++classe) {
		if ((fora[classe] & ~((f.milho[classe] | f.coco[classe]) & 0x0f0f0f0f0f0f0f0f)) != 0)
			return false;
		milho += somas[classe] & f.milho[classe];
		coco += somas[classe] & f.coco[classe];
	}
	// Each sum is at most 20 * 9: the lanes added up in the top one.
	p.lotes_milho += milho * cada_byte >> 56;
	p.lotes_coco += coco * cada_byte >> 56;
	return true;
}

// The block of the common shape at `bytes`, whole among the `tamanho`:
// its size, or 0 and nothing added for any other.
[[gnu::noinline]] std::size_t adiciona_bloco_quick(pedidos &p, const char *bytes, std::size_t tamanho)
{
	if (tamanho + line_padding < 4 + forma_do_bloco<5>::bytes)
		return 0;
	const std::uint64_t cabeca = load_le64(bytes);
	const auto byte = [cabeca](unsigned i) { return static_cast<unsigned>(cabeca >> (8 * i) & 0xff); };
	const unsigned primeiro = byte(0) - unsigned{'1'}, segundo = byte(1) - unsigned{'0'};
	const unsigned dois = segundo <= 9 ? 1 : 0;
	const std::size_t q = (primeiro + 1) * (1 + 9 * dois) + segundo * dois;
	const unsigned cr = byte(1 + dois) == '\r' ? 1 : 0;
	const std::size_t linha_da_contagem = 2 + dois + cr;
	const std::size_t fim = linha_da_contagem + (4 + cr) * q;
	if ((primeiro > 8) | (byte(1 + dois + cr) != '\n') | (q > pedidos_por_bloco) || fim > tamanho)
		return 0;
	const bool tomado = cr != 0 ? adiciona_pedidos_do_bloco<5>(p, bytes + linha_da_contagem, q)
	                            : adiciona_pedidos_do_bloco<4>(p, bytes + linha_da_contagem, q);
	return tomado ? fim : 0;
}

} // namespace

// A figure is the run of digits at the start of a field, or after a '-'
// there, as atoi reads it: after a point, decimals, which it leaves. It is
// coconut when its field follows the space.
std::size_t adiciona_pedidos_quick(pedidos &p, const structure_masks &m, const char *linhas, std::size_t tamanho,
                                   int &restantes)
{
	std::uint64_t quebras = m.newline & (tamanho >= structure_width ? ~std::uint64_t{0} : (std::uint64_t{1} << tamanho) - 1);
	if (quebras == 0)
		return 0;
	const std::uint64_t campos = m.newline << 1 | m.space << 1 | 1;
	const std::uint64_t sinais = m.minus & campos & m.digit >> 1;
	const std::uint64_t validos = m.digit | m.space | m.newline | m.point | sinais | (m.carriage_return & m.newline >> 1);
	// A 1 added after a space lands on the next space or newline.
	const std::uint64_t segundos_espacos = (~(m.space | m.newline) + (m.space << 1)) & m.space;
	const std::uint64_t fora = (~validos | segundos_espacos) & ~std::uint64_t{0} >> std::countl_zero(quebras);
	if (fora != 0)
		quebras &= (std::uint64_t{1} << std::countr_zero(fora)) - 1;
	int tomadas = 0;
	std::uint64_t alem = quebras;
	for (; alem != 0 && tomadas < restantes; alem &= alem - 1)
		++tomadas;
	quebras ^= alem;
	if (quebras == 0)
		return 0;
	const std::uint64_t contados = corridas(m.digit, campos | sinais << 1) & ~std::uint64_t{0} >> std::countl_zero(quebras);
	const std::uint64_t comecos = contados & ~(contados << 1);
	const std::uint64_t negativos = comecos & sinais << 1;
	const std::uint64_t cocos = comecos & (m.space << 1 | (sinais & m.space << 1) << 1);
	restantes -= tomadas;
	std::uint64_t longas = contados & contados >> 1;
	longas &= longas >> 2;
	if ((longas & contados >> 4) == 0) {
		soma_por_casas(p, linhas, contados, corridas(contados, cocos), corridas(contados, negativos));
	} else {
		std::array<std::uint64_t, 4> somas{}; // corn and coconut, each positive and negative
		for (std::uint64_t resto = comecos; resto != 0; resto &= resto - 1) {
			const auto bit = static_cast<unsigned>(std::countr_zero(resto));
			const auto largura = static_cast<unsigned>(std::countr_zero(~(contados >> bit)));
			const auto tipo = static_cast<std::size_t>((negativos >> bit & 1) | (cocos >> bit & 1) << 1);
			somas[tipo] += figura(linhas + bit, largura, (tipo & 1) != 0);
		}
		p.lotes_milho += somas[0] - somas[1];
		p.lotes_coco += somas[2] - somas[3];
	}
	return static_cast<std::size_t>(64 - std::countl_zero(quebras));
}

// A number nearly always keeps its length from one block to the next: its
// digits are written over the old, words of eight from its end.
void exibe_relatorio_quick(relatorio &r, const pedidos &p, output_writer &out)
{
	std::int64_t valores[linhas];
	bool no_lugar = r.fins[0] != 0;
	for (int linha = 0; linha < linhas; ++linha) {
		valores[linha] = valor_exibido(p, linha);
		no_lugar &= static_cast<std::uint64_t>(valores[linha]) - r.menores[linha] <= r.faixas[linha];
	}
	if (!no_lugar)
		monta_relatorio(r, valores);
	for (int linha = 0; linha < linhas; ++linha) {
		std::uint64_t resto = magnitude(valores[linha]);
		char *para = r.texto.data() + r.fins[linha] - 8;
		for (; resto >= 100000000; para -= 8, resto /= 100000000)
			store_le64(para, oito_digitos(resto % 100000000));
		store_le64(para, (load_le64(para) & ~r.seus[linha]) | (oito_digitos(resto) & r.seus[linha]));
	}
	write_text(out, std::string_view(r.texto.data(), r.fins[linhas - 1] + med[linhas - 1].size() + 1));
}

void recipe_totals(line_reader &in, output_writer &out)
{
	pedidos p;
	relatorio r;
	int restantes = 0; // order lines of the block still to come; 0 where a count line is expected
	// Other shapes come in runs: after a refused block the next 16, after the
	// k-th refused line in a row the next 2^(k-1) - 1 (at most 63), go plain.
	unsigned blocos_sem_tentar = 0, linhas_sem_tentar = 0, recusas = 0;
	const auto pula = [](unsigned &sem_tentar) { return sem_tentar != 0 && sem_tentar-- != 0; };
	// One line the plain way; false at the terminating line.
	const auto toma_linha = [&](std::string_view linha) {
		if (restantes == 0) {
			if (linha.starts_with('0'))
				return false;
			restantes = std::max(atoi_view(linha), 0);
		} else {
			adiciona_pedido_plain(p, linha);
			--restantes;
		}
		if (restantes == 0)
			exibe_relatorio_quick(r, p, out);
		return true;
	};
	// The whole lines at the front of `bytes`, the masks of 64 bytes from a
	// line's start kept while a line end is left; false at the terminating line.
	const auto caminha = [&](std::string_view bytes, std::size_t &inicio) {
		const char *const b = bytes.data();
		std::size_t base = 0;
		structure_masks m{}; // of the 64 bytes from base, no newline past the bytes
		for (;;) {
			if (quick_ways && restantes == 0 && !pula(blocos_sem_tentar)) {
				const std::size_t de = inicio;
				for (std::size_t n; (n = adiciona_bloco_quick(p, b + inicio, bytes.size() - inicio)) > 0; inicio += n)
					exibe_relatorio_quick(r, p, out);
				if (inicio == de && bytes.size() - inicio >= 4 + 5 * pedidos_por_bloco) // room for the longest
					blocos_sem_tentar = 16;
			}
			if (inicio >= bytes.size())
				return true;
			if (inicio - base >= structure_width || m.newline >> (inicio - base) == 0) {
				base = inicio;
				m = scan_structure(b + base);
				if (bytes.size() - base < structure_width)
					m.newline &= (std::uint64_t{1} << (bytes.size() - base)) - 1;
			}
			const auto de = static_cast<unsigned>(inicio - base);
			if (quick_ways && restantes > 0 && !pula(linhas_sem_tentar)) {
				const structure_masks j{m.newline >> de, m.carriage_return >> de, m.space >> de, 0,
				                        m.point >> de,   m.minus >> de,           m.digit >> de};
				const std::size_t n = adiciona_pedidos_quick(p, j, b + inicio, bytes.size() - inicio, restantes);
				if (n != 0) {
					recusas = 0;
					inicio += n;
					if (restantes == 0)
						exibe_relatorio_quick(r, p, out);
					continue;
				}
				recusas = std::min(recusas + 1, 7u);
				linhas_sem_tentar = ((1u << recusas) - 1) >> 1;
			}
			if (m.newline >> de == 0)
				return true; // no line end in the 64 bytes: the line the reader's way
			const std::string_view linha(b + inicio, static_cast<std::size_t>(std::countr_zero(m.newline >> de)));
			inicio += linha.size() + 1;
			if (restantes == 0)
				base = inicio - structure_width; // the order lines after a count line scanned from their start
			if (!toma_linha(linha))
				return false;
		}
	};
	// At the terminating line no block is open: it ends the loop as the end of input does.
	for (std::string_view linha;;) {
		std::size_t inicio = 0;
		const bool segue = caminha(unread_bytes(in), inicio);
		skip_unread(in, inicio);
		if (!segue || !read_line(in, linha, newline::drop) || !toma_linha(linha))
			break;
	}
	if (restantes > 0 && in.error == 0)
		exibe_relatorio_quick(r, p, out);
}
