#!/usr/bin/env bash
# Parses a converted include file in POV-Ray as it was written: wraps it in a
# scene that declares a texture for every name it uses as a texture, renders
# a tiny image and fails on any parse error. Nothing in the include is
# changed first, so a name that is no usable identifier fails the parse.
# Exits 77 (skipped) when there is no file to parse.
# A fourth argument is a message POV-Ray must not give (its parse warnings
# pass otherwise), e.g. "Degenerate triangle" for a drawing whose triangles
# must all stand.
# Usage: povray_parse.sh POVRAY FILE.INC SCRATCH_DIR [FORBIDDEN]
set -u
export LC_ALL=C
povray=$1 inc=$2 work=$3 forbidden=${4:-}
skip=77
here=$(cd "$(dirname "$0")" && pwd)

[ -f "$inc" ] || { echo "no $inc to parse"; exit $skip; }
rm -rf "$work" && mkdir -p "$work" || exit 1
# POV-Ray reads only from its working folder (and a few system folders).
cp "$inc" "$work/drawing.inc" || exit 1
cd "$work" || exit 1

# One name a line, tagged: T texture, B declared block.
tr -d '\r' < drawing.inc | awk '
  /^ *texture \{ .* \}$/ {
    s = $0; sub(/^ *texture \{ /, "", s); sub(/ \}$/, "", s)
    # The grey default, the empty name, which gives an empty texture, and
    # any texture written out in full (braces inside), such as the tint
    # layered over a pattern fill: only a bare name needs declaring.
    if (s != "" && s !~ /[{}]/) print "T\t" s
  }
  /^#declare .* = union \{$/ {
    s = $0; sub(/^#declare /, "", s); sub(/ = union \{$/, "", s); print "B\t" s
  }' | sort -u > names

{
    echo '#version 3.7;'
    echo 'global_settings { assumed_gamma 1.0 }'
    awk -F'\t' '$1 == "T" { print "#declare " $2 " = texture { pigment { rgb <0.8, 0.8, 0.8> } }" }' names
    echo 'light_source { <0, 0, -1000> rgb 1 }'
    echo '#include "drawing.inc"'
} > scene.pov

timeout 120 "$povray" +Iscene.pov +Orender.png +W32 +H24 -D +WT1 -GR -GD >povray.log 2>&1
status=$?
# Its warnings, for the log (more than one camera is expected).
. "$here/povray_check.sh"
povray_verdict povray.log $status "$inc" || exit 1
if [ -n "$forbidden" ] && grep -q "$forbidden" povray.log; then
    echo "POV-Ray said \"$forbidden\" $(grep -c "$forbidden" povray.log) times"; exit 1
fi
echo "parsed: $(grep -c "^T" names) textures, $(grep -c "^B" names) blocks declared;$(grep "Finite Objects" povray.log | tr -s " " | sed "s/^Finite Objects:/ finite objects/")"
