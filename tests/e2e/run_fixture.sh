#!/bin/sh
# run_fixture.sh PROGRAM INPUT: runs PROGRAM on INPUT and compares the output
# byte for byte with INPUT's .out file and the exit status with its .status
# file (0 when there is none). Standard error must stay empty.
program=$1
input=$2
base=${input%.in}
expected_status=0
[ -f "$base.status" ] && expected_status=$(cat "$base.status")
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

"$program" <"$input" >"$tmp/out" 2>"$tmp/err"
status=$?
failed=0
if ! cmp -s "$tmp/out" "$base.out"; then
	echo "output differs from $base.out:"
	diff "$base.out" "$tmp/out" | head -40
	failed=1
fi
if [ "$status" -ne "$expected_status" ]; then
	echo "exit status $status, expected $expected_status"
	failed=1
fi
if [ -s "$tmp/err" ]; then
	echo "unexpected standard error:"
	head -5 "$tmp/err"
	failed=1
fi
exit $failed
