#!/bin/sh
# input_is_the_output.sh PROGRAM NAME INPUT: with standard input and output
# one file and input left to read, or one FIFO, PROGRAM would read its own
# answers back without end: it refuses before reading, with status 1, the
# line "NAME: input file is also the output" and nothing written. Output to
# another file, the same file emptied by the shell first, the same file
# whose input has all been read, and /dev/null both ways, are runs like any
# other.
program=$1
name=$2
input=$3
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0

expect() { # what, status, expected status, expected standard error
	if [ "$2" -ne "$3" ] || [ "$(cat "$tmp/err")" != "$4" ]; then
		echo "$1: status $2, standard error:"
		cat "$tmp/err"
		echo "expected status $3 and: $4"
		failed=1
	fi
}

f=$tmp/f

same_file_refused() { # what, the redirections of the file $f
	cp "$input" "$f"
	# A program that reads its answers back stops at the size limit.
	(ulimit -f 20000; eval "timeout 20 \"\$program\" $2") 2>"$tmp/err"
	expect "$1" $? 1 "$name: input file is also the output"
	cmp -s "$f" "$input" || { echo "$1: the file was changed"; failed=1; }
}

same_file_refused "appended to its own input" '<"$f" >>"$f"'
same_file_refused "opened for reading and writing" '<"$f" 1<>"$f"'
cp "$input" "$tmp/f"
{ head -n 1 >/dev/null; "$program" 2>"$tmp/err"; } <"$tmp/f" >>"$tmp/f"
expect "appended to its own input after a first line was read" $? 1 "$name: input file is also the output"

# One FIFO open for reading and writing as both: what the program writes,
# it would read back. The input fits in the FIFO's buffer.
mkfifo "$tmp/fifo"
(
	exec 3<>"$tmp/fifo"
	cat "$input" >&3
	timeout 20 "$program" <&3 >&3 2>"$tmp/err"
	status=$?
	# Refused, the program left the input alone in the FIFO; a program
	# that ran may have filled it with answers, and would block this write.
	[ $status -eq 1 ] || exit $status
	echo 0 >&3
	while IFS= read -r line && [ "$line" != 0 ]; do printf '%s\n' "$line"; done <&3 >"$tmp/left"
	exit $status
)
status=$?
expect "one FIFO as input and output" $status 1 "$name: input file is also the output"
[ $status -ne 1 ] || cmp -s "$tmp/left" "$input" ||
	{ echo "one FIFO as input and output: the FIFO held other bytes"; failed=1; }

"$program" </dev/null >/dev/null 2>"$tmp/err"
expect "/dev/null as input and output" $? 0 ""

"$program" <"$input" >"$tmp/expected" 2>/dev/null
"$program" </dev/null >"$tmp/expected_empty" 2>/dev/null

cp "$input" "$tmp/f"
"$program" <"$tmp/f" >"$tmp/f2" 2>"$tmp/err"
expect "to another file" $? 0 ""
cmp -s "$tmp/f2" "$tmp/expected" || { echo "to another file: other output"; failed=1; }

cp "$input" "$tmp/f"
"$program" <"$tmp/f" >"$tmp/f" 2>"$tmp/err"
expect "to its own input emptied by the shell" $? 0 ""
cmp -s "$tmp/f" "$tmp/expected_empty" || { echo "to its own input emptied by the shell: other output"; failed=1; }

cp "$input" "$tmp/f"
{ cat >/dev/null; "$program" 2>"$tmp/err"; } <"$tmp/f" >>"$tmp/f"
expect "appended to its own input read to the end" $? 0 ""
cat "$input" "$tmp/expected_empty" >"$tmp/both"
cmp -s "$tmp/f" "$tmp/both" || { echo "appended to its own input read to the end: other output"; failed=1; }

exit $failed
