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

# Sets `status` to the exit status of a run in $1 KiB of address space,
# with the further arguments.
run_bounded() {
	bound=$1
	shift
	(
		ulimit -v "$bound" || exit 200
		exec "$program" "$@" <"$tmp/input" >"$tmp/out" 2>"$tmp/err"
	)
	status=$?
	[ "$status" -ne 200 ] || { echo "cannot limit the address space"; exit 1; }
}

loads() {
	run_bounded "$1" --version
	[ "$status" -eq 0 ]
}

page=4
ceiling=1048576
limit=256
while ! loads $limit && [ $limit -lt $ceiling ]; do
	limit=$((limit + 256))
done
[ $limit -gt 256 ] && limit=$((limit - 256))
while ! loads $limit && [ $limit -lt $ceiling ]; do
	limit=$((limit + page))
done
loaded=$limit
# Bounds too tight for the first 32,768 cities are tried 64 KiB apart, the
# others a page at a time.
run_bounded $limit
while [ "$status" -ne 0 ] && [ "$(wc -l <"$tmp/out")" -lt 32768 ]; do
	limit=$((limit + 64))
	run_bounded $limit
done
[ $limit -gt $loaded ] && limit=$((limit - 64))
run_bounded $limit

failed=0
failures=0
while [ $limit -lt $ceiling ]; do
	if [ "$status" -eq 0 ]; then
		if ! cmp -s "$tmp/out" "$tmp/expected" || [ -s "$tmp/err" ]; then
			echo "at $limit KiB: status 0 with other output or a message"
			failed=1
		fi
		break
	fi
	failures=$((failures + 1))
	if [ "$status" -ne 1 ] || [ "$(cat "$tmp/err")" != "city_prize_ranking: Cannot allocate memory" ]; then
		echo "at $limit KiB: status $status, standard error:"
		head -c 300 "$tmp/err"
		failed=1
	fi
	lines=$(wc -l <"$tmp/out")
	if ! head -n "$lines" "$tmp/input" | cmp -s - "$tmp/out"; then
		echo "at $limit KiB: the output is not the first $lines lines of the input, whole"
		failed=1
	elif [ "$lines" -gt 32768 ] && [ "$lines" -lt $new_city_line ]; then
		echo "at $limit KiB: the echo stops at line $lines, before the new city's line $new_city_line"
		failed=1
	fi
	limit=$((limit + page))
	run_bounded $limit
done
if [ $limit -ge $ceiling ]; then
	echo "no run succeeded below $ceiling KiB"
	failed=1
fi
echo "loaded from $loaded KiB, $failures runs out of memory, first success at $limit KiB"
exit $failed
