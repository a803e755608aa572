# recipe_totals in awk: blocks of orders "CORN COCONUT" after a count line;
# after each block, the nine ingredient totals of every order so far.
BEGIN {
	rows = split("Milho verde|Oleo vegetal|Acucar|Fuba|Ovos|Farinha de trigo|Coco ralado|Fermento em po|Leite de coco", ing, "|")
	split("200 200 250 200 4 15 15 5 0", por_milho, " ")
	split("0 120 360 0 4 240 100 10 200", por_coco, " ")
	split("Kg|L|Kg|Kg||Kg|Kg|Kg|L", med, "|")
	pendentes = 0
}

pendentes == 0 {
	if (substr($0, 1, 1) == "0")
		exit
	pendentes = int($0)
	if (pendentes <= 0) {
		pendentes = 0
		relatorio()
	}
	next
}

{
	espaco = index($0, " ")
	if (espaco) {
		milho += int(substr($0, 1, espaco - 1))
		coco += int(substr($0, espaco + 1))
	} else {
		milho += int($0)
	}
	if (--pendentes == 0)
		relatorio()
}

function relatorio(   i, total) {
	for (i = 1; i <= rows; i++) {
		total = por_milho[i] * milho + por_coco[i] * coco
		if (med[i] != "")
			total = int(total / 1000) + 0 # + 0: no "-0"
		# mawk's %d stops at the int range; the totals are whole and exact
		# below 2^53, and %.0f writes them in full.
		printf "%s %.0f%s\n", ing[i], total, med[i]
	}
}
