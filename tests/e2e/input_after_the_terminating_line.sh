#!/bin/sh
# input_after_the_terminating_line.sh PROGRAM RECORDS: input made of RECORDS
# (whole records or blocks, without a terminating line) repeated, the
# terminating line 0 and lines after it.
# - From a file, PROGRAM leaves the shared offset just after the terminating
#   line, so that `{ PROGRAM; cat; } <file` hands cat exactly the lines
#   after it, whether the input before and after the line is shorter than
#   one read or spans many.
# - From a pipe, the lines that had arrived with the terminating line are
#   read and lost; those written after PROGRAM has ended are left for the
#   next reader.
program=$1
records=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

# repeat FILE BYTES: FILE repeated to at least BYTES bytes.
repeat() {
	: >"$tmp/repeated"
	while [ "$(wc -c <"$tmp/repeated")" -lt "$2" ]; do
		cat "$1" "$1" "$1" "$1" "$1" "$1" "$1" "$1" >>"$tmp/repeated"
	done
	cat "$tmp/repeated"
}

# lines_after BYTES: distinct lines that make no terminating line.
lines_after() {
	awk -v bytes="$1" 'BEGIN { for (n = 0; n < bytes; n += length(line) + 1) { line = "after the end " NR++ " " n; print line } }'
}

from_a_file() { # what, bytes of records, bytes after the terminating line
	repeat "$records" "$2" >"$tmp/head"
	echo 0 >>"$tmp/head"
	lines_after "$3" >"$tmp/after"
	cat "$tmp/head" "$tmp/after" >"$tmp/input"
	"$program" <"$tmp/head" >"$tmp/expected" 2>&1
	{ "$program" >"$tmp/out" 2>&1; echo $? >"$tmp/status"; cat >"$tmp/rest"; } <"$tmp/input"
	if [ "$(cat "$tmp/status")" -ne 0 ] || ! cmp -s "$tmp/out" "$tmp/expected"; then
		echo "$1: status $(cat "$tmp/status"), or output other than that of the input up to the terminating line"
		failed=1
	fi
	if ! cmp -s "$tmp/rest" "$tmp/after"; then
		echo "$1: the next reader got $(wc -c <"$tmp/rest") bytes, not the $(wc -c <"$tmp/after") after the terminating line"
		failed=1
	fi
}

from_a_file "a short file" 1 100
from_a_file "a file of many reads before and after" 400000 300000
from_a_file "nothing after the terminating line" 1 0

# A pipe: what is written at once with the terminating line (in one write,
# within PIPE_BUF, so that it arrives whole), then, once the program has
# ended, one more line.
repeat "$records" 1000 | head -c 4000 >"$tmp/records"
# Whole records: cut after the last one that fits.
n=$(wc -l <"$records")
head -n $(( $(wc -l <"$tmp/records") / n * n )) "$tmp/records" >"$tmp/head"
echo 0 >>"$tmp/head"
"$program" <"$tmp/head" >"$tmp/expected" 2>&1
printf 'lost\n' >>"$tmp/head"
mkfifo "$tmp/ended" || exit 1
timeout 60 sh -c '
	{ cat "$1/head"; read done <"$1/ended"; printf "kept\n"; } |
		{ "$2" >"$1/out" 2>&1; echo >"$1/ended"; cat >"$1/rest"; }
' sh "$tmp" "$program"
if ! cmp -s "$tmp/out" "$tmp/expected"; then
	echo "a pipe: output other than that of the input up to the terminating line"
	failed=1
fi
if [ "$(cat "$tmp/rest")" != kept ]; then
	echo "a pipe: the next reader got '$(cat "$tmp/rest")', expected only the line written after the program ended"
	failed=1
fi
exit $failed
