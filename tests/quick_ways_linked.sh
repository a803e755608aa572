#!/bin/sh
# quick_ways_linked.sh PROGRAM NAME on|off: whether the program's quick way is
# linked in, by the symbols of the built program. On: a function of
# NAME_quick is there, itself or one its lambdas are part of. Off, the plain
# build: no function whose name holds "_quick" is.
program=$1
name=$2
quick_ways=$3
symbols=$(nm -C "$program") || exit 1
found=$(printf '%s\n' "$symbols" | grep -E ' [tTwW] ' | grep -F _quick)
if [ "$quick_ways" = on ]; then
	if ! printf '%s\n' "$found" | grep -q "${name}_quick("; then
		echo "$program: no ${name}_quick among its functions"
		exit 1
	fi
elif [ -n "$found" ]; then
	echo "$program, built with the quick ways off, links in:"
	printf '%s\n' "$found"
	exit 1
fi
exit 0
