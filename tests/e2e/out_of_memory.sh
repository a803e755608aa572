#!/bin/sh
# out_of_memory.sh PROGRAM NAME ANSWERED EXPECTED [cars]: in 100 MB of
# address space, PROGRAM reads ANSWERED and then a line of 300 MB or, with
# `cars`, a block of 30 million car lines. It writes EXPECTED, its answers
# to ANSWERED, then one line "NAME: Cannot allocate memory" on standard
# error, and ends with status 1. The huge input is streamed, never stored.
program=$1
name=$2
answered=$3
expected=$4
huge=${5:-line}
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

huge_input() {
	if [ "$huge" = cars ]; then
		echo 2000000000
		yes 'ABC1234 300 20' | head -n 30000000
	else
		head -c 300000000 /dev/zero | tr '\0' 1
	fi
}

(
	ulimit -v 100000 || exit 1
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
if ! cmp -s "$tmp/out" "$expected"; then
	echo "output differs from $expected:"
	diff "$expected" "$tmp/out" | head -20
	failed=1
fi
exit $failed
