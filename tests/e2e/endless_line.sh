#!/bin/sh
# endless_line.sh PROGRAM NAME ANSWERED EXPECTED: PROGRAM reads ANSWERED and
# then a line that never ends, longer than any buffer can hold. It writes
# EXPECTED, its answers to ANSWERED, then one line "NAME: Cannot allocate
# memory" on standard error, and ends with status 1, as when memory runs
# out. For a 32-bit build, whose largest buffer (2 GiB) is reached before
# its address space runs out.
program=$1
name=$2
answered=$3
expected=$4
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

{ cat "$answered"; tr '\0' 1 </dev/zero; } 2>/dev/null |
	{ "$program" >"$tmp/out" 2>"$tmp/err"; echo $? >"$tmp/status"; }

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
