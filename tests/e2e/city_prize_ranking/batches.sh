#!/bin/sh
# batches.sh PROGRAM E2E: 40,000 records over 20,000 cities, enough for the
# index to outgrow the size past which records are added in batches of the
# lines already read. From a file, the next reader gets exactly the lines
# after the terminating line; through a pipe that stays open, every line
# written is echoed before the input ends.
program=$1
e2e=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

lines=40000
awk -v n=$lines 'BEGIN {
	for (i = 0; i < n; i++)
		printf "%d;d;%d;Cidade %d;S%d;%d.5\n", i, 1 + i % 3, (i * 7919) % 20000, i % 27, i % 1000
}' >"$tmp/records"
sh "$e2e/input_after_the_terminating_line.sh" "$program" "$tmp/records" || failed=1

# The echo is read while the records are written, so that neither pipe
# fills; the input stays open until every line has come back.
mkfifo "$tmp/in" "$tmp/out" || exit 1
"$program" <"$tmp/in" >"$tmp/out" 2>/dev/null &
pid=$!
exec 3>"$tmp/in"
timeout 20 head -n $lines "$tmp/out" >"$tmp/answer" &
reader=$!
cat "$tmp/records" >&3
wait $reader
exec 3>&-
wait $pid 2>/dev/null
if ! cmp -s "$tmp/answer" "$tmp/records"; then
	echo "a pipe left open: $(wc -l <"$tmp/answer") of $lines lines echoed before the input ended"
	failed=1
fi
exit $failed
