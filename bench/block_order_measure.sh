#!/usr/bin/env bash
# The cost of holding blocks back until what they place is declared: for
# each program given (e.g. a build before and one after), the instructions
# (callgrind) and the peak resident size (/usr/bin/time -v) of converting
# each drawing given with the options given.
# Usage: block_order_measure.sh "OPTIONS" TRIVEX... -- DRAWING...
set -u
options=$1; shift
programs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do programs+=("$1"); shift; done
shift
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
for program in "${programs[@]}"; do
    total=0 peak=0
    for drawing in "$@"; do
        # shellcheck disable=SC2086
        ir=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" "$drawing" "$work/out.inc" $options \
             2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
        # shellcheck disable=SC2086
        rss=$(/usr/bin/time -f %M "$program" "$drawing" "$work/out.inc" $options 2>&1 >/dev/null | tail -1)
        total=$((total + ir))
        [ "$rss" -gt "$peak" ] && peak=$rss
        echo "$program $(basename "$drawing"): $ir instructions, $rss KB"
    done
    echo "$program: $total instructions in all, peak $peak KB"
done
