#!/bin/sh
# block_device_is_the_output.sh PROGRAM NAME INPUT: with one block device as
# standard input and output, PROGRAM would overwrite the input it has yet
# to read with its answers: it refuses before reading, with status 1, the
# line "NAME: input file is also the output" and the device unchanged. Read
# to its end first, the device is a run like any other. The device is a
# loop device over a file of INPUT and zeros; where none can be made (not
# root, no losetup, no loop devices), the test is skipped with status 77.
program=$1
name=$2
input=$3
tmp=$(mktemp -d) || exit 1
device=
trap '[ -z "$device" ] || losetup -d "$device"; rm -rf "$tmp"' EXIT

image=$tmp/image
cp "$input" "$image"
truncate -s 64K "$image"
cp "$image" "$tmp/original"
device=$(losetup -f --show "$image" 2>/dev/null) || { device=; echo "no loop device could be made"; exit 77; }
failed=0

timeout 20 "$program" <"$device" >"$device" 2>"$tmp/err"
status=$?
if [ $status -ne 1 ] || [ "$(cat "$tmp/err")" != "$name: input file is also the output" ]; then
	echo "one block device with input left: status $status, standard error:"
	cat "$tmp/err"
	failed=1
fi
cmp -s "$device" "$tmp/original" || { echo "one block device with input left: the device was changed"; failed=1; }

{ cat >/dev/null; "$program" 2>"$tmp/err"; } <"$device" 1<>"$device"
status=$?
if [ $status -ne 0 ] || [ -s "$tmp/err" ]; then
	echo "one block device read to its end: status $status, standard error:"
	cat "$tmp/err"
	failed=1
fi
exit $failed
