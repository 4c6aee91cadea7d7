#!/usr/bin/env bash
# Converts one real drawing with the built program into WORK_DIR/drawing.INC.
# A sound drawing must convert with status 0; a damaged one (no EOF group)
# must stop with the reader's end-of-file message and status 1. Either way
# it must finish in time and without a sanitizer report. A sound one is also
# converted with +r (and the OPTIONS) inside WORK_DIR/ready, as a user would
# (the include named relative to the folder), into drawing.INC and the scene
# drawing.pov. That include names the textures of the entities' own colours
# and guards its cameras for the scene, and leaves out what the drawing
# hides; the rest of it, its geometry, must be the first one's, line for
# line, with nothing added.
# OPTIONS, when given, are passed on to the program (such as +m).
# Usage: corpus_case.sh TRIVEX DRAWING WORK_DIR [sound|damaged [OPTIONS]]
set -u
export LC_ALL=C
trivex=$1 drawing=$2 work=$3 kind=${4:-sound} options=${5:-}

rm -rf "$work" && mkdir -p "$work" || exit 1
# shellcheck disable=SC2086
timeout 120 "$trivex" "$drawing" "$work/drawing.INC" $options </dev/null >"$work/stdout" 2>"$work/stderr"
status=$?

fail() {
    echo "$drawing: $1"
    echo "--- standard output (last lines)"; tail -5 "$work/stdout"
    echo "--- standard error (first lines)"; head -30 "$work/stderr"
    exit 1
}

[ $status -eq 124 ] && fail "did not finish within 120 s"
# A sanitizer report ends the program with status 1 too, so look at the text.
grep -q 'Sanitizer\|runtime error:' "$work/stderr" && fail "sanitizer report (exit status $status)"

if [ "$kind" = damaged ]; then
    [ $status -eq 1 ] || fail "exit status $status, expected 1 for a drawing without its EOF group"
    grep -q -x 'Line \[[0-9]*\] Error in input file : Unexpected end of file\.' "$work/stdout" ||
        fail "no end-of-file message on standard output"
else
    [ $status -eq 0 ] || fail "exit status $status, expected 0"
fi

if [ "$kind" != damaged ]; then
    mkdir -p "$work/ready" || exit 1
    # shellcheck disable=SC2086
    (cd "$work/ready" && timeout 120 "$trivex" "$drawing" drawing.INC +r $options </dev/null >stdout 2>stderr)
    ready=$?
    grep -q 'Sanitizer\|runtime error:' "$work/ready/stderr" && fail "sanitizer report with +r (exit status $ready)"
    [ $ready -eq 0 ] || fail "exit status $ready with +r, expected 0"
    [ -f "$work/ready/drawing.pov" ] || fail "no scene written with +r"
    # The lines that hold geometry, whatever their depth and blanks: no texture, no
    # wrapper, no guard.
    geometry() {
        sed 's/^ *//; s/  */ /g' "$1" | grep -v -E '^(texture \{.*\}|object \{|union \{|\}|#ifndef \(Scene_Camera[_0-9]*\)|#end)?'$'\r''?$'
    }
    added=$(diff <(geometry "$work/drawing.INC") <(geometry "$work/ready/drawing.INC") | grep -c '^>')
    [ "$added" -eq 0 ] || fail "the include with +r has $added lines of geometry that the first has not"
fi

warnings=$(sort "$work/stderr" | uniq -c | sed 's/^ */  /')
echo "$drawing: status $status, $(cat "$work/drawing.INC" 2>/dev/null | wc -c) bytes written"
[ -n "$warnings" ] && echo "standard error:" && echo "$warnings"
exit 0
