#!/bin/sh
# out_of_memory.sh PROGRAM NAME ANSWERED EXPECTED [line|cars|cities|figure]:
# in a bounded address space, PROGRAM reads ANSWERED and then input that
# needs more memory than the bound leaves:
#   line    a line of 300 MB, in 100 MB (the line buffer, as it grows);
#   cars    a block of 30 million car lines, in 100 MB (the car tables);
#   cities  4 million cities, each new, in 100 MB (the city list, its index
#           and the storage of the names);
#   figure  a car whose distance is a figure of 30 million digits, in
#           58 MB: its 32 MiB line fits, but not the copy of the figure
#           that strtod reads as well.
# It writes EXPECTED, its answers to ANSWERED, then one line "NAME: Cannot
# allocate memory" on standard error, and ends with status 1. The huge input
# is streamed, never stored. With `cities`, every line read is echoed: the
# output is EXPECTED, then the cities read before memory ran out, each
# whole.
program=$1
name=$2
answered=$3
expected=$4
huge=${5:-line}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

huge_input() {
	case $huge in
	cars)
		echo 2000000000
		yes 'ABC1234 300 20' | head -n 30000000
		;;
	cities)
		awk 'BEGIN { for (i = 0; i < 4000000; i++) print "1;a;1;Cidade " i ";SP;5" }'
		;;
	figure)
		echo 1
		printf 'ABC1234 '
		head -c 30000000 /dev/zero | tr '\0' 1
		echo ' 20'
		;;
	*)
		head -c 300000000 /dev/zero | tr '\0' 1
		;;
	esac
}

bound=100000
[ "$huge" != figure ] || bound=58000
(
	ulimit -v $bound || exit 1
	{ cat "$answered"; huge_input; } 2>/dev/null |
		{ "$program" >"$tmp/out" 2>"$tmp/err"; echo $? >"$tmp/status"; }
) || { echo "cannot limit the address space"; exit 1; }

failed=0
status=$(cat "$tmp/status")
if [ "$status" != 1 ]; then
	echo "exit status $status, expected 1"
	failed=1
fi
if [ "$(cat "$tmp/err")" != "$name: Cannot allocate memory" ]; then
	echo "standard error was:"
	head -c 400 "$tmp/err"
	failed=1
fi
if [ "$huge" = cities ]; then
	answers=$(wc -c <"$expected")
	tail -c +$((answers + 1)) "$tmp/out" >"$tmp/echoed"
	echoed=$(wc -c <"$tmp/echoed")
	huge_input | head -c "$echoed" >"$tmp/read"
	if ! head -c "$answers" "$tmp/out" | cmp -s - "$expected" || ! cmp -s "$tmp/echoed" "$tmp/read" ||
		[ "$(tail -c 1 "$tmp/echoed" | od -An -tx1)" != " 0a" ]; then
		echo "output is not $expected and the echo of whole cities read:"
		head -c 300 "$tmp/out"
		echo ...
		tail -c 300 "$tmp/out"
		failed=1
	elif [ "$echoed" -lt 1000000 ]; then
		echo "memory ran out after only $echoed bytes of cities"
		failed=1
	fi
elif ! cmp -s "$tmp/out" "$expected"; then
	echo "output differs from $expected:"
	diff "$expected" "$tmp/out" | head -20
	failed=1
fi
exit $failed
