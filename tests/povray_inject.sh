#!/usr/bin/env bash
# Converts a drawing whose names hold line ends and POV-Ray directives with
# its ready scene (+r), renders the scene, and fails if POV-Ray ran any of
# them: a #debug message of theirs in its output, or the file their #fopen
# would write. A name must stay in its comment or its identifier.
# Usage: povray_inject.sh TRIVEX POVRAY DRAWING.DXF SCRATCH_DIR
set -u
export LC_ALL=C
trivex=$1 povray=$2 drawing=$3 work=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$drawing" "$work/drawing.dxf" || exit 1
cd "$work" || exit 1
"$trivex" drawing.dxf drawing.inc +r >trivex.out 2>trivex.err || { echo "trivex failed"; cat trivex.err; exit 1; }
timeout 120 "$povray" +Idrawing.pov +Orender.png +W32 +H24 -D +WT1 -GR -GD >povray.log 2>&1
status=$?
if grep -q INJECTED povray.log || [ -e injected.txt ]; then
    echo "POV-Ray ran directives from the drawing's names:"
    grep -n INJECTED povray.log
    ls -l
    exit 1
fi
[ $status -eq 0 ] || { echo "POV-Ray failed ($status)"; tail -20 povray.log; exit 1; }
# Each camera's comment is one line, and holds the directive's words.
[ "$(grep -c '^// Camera : .*#fopen' drawing.inc)" -eq 2 ] || { echo "the view names left their comments"; exit 1; }
echo "rendered; no directive of the drawing ran"
