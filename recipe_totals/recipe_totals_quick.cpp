// The quick way of recipe_totals: whole lines taken from the reader's
// buffer 64 bytes at a time (walk_windows), read by the masks of the bytes.
//  1. A window ends before its first line holding a byte other than digits,
//     blanks, signs, points and a CR before the newline: that line goes to
//     the plain line function alone.
//  2. Where a count is due the line is a count line: the terminating line
//     ends the window, any other opens a block of its number of orders.
//  3. The block's order lines in the window are read at once: each line's
//     first space cuts it into its corn and coconut field, a figure begins
//     past its field's blanks and sign, and is read from the word at its
//     first digit. Orders of one digit, a space and one digit are summed a
//     word at a time.
//  4. At a block's end the report kept from the last one is brought up to
//     date: mostly only the last eight digits of each number change.
// A window (bit i of a mask is byte i, _ a space, > a tab):
//   bytes         2 \n - 3 _ + 4 1 \n > 5 \n
//   line starts   1  0 1 0 0 0 0 0  0 1 0  0   "2" is the count line
//   cuts          0  1 0 0 1 0 0 0  0 0 0  1   each line's first space or newline
//   figure starts 1  0 0 1 0 0 1 0  0 0 1  0   past the blanks and the sign
//   coconut       0  0 0 0 0 0 1 0  0 0 0  0   past a cut at a space
//   negative      0  0 0 1 0 0 0 0  0 0 0  0   past a '-'
// and the orders add -3 + 5 corn batches and 41 coconut batches.

#include "recipe_totals.h"

#include "byte_scan.h"
#include "digit_words.h"
#include "line_reader.h"
#include "little_endian.h"
#include "numbers.h"
#include "output_writer.h"
#include "structure_scan.h"
#include "window_walk.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <utility>

namespace {

std::uint64_t magnitude(std::int64_t valor)
{
	return valor < 0 ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
}

// The bits up to the highest set bit of `bits`, which is not 0.
std::uint64_t up_to_last(std::uint64_t bits)
{
	return ~std::uint64_t{0} >> std::countl_zero(bits);
}

// For each bit of `starts`, the first bit from it on not in `skipped`: a 1
// added at the start of a run carries over it. No run holds two starts.
std::uint64_t first_after(std::uint64_t skipped, std::uint64_t starts)
{
	return (skipped + starts) & ~skipped;
}

// The magnitude atoi gives the figure of `largura` digits at `p` ('-' before
// it when `negativa`), saturated where int ends.
[[gnu::noinline]] std::uint64_t figura_longa(const char *p, unsigned largura, bool negativa)
{
	if (largura > 16)
		return magnitude(atoi_view({p - negativa, largura + negativa}));
	const std::uint64_t valor = digit_words::first_digits_value(load_le64(p), largura - 8) * 100000000 +
	                            digit_words::first_digits_value(load_le64(p + largura - 8), 8);
	return std::min(valor, std::uint64_t{INT_MAX} + negativa);
}

// The same for the figure of the run of `digitos` at bit `bit` of the window.
std::uint64_t figura(const char *janela, std::uint64_t digitos, unsigned bit, bool negativa)
{
	const auto largura = static_cast<unsigned>(std::countr_zero(~(digitos >> bit)));
	if (largura <= 1)
		return largura == 0 ? 0 : static_cast<unsigned char>(janela[bit]) - unsigned{'0'};
	return largura <= 8 ? digit_words::first_digits_value(load_le64(janela + bit), largura)
	                    : figura_longa(janela + bit, largura, negativa);
}

// A window's masks as its lines are read.
struct janela_lida {
	std::uint64_t quebras;   // the newlines of its whole lines before the first refused
	std::uint64_t brancos;   // spaces and tabs
	std::uint64_t sinais;    // '+' and '-'
	std::uint64_t comecos;   // the first digit of each order line's figures
	std::uint64_t cocos;     // of those, the coconut figures'
	std::uint64_t negativos; // and those past a '-'
	std::uint64_t digitos;
};

// The masks of the lines from byte `inicio` on, each cut at its first space
// (or newline): corn figures past tabs, coconut past blanks, each past a sign.
janela_lida le_janela(const char *janela, const structure_masks &m, std::uint64_t quebras, unsigned inicio)
{
	janela_lida j{};
	const std::uint64_t linhas = up_to_last(quebras) & ~std::uint64_t{0} << inicio;
	std::uint64_t estranhos = ~(m.digit | m.space | m.newline | m.minus | m.point | (m.carriage_return & m.newline >> 1)) & linhas;
	// Tabs and '+' looked for only where other bytes are.
	const std::uint64_t tabs = estranhos == 0 ? 0 : byte_matches_64_quick(janela, '\t');
	const std::uint64_t mais = estranhos == 0 ? 0 : byte_matches_64_quick(janela, '+');
	j.brancos = m.space | tabs;
	j.sinais = m.minus | mais;
	estranhos &= ~(tabs | mais);
	j.quebras = estranhos == 0 ? quebras : quebras & ((std::uint64_t{1} << std::countr_zero(estranhos)) - 1);
	if (j.quebras == 0)
		return j;
	const std::uint64_t inicios = (j.quebras << 1 | 1) & up_to_last(j.quebras);
	const std::uint64_t cortes = first_after(~(m.space | m.newline), inicios);
	const std::uint64_t milho = first_after(tabs, inicios), coco = first_after(j.brancos, (cortes & m.space) << 1);
	const auto apos_o_sinal = [&](std::uint64_t campo) { return ((campo & ~j.sinais) | (campo & j.sinais) << 1) & m.digit; };
	j.cocos = apos_o_sinal(coco);
	j.comecos = apos_o_sinal(milho) | j.cocos;
	j.negativos = ((milho | coco) & m.minus) << 1 & j.comecos;
	j.digitos = m.digit;
	return j;
}

// Adds the figures within `trecho`: those of up to four digits and no '-' in
// pairs, a corn and a coconut one, their digits less '0' ending in bytes 3
// and 7 of one word, valued at once in its halves; the others one by one.
void soma_figuras(pedidos &p, const char *janela, const janela_lida &j, std::uint64_t trecho)
{
	const std::uint64_t d = j.digitos, figuras = j.comecos & trecho;
	const std::uint64_t curtas = figuras & ~j.negativos & ~(d >> 1 & d >> 2 & d >> 3 & d >> 4);
	const auto fins = [d](std::uint64_t comecos) { const std::uint64_t run = d & ((d + comecos) ^ d); return run & ~(run >> 1); };
	const auto proxima = [janela](std::uint64_t &comecos, std::uint64_t &fim) {
		const auto de = static_cast<unsigned>(std::countr_zero(comecos)), ate = static_cast<unsigned>(std::countr_zero(fim));
		comecos &= comecos - 1;
		fim &= fim - 1;
		return ((load_le64(janela + de) ^ digit_words::zero_digits) << (24 - 8 * (ate - de))) & 0xffffffff;
	};
	const auto valores = [](std::uint64_t v) {
		v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ff;
		return (v * (1 + (100 << 16)) >> 16) & 0x0000ffff0000ffff;
	};
	std::uint64_t milhos = curtas & ~j.cocos, cocos = curtas & j.cocos, fim_milhos = fins(milhos), fim_cocos = fins(cocos);
	std::uint64_t metades = 0;
	while ((milhos != 0) & (cocos != 0))
		metades += valores(proxima(milhos, fim_milhos) | proxima(cocos, fim_cocos) << 32);
	while (milhos != 0)
		metades += valores(proxima(milhos, fim_milhos));
	while (cocos != 0)
		metades += valores(proxima(cocos, fim_cocos) << 32);
	std::uint64_t somas[4] = {metades & 0xffffffff, 0, metades >> 32, 0}; // corn and coconut, each positive and negative
	for (std::uint64_t resto = figuras & ~curtas, fim = fins(resto); resto != 0; resto &= resto - 1, fim &= fim - 1) {
		const auto bit = static_cast<unsigned>(std::countr_zero(resto));
		const auto largura = static_cast<unsigned>(std::countr_zero(fim)) + 1 - bit;
		const auto tipo = static_cast<std::size_t>((j.negativos >> bit & 1) | (j.cocos >> bit & 1) << 1);
		somas[tipo] += largura <= 8 ? digit_words::first_digits_value(load_le64(janela + bit), largura)
		                            : figura_longa(janela + bit, largura, (tipo & 1) != 0);
	}
	p.lotes_milho += somas[0] - somas[1];
	p.lotes_coco += somas[2] - somas[3];
}

// The count line from byte `inicio`, as atoi reads it.
int contagem(const char *janela, const janela_lida &j, unsigned inicio)
{
	const unsigned sinal = inicio + static_cast<unsigned>(std::countr_zero(~(j.brancos >> inicio)));
	const bool negativa = janela[sinal] == '-';
	const std::uint64_t m = figura(janela, j.digitos, sinal + static_cast<unsigned>(j.sinais >> sinal & 1), negativa);
	return static_cast<int>(negativa ? -static_cast<std::int64_t>(m) : static_cast<std::int64_t>(m));
}

// Bits r, passo + r, 2 * passo + r and so on.
constexpr std::uint64_t a_cada(unsigned passo, unsigned r)
{
	std::uint64_t bits = 0;
	for (unsigned i = r; i < 64; i += passo)
		bits |= std::uint64_t{1} << i;
	return bits;
}

// Up to `k` of the window's whole lines (up to the last newline of
// `quebras`) from byte `inicio`, while each is a digit, a space and a digit
// ending in LF (passo 4) or CR LF (5): their digits summed in byte lanes,
// with a mask of the lanes for each word of the lines' cycle. The lines taken.
template <unsigned passo>
unsigned soma_de_um_digito(pedidos &p, const char *janela, const structure_masks &m, std::uint64_t quebras, unsigned inicio, unsigned k)
{
	static constexpr std::size_t ciclo = passo % 2 == 0 ? 1 : passo; // words
	static constexpr auto lanes = [](unsigned r) {
		std::array<std::uint64_t, ciclo> mascaras{};
		for (unsigned i = 0; i < 8 * ciclo; ++i)
			mascaras[i / 8] |= std::uint64_t{i % passo == r ? 0x0fu : 0} << (8 * (i % 8));
		return mascaras;
	};
	static constexpr auto milhos = lanes(0), cocos = lanes(2);
	const auto difere = [&](std::uint64_t mascara, std::uint64_t esperada) { return (mascara >> inicio) ^ esperada; };
	const std::uint64_t fora = difere(m.newline, a_cada(passo, passo - 1)) | difere(m.space, a_cada(passo, 1)) |
	                           difere(m.digit, a_cada(passo, 0) | a_cada(passo, 2)) |
	                           difere(m.carriage_return, passo == 5 ? a_cada(5, 3) : 0) | ~(up_to_last(quebras) >> inicio);
	const unsigned linhas = std::min(static_cast<unsigned>(std::countr_zero(fora)) / passo, k), bytes = linhas * passo;
	if (linhas == 0)
		return 0;
	if (linhas == 1) { // a block's last order, often its only one
		p.lotes_milho += janela[inicio] & 0x0f;
		p.lotes_coco += janela[inicio + 2] & 0x0f;
		return 1;
	}
	std::uint64_t milho = 0, coco = 0;
	const auto soma = [&](unsigned i, std::uint64_t palavra) {
		milho += palavra & milhos[i / 8 % ciclo];
		coco += palavra & cocos[i / 8 % ciclo];
	};
	// Every word of the 64 bytes from the lines, those past them masked from
	// the table, so that no branch follows how many there are; the bytes
	// read lie within the padding behind the lines, which are 8 bytes or more.
	static constexpr auto marcas = [] {
		std::array<char, 2 * structure_width> bytes{};
		for (std::size_t i = 0; i < structure_width; ++i)
			bytes[i] = static_cast<char>(0xff);
		return bytes;
	}();
	for (unsigned i = 0; i < structure_width; i += 8)
		soma(i, load_le64(janela + inicio + i) & load_le64(marcas.data() + structure_width - bytes + i));
	// At most 16 digits of 9 in all: the lanes added up in the top one.
	p.lotes_milho += milho * 0x0101010101010101 >> 56;
	p.lotes_coco += coco * 0x0101010101010101 >> 56;
	return linhas;
}

// "0000" to "9999" in the top four bytes of words.
constexpr auto quatro_digitos = [] {
	std::array<std::uint64_t, 10000> palavras{};
	for (std::uint64_t i = 0; i < 10000; ++i)
		for (std::uint64_t resto = i, byte = 8; byte-- > 4; resto /= 10)
			palavras[i] |= ('0' + resto % 10) << (8 * byte);
	return palavras;
}();

// The eight digits of a number below 10^8 as a word in memory order, its
// halves of four from the table: two loads where eight_digit_word works out
// every digit.
std::uint64_t oito_digitos(std::uint64_t numero)
{
	const std::uint64_t altos = numero / 10000;
	return quatro_digitos[altos] >> 32 | quatro_digitos[numero - altos * 10000];
}


// The report fits its text; the eight bytes that end a number, and past
// eight digits the eight before them, hold no digit of another and lie in
// the text, the first row's name and the text between numbers being long.
static_assert([] {
	std::size_t tamanho = 0;
	bool afastados = ing[0].size() + 2 >= 8;
	for (int linha = 0; linha < linhas; ++linha) {
		tamanho += ing[linha].size() + 1 + integer_characters + med[linha].size() + 1;
		afastados &= linha == 0 || med[linha - 1].size() + 1 + ing[linha].size() + 2 >= 8;
	}
	return afastados && tamanho <= relatorio{}.texto.size();
}());

// The values that keep a row's number's length and sign, and of those the
// ones that keep all but its last sixteen digits.
void guarda_lugar(relatorio &r, int linha, std::int64_t valor)
{
	const std::uint64_t m = magnitude(valor);
	const auto digitos = static_cast<unsigned>(decimal_digits(m));
	const std::uint64_t menor = std::max(digit_thresholds[digitos - 1], std::uint64_t{valor < 0});
	const std::uint64_t maior = std::min(digit_thresholds[digitos] - 1, magnitude(INT64_MIN) - (valor >= 0));
	r.menores[linha] = valor < 0 ? 0 - maior : menor;
	r.faixas[linha] = maior - menor;
	constexpr std::uint64_t dezesseis = 10000000000000000;
	const std::uint64_t base = digitos > 16 ? m - m % dezesseis : 0;
	const std::uint64_t menor_final = std::max(menor, base), maior_final = std::min(maior, base + dezesseis - 1);
	r.menores_finais[linha] = valor < 0 ? 0 - maior_final : menor_final;
	r.faixas_finais[linha] = maior_final - menor_final;
	r.bases[linha] = base;
	r.mascaras[linha] = ~std::uint64_t{0} << (8 * (8 - std::min(digitos, 8u)));
	r.prefixos[linha] = load_le64(r.texto.data() + r.fins[linha] - 8) & ~r.mascaras[linha];
	r.mascaras_altas[linha] = digitos > 8 ? ~std::uint64_t{0} << (8 * (8 - std::min(digitos - 8, 8u))) : 0;
	r.prefixos_altos[linha] = digitos > 8 ? load_le64(r.texto.data() + r.fins[linha] - 16) & ~r.mascaras_altas[linha] : 0;
}

// The first report put together.
[[gnu::noinline]] void monta_relatorio(relatorio &r, const pedidos &p)
{
	char *para = r.texto.data();
	for (int linha = 0; linha < linhas; ++linha) {
		para = std::copy(ing[linha].begin(), ing[linha].end(), para);
		*para++ = ' ';
		para = format_integer(para, valor_exibido(p, linha));
		r.fins[linha] = static_cast<std::uint16_t>(para - r.texto.data());
		para = std::copy(med[linha].begin(), med[linha].end(), para);
		*para++ = '\n';
	}
	r.tamanho = static_cast<std::size_t>(para - r.texto.data());
	for (int linha = 0; linha < linhas; ++linha)
		guarda_lugar(r, linha, valor_exibido(p, linha));
}

// A row's number of another length or sign written whole, the text after it
// moved along, its bytes and so the other rows' ranges unchanged.
void reescreve_numero(relatorio &r, int linha, std::int64_t valor)
{
	const std::size_t inicio = linha == 0 ? ing[0].size() + 1 : r.fins[linha - 1] + med[linha - 1].size() + 1 + ing[linha].size() + 1;
	std::array<char, integer_characters> numero;
	const auto largura = static_cast<std::size_t>(format_integer(numero.data(), valor) - numero.data());
	const std::size_t fim_antigo = r.fins[linha], fim = inicio + largura;
	std::memmove(r.texto.data() + fim, r.texto.data() + fim_antigo, r.tamanho - fim_antigo);
	std::copy_n(numero.data(), largura, r.texto.data() + inicio);
	for (int seguinte = linha; seguinte < linhas; ++seguinte)
		r.fins[seguinte] = static_cast<std::uint16_t>(r.fins[seguinte] + fim - fim_antigo);
	r.tamanho = r.tamanho + fim - fim_antigo;
	guarda_lugar(r, linha, valor);
}

// Each number's last sixteen digits written over the old, a word of eight
// and, past eight digits, the word before it: as bits, the rows whose
// number left its range, their text spoilt. `pequenos`: both sums below
// 2^22, every total below 2^32, where t * 274877907 >> 38 is t / 1000, and
// every number below 10^8. Without `confere`, within the room of
// guarda_folga: only the last eight digits, each number positive.
template <bool pequenos, bool confere = true>
unsigned atualiza_finais(relatorio &r, const pedidos &lidos)
{
	const pedidos p = lidos; // held apart from the text, which the stores might otherwise reach
	unsigned fora = 0;
#pragma GCC unroll 9
	for (int linha = 0; linha < linhas; ++linha) {
		const std::uint64_t total = qr[linha][0] * p.lotes_milho + qr[linha][1] * p.lotes_coco;
		const std::uint64_t valor = !pequenos ? static_cast<std::uint64_t>(valor_exibido(p, linha))
		                            : med[linha].empty() ? total : total * 274877907 >> 38;
		char *const fim = r.texto.data() + r.fins[linha];
		if constexpr (!confere) {
			store_le64(fim - 8, (oito_digitos(valor - r.bases_oito[linha]) & r.mascaras[linha]) | r.prefixos[linha]);
			continue;
		}
		fora |= unsigned{valor - r.menores_finais[linha] > r.faixas_finais[linha]} << linha;
		const std::uint64_t lugar = magnitude(static_cast<std::int64_t>(valor)) - r.bases[linha]; // below 10^16 in range
		const auto ate_oito = [](std::uint64_t digitos) { return std::min(digitos, std::uint64_t{99999999}); };
		const bool oito = pequenos || r.mascaras_altas[linha] == 0;
		store_le64(fim - 8, (oito_digitos(oito ? ate_oito(lugar) : lugar % 100000000) & r.mascaras[linha]) | r.prefixos[linha]);
		if (!oito)
			store_le64(fim - 16, (oito_digitos(ate_oito(lugar / 100000000)) & r.mascaras_altas[linha]) | r.prefixos_altos[linha]);
	}
	return fora;
}

// The same for sums of 2^22 or more, apart from the common case.
[[gnu::noinline]] unsigned atualiza_finais_grandes(relatorio &r, const pedidos &p, bool confere)
{
	return confere ? atualiza_finais<false>(r, p) : atualiza_finais<false, false>(r, p);
}

// One more than the batches, corn and coconut together, that may be ordered
// or taken back from `p`, whose totals are positive, before a number could
// leave its range, which holds each now, or change more than its last eight
// digits, and those digits' place: a row's total moves by at most its
// larger quantity a batch.
[[gnu::noinline]] void guarda_folga(relatorio &r, const pedidos &p)
{
	std::uint64_t folga = ~std::uint64_t{0};
	for (int linha = 0; linha < linhas; ++linha) {
		const std::uint64_t total = qr[linha][0] * p.lotes_milho + qr[linha][1] * p.lotes_coco;
		const std::uint64_t unidade = med[linha].empty() ? 1 : 1000;
		const auto valor = static_cast<std::uint64_t>(valor_exibido(p, linha));
		r.bases_oito[linha] = valor - valor % 100000000;
		const std::uint64_t menor = std::max(r.menores_finais[linha], r.bases_oito[linha]);
		const std::uint64_t maior = std::min(r.menores_finais[linha] + r.faixas_finais[linha], r.bases_oito[linha] + 99999999);
		const std::uint64_t abaixo = total - menor * unidade, acima = (maior + 1) * unidade - 1 - total;
		folga = std::min(folga, std::min(abaixo, acima) / std::max(qr[linha][0], qr[linha][1]));
	}
	r.folga = folga + 1;
	r.lotes_vistos = p;
}

// The digits of `m`, as many as there, written over those that end at
// `fim`: words of eight from the end, the first masked.
void escreve_digitos(char *fim, std::uint64_t m)
{
	const std::uint64_t seus = ~std::uint64_t{0} << (8 * (7 - (decimal_digits(m) - 1) % 8));
	for (; m >= 100000000; fim -= 8, m /= 100000000)
		store_le64(fim - 8, oito_digitos(m % 100000000));
	store_le64(fim - 8, (load_le64(fim - 8) & ~seus) | (oito_digitos(m) & seus));
}

// The rows of `fora` written whole.
[[gnu::noinline]] void refaz_numeros(relatorio &r, const pedidos &p, unsigned fora)
{
	for (; fora != 0; fora &= fora - 1) {
		const int linha = std::countr_zero(fora);
		const std::int64_t valor = valor_exibido(p, linha);
		if (static_cast<std::uint64_t>(valor) - r.menores[linha] > r.faixas[linha]) {
			reescreve_numero(r, linha, valor);
			continue;
		}
		escreve_digitos(r.texto.data() + r.fins[linha], magnitude(valor));
		guarda_lugar(r, linha, valor);
	}
}

struct leitura {
	pedidos p;
	relatorio r;
	int restantes = 0; // order lines of the block still to come; 0 where a count line is due
};

// One line the plain way; false at the terminating line.
[[gnu::noinline]] bool toma_linha(leitura &l, output_writer &out, std::string_view linha)
{
	if (l.restantes == 0) {
		if (linha.starts_with('0'))
			return false;
		l.restantes = std::max(atoi_view(linha), 0);
	} else {
		adiciona_pedido_plain(l.p, linha);
		--l.restantes;
	}
	if (l.restantes == 0)
		exibe_relatorio_quick(l.r, l.p, out);
	return true;
}

// The bytes of the whole lines of a window up to the first refused or the terminating line.
std::size_t toma_janela(leitura &l, output_writer &out, const char *janela, const structure_masks &m, std::uint64_t quebras)
{
	janela_lida j;
	bool lida = false; // j made, on the first line that needs it
	unsigned inicio = 0; // the first byte not taken
	const auto le = [&](std::uint64_t &resto) {
		if (!std::exchange(lida, true))
			j = le_janela(janela, m, quebras, inicio);
		resto &= j.quebras;
		return resto != 0;
	};
	for (std::uint64_t resto = quebras; resto != 0;) {
		if (l.restantes == 0) {
			const char primeiro = janela[inicio];
			if (primeiro == '0')
				break;
			if (primeiro >= '1' && primeiro <= '9') // atoi reads its digits, whatever follows them
				l.restantes = (m.digit >> inicio & 2) == 0   ? primeiro - '0'
				              : (m.digit >> inicio & 4) == 0 ? (primeiro - '0') * 10 + janela[inicio + 1] - '0'
				                                               : static_cast<int>(figura(janela, m.digit, inicio, false));
			else if (le(resto))
				l.restantes = std::max(contagem(janela, j, inicio), 0);
			else
				break;
			inicio = static_cast<unsigned>(std::countr_zero(resto)) + 1;
			resto &= resto - 1;
		} else if (const unsigned k = static_cast<unsigned>(std::min(l.restantes, 64)), passo = janela[inicio + 3] == '\r' ? 5 : 4,
		           tomadas = passo == 4 ? soma_de_um_digito<4>(l.p, janela, m, resto, inicio, k)
		                                : soma_de_um_digito<5>(l.p, janela, m, resto, inicio, k);
		           tomadas != 0) {
			l.restantes -= static_cast<int>(tomadas);
			inicio += passo * tomadas;
			resto &= ~(~std::uint64_t{0} >> (structure_width - inicio));
		} else { // the block's order lines in the window: its first `restantes` lines
			std::uint64_t alem = resto;
			int pedidos = 0;
			if (l.restantes >= static_cast<int>(structure_width))
				pedidos = std::popcount(std::exchange(alem, 0));
			for (; alem != 0 && pedidos < l.restantes; ++pedidos)
				alem &= alem - 1;
			std::uint64_t pedidos_aqui = resto ^ alem;
			if (!le(resto))
				break;
			if ((pedidos_aqui & j.quebras) != pedidos_aqui) { // a refused line among them
				pedidos_aqui &= j.quebras;
				pedidos = std::popcount(pedidos_aqui);
				alem = 0;
			}
			soma_figuras(l.p, janela, j, up_to_last(pedidos_aqui) & ~std::uint64_t{0} << inicio);
			l.restantes -= pedidos;
			resto = alem;
			inicio = structure_width - static_cast<unsigned>(std::countl_zero(pedidos_aqui));
		}
		if (l.restantes == 0)
			exibe_relatorio_quick(l.r, l.p, out);
	}
	return inicio;
}

} // namespace

std::size_t adiciona_pedido_quick(pedidos &p, const char *janela, const structure_masks &m, std::uint64_t quebras)
{
	const janela_lida j = le_janela(janela, m, quebras, 0);
	if (j.quebras != 0)
		soma_figuras(p, janela, j, up_to_last(j.quebras));
	return j.quebras == 0 ? 0 : structure_width - static_cast<unsigned>(std::countl_zero(j.quebras));
}

void exibe_relatorio_quick(relatorio &r, const pedidos &p, output_writer &out)
{
	// Sums below 2^50: no total is negative or wraps.
	const bool pequenos = (p.lotes_milho | p.lotes_coco) < std::uint64_t{1} << 22, positivos = (p.lotes_milho | p.lotes_coco) < std::uint64_t{1} << 50;
	const std::uint64_t milho = magnitude(static_cast<std::int64_t>(p.lotes_milho - r.lotes_vistos.lotes_milho));
	const std::uint64_t coco = magnitude(static_cast<std::int64_t>(p.lotes_coco - r.lotes_vistos.lotes_coco));
	if (positivos && milho < r.folga && coco < r.folga - milho) {
		pequenos ? atualiza_finais<true, false>(r, p) : atualiza_finais_grandes(r, p, false);
	} else {
		// The batches' room worked out again where the ranges held, or were made anew.
		bool em_dia = true;
		if (r.tamanho == 0) {
			monta_relatorio(r, p);
		} else if (const unsigned fora = pequenos ? atualiza_finais<true>(r, p) : atualiza_finais_grandes(r, p, true); fora != 0)
			refaz_numeros(r, p, fora), em_dia = false;
		r.folga = 0;
		if (positivos && em_dia)
			guarda_folga(r, p);
	}
	write_text(out, std::string_view(r.texto.data(), r.tamanho));
}

void recipe_totals_quick(line_reader &in, output_writer &out)
{
	leitura l;
	const bool terminou = walk_windows(
		in, newline::drop, [&](const char *janela, const structure_masks &m, std::uint64_t quebras) { return toma_janela(l, out, janela, m, quebras); },
		[&](std::string_view linha) { return toma_linha(l, out, linha); });
	if (!terminou && l.restantes > 0 && in.error == 0)
		exibe_relatorio_quick(l.r, l.p, out);
}
