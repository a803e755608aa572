#!/bin/sh
# past_4_gib.sh PROGRAM NAME RECORDS: input that begins past 4 GiB into a
# sparse file, where a 32-bit offset wraps: RECORDS (whole records or
# blocks), the terminating line 0 and a line after it, read from an offset
# that the shell's dd has sought to.
# - PROGRAM answers as from a small file and leaves the offset just after
#   the terminating line, for the next reader to get the line after it.
# - Appended to that file, it refuses before reading, with status 1 and
#   "NAME: input file is also the output", and the file keeps its size.
#   A program that did not refuse would grow the file until `ulimit -f`,
#   1 MiB above its size, stopped it.
program=$1
name=$2
records=$3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

big=$tmp/big
start=$((4 * 1024 * 1024 * 1024 + 8192))
truncate -s "$start" "$big" || exit 1
{ cat "$records"; echo 0; } >"$tmp/head"
echo "after the end" >"$tmp/after"
cat "$tmp/head" "$tmp/after" >>"$big"
"$program" <"$tmp/head" >"$tmp/expected" 2>&1

to_start() {
	dd of=/dev/null bs=4096 skip=$((start / 4096)) count=0 status=none
}

{ to_start && "$program" >"$tmp/out" 2>&1; echo $? >"$tmp/status"; cat >"$tmp/rest"; } <"$big"
if [ "$(cat "$tmp/status")" -ne 0 ] || ! cmp -s "$tmp/out" "$tmp/expected"; then
	echo "from past 4 GiB: status $(cat "$tmp/status"), or other output than from a small file:"
	head -c 300 "$tmp/out"
	failed=1
fi
if ! cmp -s "$tmp/rest" "$tmp/after"; then
	echo "from past 4 GiB: the next reader got $(wc -c <"$tmp/rest") bytes, not the line after the terminating line"
	failed=1
fi

size=$(wc -c <"$big")
(
	ulimit -f $(((size + 1024 * 1024) / 512)) || exit 200
	{ to_start && timeout 20 "$program" 2>"$tmp/err"; } <"$big" >>"$big"
)
status=$?
[ $status -ne 200 ] || { echo "cannot limit the size of a file"; exit 1; }
if [ $status -ne 1 ] || [ "$(cat "$tmp/err")" != "$name: input file is also the output" ]; then
	echo "appended to its own input past 4 GiB: status $status, standard error:"
	cat "$tmp/err"
	failed=1
fi
[ "$(wc -c <"$big")" -eq "$size" ] || { echo "appended to its own input past 4 GiB: the file grew"; failed=1; }
exit $failed
