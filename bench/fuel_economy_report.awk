# fuel_economy_report in awk: blocks of car lines "ID_____ DISTANCE FUEL"
# after a count line; after each block, the cars whose distance per unit of
# fuel is below the block's average. Computed in double precision.
pendentes == 0 {
	if (substr($0, 1, 1) == "0")
		exit
	q = pendentes = int($0)
	if (pendentes < 0)
		pendentes = 0
	c = 0
	cgeral = 0
	next
}

{
	carro[c] = substr($0, 1, 7)
	valores = substr($0, 9)
	espaco = index(valores, " ")
	km = valores + 0
	lt = espaco ? substr(valores, espaco) + 0 : 0
	consumo[c] = km / lt
	cgeral += consumo[c]
	c++
	if (--pendentes == 0) {
		cgeral /= q
		for (k = 0; k < q; k++)
			if (consumo[k] < cgeral)
				print carro[k]
	}
}
