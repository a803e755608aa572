#!/bin/sh
# interactive.sh PROGRAM QUESTION LINES: writes QUESTION to PROGRAM through a
# pipe that stays open and expects LINES lines of answer before the input
# ends. The wait is bounded so that a program that holds its answers back
# fails instead of hanging.
program=$1
question=$2
lines=$3
tmp=$(mktemp -d) || exit 1
mkfifo "$tmp/in" "$tmp/out" || exit 1

"$program" <"$tmp/in" >"$tmp/out" 2>/dev/null &
pid=$!
exec 3>"$tmp/in"
cat "$question" >&3
timeout 10 head -n "$lines" "$tmp/out" >"$tmp/answer"
got=$(wc -l <"$tmp/answer")
exec 3>&-
wait $pid 2>/dev/null
rm -rf "$tmp"
if [ "$got" -ne "$lines" ]; then
	echo "got $got of $lines answer lines while the input was open"
	exit 1
fi
