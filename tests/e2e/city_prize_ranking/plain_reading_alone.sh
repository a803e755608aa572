#!/bin/sh
# plain_reading_alone.sh PROGRAM: the symbols of a program built with the
# quick ways off hold its plain reading and none of its quick way.
set -eu
symbols=$(nm -C "$1")
echo "$symbols" | grep -q 'city_prize_ranking_plain' || { echo "no plain reading in $1" >&2; exit 1; }
if echo "$symbols" | grep -E 'city_prize_ranking_(quick|em_lotes)|separa_campos|acumula_lote'; then
	echo "the quick way is in $1" >&2
	exit 1
fi
