#!/usr/bin/env bash
# Pins the rule TRIVEX holds for POV-Ray 3.7's smooth_triangle against
# POV-Ray itself: the scene of tests/smooth_rule_scene.cpp is parsed, and
# the lines POV-Ray calls "Degenerate triangle" must be exactly those the
# rule says it drops; a few of each must be there, or the scene tells
# nothing.
# Usage: smooth_rule.sh SCENE_PROGRAM POVRAY WORK_DIR
set -u
export LC_ALL=C
scene=$1 povray=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
"$scene" expected > rule.pov || { echo "the scene program failed"; exit 1; }
timeout 120 "$povray" +Irule.pov +Orule.png +W8 +H6 -D +WT1 -GR >povray.log 2>&1
sed -n "s/^File 'rule.pov' line \([0-9]*\): Parse Warning: Degenerate triangle.*/\1/p" povray.log | sort -n > said
sort -n expected > wanted
total=$(grep -c '^smooth_triangle' rule.pov)
if ! cmp -s said wanted; then
    echo "POV-Ray and the rule disagree (< POV-Ray drops, > the rule says so):"
    diff said wanted | grep '^[<>]' | while read -r side n; do echo "$side $(sed -n "${n}p" rule.pov)"; done | head -20
    exit 1
fi
n=$(wc -l < said)
echo "$n of $total smooth triangles dropped, as the rule says"
[ "$n" -ge 20 ] && [ $((total - n)) -ge 20 ] || { echo "too few of one kind to pin the rule"; exit 1; }
