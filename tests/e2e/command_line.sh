#!/bin/sh
# command_line.sh PROGRAM NAME VERSION INPUT: a lone --help or -h writes the
# help and a lone --version "NAME VERSION" to standard output; any other
# command line is a usage error with exit status 2 that names its first
# unexpected argument. In no case is the input read: INPUT waits in a pipe
# that stays open, and must still be there, whole, after every run. A program
# that reads would wait on the pipe, so each wait is bounded.
program=$1
name=$2
version=$3
input=$4
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
failed=0
size=$(wc -c <"$input")
mkfifo "$tmp/pipe" || exit 1
# Opened for reading and writing, the pipe never shows an end of input.
exec 3<>"$tmp/pipe"

# run OUTPUT ARGUMENT...: runs the program on the waiting input, its standard
# output to OUTPUT and its standard error to $tmp/err; sets `status`.
run() {
	output=$1
	shift
	cat "$input" >&3
	timeout 10 "$program" "$@" <&3 >"$output" 2>"$tmp/err"
	status=$?
	timeout 10 head -c "$size" <&3 >"$tmp/left"
	if ! cmp -s "$tmp/left" "$input"; then
		echo "$name $*: the input was read"
		failed=1
	fi
}

# expect WHAT STATUS FILE CONTENTS: the last run ended with STATUS and FILE
# holds exactly CONTENTS, each of its lines followed by a newline.
expect() {
	if [ "$status" -ne "$2" ]; then
		echo "$1: exit status $status, expected $2"
		failed=1
	fi
	if [ -n "$4" ]; then printf '%s\n' "$4"; fi >"$tmp/expected"
	if ! cmp -s "$3" "$tmp/expected"; then
		echo "$1: got"
		cat "$3"
		echo "expected"
		cat "$tmp/expected"
		failed=1
	fi
}

run "$tmp/out" --version
expect "--version" 0 "$tmp/out" "$name $version"
expect "--version, standard error" 0 "$tmp/err" ""

run "$tmp/help" --help
expect "--help, standard error" 0 "$tmp/err" ""
if [ "$(head -1 "$tmp/help")" != "usage: $name < input" ] ||
	[ "$(tail -1 "$tmp/help")" != "See $name(1)." ] ||
	[ "$(wc -l <"$tmp/help")" -gt 20 ] || [ "$(wc -L <"$tmp/help")" -gt 79 ]; then
	echo "--help: not a synopsis, at most 20 lines of at most 79 characters and the manual page:"
	cat "$tmp/help"
	failed=1
fi
run "$tmp/out" -h
expect "-h" 0 "$tmp/out" "$(cat "$tmp/help")"

for request in --version --help -h; do
	run /dev/full "$request"
	expect "$request to a full disk" 1 "$tmp/err" "$name: write error: No space left on device"
done

# usage_error UNEXPECTED ARGUMENT...: the command line is refused, naming
# UNEXPECTED.
usage_error() {
	unexpected=$1
	shift
	run "$tmp/out" "$@"
	expect "$name $*" 2 "$tmp/err" "$name: unexpected argument '$unexpected'
usage: $name < input"
	expect "$name $*, standard output" 2 "$tmp/out" ""
}

usage_error data.txt data.txt
usage_error 'two words' 'two words'
usage_error '' ''
usage_error - -
usage_error -- --
usage_error -x -x
usage_error -help -help
usage_error --HELP --HELP
usage_error --help=yes --help=yes
usage_error --versions --versions
usage_error -v -v
usage_error data.txt data.txt --help
usage_error extra --help extra
usage_error extra --version extra
usage_error -h --help -h
usage_error --help --version --help
usage_error -- -- --help
# Longer than the buffer the report is put together in: named whole.
long=$(printf '%01000d' 0)$(printf '%01000d' 1)
usage_error "$long" "$long"

exit $failed
