#include "recipe_totals.h"

#include "decimal_reader.h"
#include "line_reader.h"
#include "line_walk.h"
#include "little_endian.h"
#include "output_writer.h"
#include "quick_ways.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <string_view>

namespace {

constexpr std::uint64_t zeros = 0x3030303030303030; // "00000000"
constexpr unsigned linhas_por_parcela = 255 / 9;

// The digits of a figure of up to 8 at `p`, less '0', moved up to end in
// the top byte lane (none for no digit: two shifts, neither of 64 bits). A
// byte after them may borrow from the byte after it, never from theirs, and
// all of those go out at the top.
std::uint64_t parcela(const char *p, unsigned largura)
{
	const unsigned metade = 4 * (8 - largura);
	return (load_le64(p) - zeros) << metade << metade;
}

// A figure of more than eight digits, as read_integer reads it, or else its
// digits to the lanes.
void adiciona_figura(std::uint64_t &soma, std::uint64_t &lanes, const char *p, unsigned largura)
{
	if (largura > 8)
		soma += static_cast<std::uint64_t>(std::int64_t{read_integer(std::string_view(p, largura))});
	else
		lanes += parcela(p, largura);
}

// The lanes' sums, each at most 255 and worth ten times the next: pairs of
// lanes joined in 16-bit lanes, those in 32-bit lanes, then the two halves.
std::uint64_t valor_das_parcelas(std::uint64_t lanes)
{
	constexpr std::uint64_t bytes_pares = 0x00ff00ff00ff00ff;
	constexpr std::uint64_t metades_pares = 0x0000ffff0000ffff;
	const std::uint64_t pares = (lanes & bytes_pares) * 10 + (lanes >> 8 & bytes_pares);
	const std::uint64_t quatros = (pares & metades_pares) * 100 + (pares >> 16 & metades_pares);
	return (quatros & 0xffffffff) * 10000 + (quatros >> 32);
}

} // namespace

void esvazia_parcelas_quick(pedidos &p, parcelas_quick &parcelas)
{
	p.lotes_milho += valor_das_parcelas(parcelas.milho);
	p.lotes_coco += valor_das_parcelas(parcelas.coco);
	parcelas = {};
}

// The line's bytes before a CR at its end must be digits with at most one
// space among them: then the corn field is the digits before the space and
// the coconut field those after it, as atoi reads them, a CR after the last
// digit stopping atoi as it ends the digits.
bool adiciona_pedido_quick(pedidos &p, parcelas_quick &parcelas, std::string_view linha, const line_masks &m)
{
	if (!m.fits)
		return false;
	const auto n = static_cast<unsigned>(linha.size());
	const std::uint64_t bytes_da_linha = (std::uint64_t{1} << n) - 1;
	const std::uint64_t cr_final = m.masks.carriage_return & (bytes_da_linha ^ bytes_da_linha >> 1);
	const std::uint64_t corpo = bytes_da_linha ^ cr_final;
	const std::uint64_t espacos = m.masks.space & corpo;
	if (((m.masks.digit | espacos) & corpo) != corpo || (espacos & (espacos - 1)) != 0)
		return false;
	const unsigned largura = n - (cr_final != 0 ? 1 : 0);
	const auto milho = static_cast<unsigned>(std::countr_zero(espacos | (corpo + 1)));
	const unsigned coco = largura - std::min(milho + 1, largura);
	if (parcelas.linhas == linhas_por_parcela)
		esvazia_parcelas_quick(p, parcelas);
	++parcelas.linhas;
	adiciona_figura(p.lotes_milho, parcelas.milho, linha.data(), milho);
	adiciona_figura(p.lotes_coco, parcelas.coco, linha.data() + milho + 1, coco);
	return true;
}

namespace {

constexpr std::size_t tamanho_maximo = [] {
	std::size_t tamanho = 0;
	for (int linha = 0; linha < linhas; ++linha)
		tamanho += ing[linha].size() + 1 + integer_characters + med[linha].size() + 1;
	return tamanho;
}();
static_assert(tamanho_maximo <= relatorio{}.texto.size());

// The eight bytes that begin a number of up to eight digits, counted back
// from its end, lie within its row and the row before: the first row's
// text, and the text between one number and the next, hold at least eight
// bytes.
constexpr bool numeros_afastados = [] {
	if (ing[0].size() + 2 < 8)
		return false;
	for (int linha = 0; linha + 1 < linhas; ++linha)
		if (med[linha].size() + 1 + ing[linha + 1].size() + 1 < 8)
			return false;
	return true;
}();
static_assert(numeros_afastados, "the eight bytes that end a number hold no digit of another");

std::uint64_t magnitude(std::int64_t valor)
{
	return valor < 0 ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
}

// Notes where the number of a row ends and the range of values whose text
// is as long, with or without a '-' as it has.
void guarda_lugar(relatorio &r, int linha, std::int64_t valor, const char *fim)
{
	const auto digitos = static_cast<unsigned>(decimal_digits(magnitude(valor)));
	const std::uint64_t menor = std::max(digit_thresholds[digitos - 1], std::uint64_t{valor < 0});
	const std::uint64_t maior = std::min(digit_thresholds[digitos] - 1, magnitude(INT64_MIN) - (valor < 0 ? 0 : 1));
	r.fins[linha] = static_cast<std::uint16_t>(fim - r.texto.data());
	r.menores[linha] = valor < 0 ? 0 - maior : menor;
	r.faixas[linha] = maior - menor;
	r.digitos[linha] = digitos;
	r.seus[linha] = ~std::uint64_t{0} << (8 * (7 - (digitos - 1) % 8));
}

void monta_relatorio(relatorio &r, const std::int64_t *valores)
{
	char *para = r.texto.data();
	for (int linha = 0; linha < linhas; ++linha) {
		para = std::copy(ing[linha].begin(), ing[linha].end(), para);
		*para++ = ' ';
		para = format_integer(para, valores[linha]);
		guarda_lugar(r, linha, valores[linha], para);
		para = std::copy(med[linha].begin(), med[linha].end(), para);
		*para++ = '\n';
	}
	r.tamanho = static_cast<std::size_t>(para - r.texto.data());
}

// Writes the digits of a number of the row's length over those that end at
// `fim`, as words of eight from the last, the first word only over its own
// bytes.
void escreve_digitos(const relatorio &r, int linha, std::uint64_t valor, char *fim)
{
	unsigned digitos = r.digitos[linha];
	for (; digitos > 8; digitos -= 8, fim -= 8, valor /= 100000000)
		store_le64(fim - 8, eight_digit_word(static_cast<std::uint32_t>(valor % 100000000)));
	const std::uint64_t seus = r.seus[linha];
	const std::uint64_t palavra = eight_digit_word(static_cast<std::uint32_t>(valor));
	store_le64(fim - 8, (load_le64(fim - 8) & ~seus) | (palavra & seus));
}

} // namespace

// From one block to the next a total grows by a few kilograms or some
// dozens of eggs, so a number nearly always keeps its length: then its
// digits are written over the old in the report kept from the last block.
// Only when one changes its length is the report put together again.
void exibe_relatorio_quick(relatorio &r, const pedidos &p, output_writer &out)
{
	std::int64_t valores[linhas];
	bool no_lugar = r.tamanho != 0;
	for (int linha = 0; linha < linhas; ++linha) {
		valores[linha] = valor_exibido(p, linha);
		no_lugar &= static_cast<std::uint64_t>(valores[linha]) - r.menores[linha] <= r.faixas[linha];
	}
	if (no_lugar) {
		for (int linha = 0; linha < linhas; ++linha)
			escreve_digitos(r, linha, magnitude(valores[linha]), r.texto.data() + r.fins[linha]);
	} else {
		monta_relatorio(r, valores);
	}
	write_text(out, std::string_view(r.texto.data(), r.tamanho));
}

void recipe_totals(line_reader &in, output_writer &out)
{
	pedidos p;
	parcelas_quick parcelas;
	relatorio r;
	int restantes = 0; // order lines of the block still to come; 0 where a count line is expected
	// Takes one line, from the walk `w` when it has its masks; false at the
	// terminating line.
	const auto toma_linha = [&](std::string_view linha, const line_walk *w) {
		if (restantes == 0) {
			if (linha.starts_with('0'))
				return false;
			restantes = std::max(atoi_view(linha), 0);
		} else {
			// The one point where an order line goes the quick way or the
			// plain way.
			if (!(quick_ways && w != nullptr && adiciona_pedido_quick(p, parcelas, linha, current_masks(*w))))
				adiciona_pedido_plain(p, linha);
			--restantes;
		}
		if (restantes == 0) {
			esvazia_parcelas_quick(p, parcelas);
			exibe_relatorio_quick(r, p, out);
		}
		return true;
	};
	std::string_view linha;
	for (;;) {
		line_walk w = walk_lines(unread_bytes(in));
		bool termina = false;
		while (!termina && next_line(w, linha))
			termina = !toma_linha(linha, &w);
		skip_unread(in, consumed(w));
		if (termina)
			return;
		// No whole line left in the buffer: the next one the reader's way.
		if (!read_line(in, linha, newline::drop))
			break;
		if (!toma_linha(linha, nullptr))
			return;
	}
	if (restantes > 0 && in.error == 0) {
		esvazia_parcelas_quick(p, parcelas);
		exibe_relatorio_quick(r, p, out);
	}
}
