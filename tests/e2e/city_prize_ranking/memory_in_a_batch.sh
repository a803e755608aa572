#!/bin/sh
# memory_in_a_batch.sh PROGRAM: runs PROGRAM in a bounded address space, a
# page at a time, from about the smallest bound under which it reads 32,768
# cities up to the first bound under which the run succeeds: on the cities,
# enough for their records to go in batches, then 1,000 records of a known
# city, one new city, 1,000 more of a known one and the terminating line.
# Every run must end with status 0 and the output of an unbounded run, or
# with status 1 and the one line "city_prize_ranking: Cannot allocate
# memory"; its output must be whole lines of the input, and past the first
# 32,768 lines, through the new city's: no record between needs memory, so
# the lines up to the one whose record did are echoed.
program=$1
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

awk 'BEGIN {
	for (i = 0; i < 32768; i++) print "1;a;1;Cidade " i ";SP;5"
	for (i = 0; i < 1000; i++) print "2;b;1;Cidade 7;SP;1"
	print "3;c;1;Vila Nova;RJ;9"
	for (i = 0; i < 1000; i++) print "4;d;1;Cidade 9;SP;1"
	print "0"
}' >"$tmp/input"
new_city_line=33769
"$program" <"$tmp/input" >"$tmp/expected" 2>"$tmp/err" || { echo "the unbounded run failed"; exit 1; }

input=$tmp/input
. "$(dirname "$0")/../bounded_runs.sh"
find_loading_bound 256
# Bounds too tight for the first 32,768 cities are tried 64 KiB apart, the
# others a page at a time.
run_bounded $limit
while [ "$status" -ne 0 ] && [ "$(wc -l <"$tmp/out")" -lt 32768 ]; do
	limit=$((limit + 64))
	run_bounded $limit
done
[ $limit -gt $loaded ] && limit=$((limit - 64))

# The output of a run out of memory: whole lines of the input, and past the
# cities through the new city's line.
check_run_out_of_memory() {
	lines=$(wc -l <"$tmp/out")
	if ! head -n "$lines" "$tmp/input" | cmp -s - "$tmp/out"; then
		echo "at $limit KiB: the output is not the first $lines lines of the input, whole"
		return 1
	elif [ "$lines" -gt 32768 ] && [ "$lines" -lt $new_city_line ]; then
		echo "at $limit KiB: the echo stops at line $lines, before the new city's line $new_city_line"
		return 1
	fi
}
sweep_up city_prize_ranking
echo "loaded from $loaded KiB, $failures runs out of memory, first success at $limit KiB"
exit $failed
