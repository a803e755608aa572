#!/bin/sh
# many_cities.sh PROGRAM: 60,000 records over 30,000 cities, more than a
# small index holds, each city seen twice with records of other cities in
# between. Checks the echo and the top three against totals that awk adds up.
program=$1
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

awk 'BEGIN {
	for (i = 0; i < 60000; i++) {
		city = (i * 7919) % 30000
		printf "%d;d;%d;Cidade %d;S%d;%d.5\n", i, 1 + i % 3, city, city % 27, i % 1000
	}
	print "0"
}' >"$tmp/in"
awk -F';' '
	{ print }
	$0 == "0" { exit }
	{ key = $4 " " $5; if (!(key in total)) order[n++] = key; total[key] += $3 * $6 }
	END {
		for (k = 0; k < 3; k++) {
			best = -1
			for (j = 0; j < n; j++)
				if (!(order[j] in used) && (best < 0 || total[order[j]] > total[order[best]]))
					best = j
			used[order[best]] = 1
			printf "%s %d\n", order[best], total[order[best]]
		}
	}' "$tmp/in" >"$tmp/expected"

"$program" <"$tmp/in" >"$tmp/out" 2>"$tmp/err" || { echo "exit status $?"; exit 1; }
[ -s "$tmp/err" ] && { echo "unexpected standard error"; exit 1; }
cmp -s "$tmp/out" "$tmp/expected" || { diff "$tmp/expected" "$tmp/out" | head; exit 1; }
exit 0
