# hemisphere_finder in awk: for each "LATITUDE;LONGITUDE" line in degrees,
# minutes and seconds, the name of its hemispheres; the line "0" ends the run.
$0 == "0" {
	exit
}

{
	separador = index($0, ";")
	latitude = graus(substr($0, 1, separador - 1), 3)
	longitude = graus(substr($0, separador + 1), 4)
	if (latitude < 0)
		printf "Sul "
	else if (latitude == 0)
		printf "Equador "
	else
		printf "Norte "
	if (longitude < 0)
		print "Oeste"
	else if (longitude == 0)
		print "Greenwich"
	else
		print "Leste"
}

# Degrees, minutes and seconds: the text before the first space, between the
# first and the second, and everything after the second; each field cut to
# its width before it is read as a number.
function graus(texto, largura,   espaco, g, m, s) {
	m = s = ""
	g = texto
	espaco = index(texto, " ")
	if (espaco) {
		g = substr(texto, 1, espaco - 1)
		m = substr(texto, espaco + 1)
		espaco = index(m, " ")
		if (espaco) {
			s = substr(m, espaco + 1)
			m = substr(m, 1, espaco - 1)
		}
	}
	return substr(g, 1, largura) + substr(m, 1, 2) / 60 + substr(s, 1, 5) / 3600
}
