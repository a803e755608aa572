#!/bin/sh
# bounded_memory.sh PROGRAM DIR: blocks whose count promises far more cars
# than come, or whose cars can no longer be listed, run in 256 MiB of address
# space.
program=$1
dir=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0
ulimit -v 262144 || exit 1

"$program" <"$dir/huge_count_few_cars.in" >"$tmp/out" 2>"$tmp/err"
status=$?
if [ $status -ne 0 ] || [ -s "$tmp/err" ] || ! cmp -s "$tmp/out" "$dir/huge_count_few_cars.out"; then
	echo "a count of 2000000000 before two car lines: status $status"
	head -5 "$tmp/err"
	failed=1
fi

# 40 million empty car lines after a car worth NaN: the block lists nothing,
# whatever follows in it, so none of them needs keeping.
{
	printf '2000000000\nAAAAAAA 0 0\nBBBBBBB 10 1\n'
	head -c 40000000 /dev/zero | tr '\0' '\n'
} | "$program" >"$tmp/out" 2>"$tmp/err"
status=$?
if [ $status -ne 0 ] || [ -s "$tmp/err" ] || [ -s "$tmp/out" ]; then
	echo "40 million car lines after a NaN: status $status"
	head -5 "$tmp/err"
	failed=1
fi
exit $failed
