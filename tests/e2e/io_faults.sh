#!/bin/sh
# io_faults.sh PROGRAM NAME FLOOD: a full disk and an unreadable input end
# PROGRAM with status 1 and one line on standard error; a closed output pipe
# ends it without a word, by SIGPIPE or, with the signal ignored, with status 1. FLOOD is input, without a terminating line, that
# makes output; it is repeated to make more output than a pipe holds.
program=$1
name=$2
flood=$3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

expect() { # what, status, expected status, file, expected contents
	if [ "$2" -ne "$3" ]; then
		echo "$1: exit status $2, expected $3"
		failed=1
	fi
	if [ "$(cat "$4")" != "$5" ]; then
		echo "$1: standard error was:"
		cat "$4"
		echo "expected: $5"
		failed=1
	fi
}

"$program" <"$flood" >/dev/full 2>"$tmp/err"
expect "output to /dev/full" $? 1 "$tmp/err" "$name: write error: No space left on device"

"$program" <"$tmp" >"$tmp/out" 2>"$tmp/err"
expect "a directory as input" $? 1 "$tmp/err" "$name: read error: Is a directory"
if [ -s "$tmp/out" ]; then
	echo "a directory as input: unexpected output"
	failed=1
fi

cp "$flood" "$tmp/big"
i=0
while [ $i -lt 14 ]; do
	cat "$tmp/big" "$tmp/big" >"$tmp/double"
	mv "$tmp/double" "$tmp/big"
	i=$((i + 1))
done
# The program's own status, not head's: SIGPIPE ends it (128 + 13 in the
# shell) where the signal keeps its default action, and where it is ignored
# the failed write ends it with status 1. env sets the action, whatever the
# test runner left it at.
closed_pipe() { # what, env's signal option, expected status
	{
		env "$2=PIPE" "$program" <"$tmp/big" 2>"$tmp/err"
		echo $? >"$tmp/status"
	} | head -c 1 >/dev/null
	expect "$1" "$(cat "$tmp/status")" "$3" "$tmp/err" ""
}
closed_pipe "a closed output pipe" --default-signal 141
closed_pipe "a closed output pipe, SIGPIPE ignored" --ignore-signal 1

exit $failed
