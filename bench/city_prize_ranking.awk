# city_prize_ranking in awk: echoes every line; each ";"-separated record adds
# winners (field 3) times prize (field 6) to the total of its city (field 4)
# and state (field 5); after the line "0", the three highest totals.
BEGIN {
	FS = ";"
}

{
	print
}

$0 == "0" {
	exit
}

# Empty fields do not count: ";;" is one separator, as for strtok.
/^;|;;/ {
	n = 0
	for (i = 1; i <= NF; i++)
		if ($i != "")
			campo[++n] = $i
	if (n >= 6)
		total[campo[4], campo[5]] += int(campo[3]) * (campo[6] + 0)
	next
}

NF >= 6 && $6 != "" {
	total[$4, $5] += int($3) * ($6 + 0)
}

END {
	for (lugar = 1; lugar <= 3; lugar++) {
		melhor = ""
		for (chave in total)
			if (!(chave in impresso) && (melhor == "" || total[chave] > total[melhor]))
				melhor = chave
		if (melhor == "")
			break
		impresso[melhor] = 1
		split(melhor, partes, SUBSEP)
		printf "%s %s %d\n", partes[1], partes[2], int(total[melhor])
	}
}
