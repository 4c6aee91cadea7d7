#!/usr/bin/env bash
# Counts the "Degenerate triangle" warnings POV-Ray prints for the drawings
# of folders, each converted as it stands and with +m: the triangles it
# drops, holes in the picture, apart by statement (smooth_triangle and flat
# triangle). With +m it drops none but turns every zero normal of a mesh2
# into <1,0,0>: those are counted too. Names the drawings that have any.
# Usage: bench/degenerate_census.sh TRIVEX POVRAY FOLDER...
set -u
export LC_ALL=C
trivex=$(realpath "$1") povray=$2; shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
total_smooth=0 total_flat=0 total_mesh2=0 total_zero=0 drawings=0
warn() {  # include file: the statements of the lines POV-Ray warns of, one a line
    local inc=$1
    tr -d '\r' < "$inc" | sed -n 's/^ *texture { \(.*\) }$/\1/p' | sort -u |
      grep -v -x -e 'pigment { color red 0.5 green 0.5 blue 0.5 }' -e '' > "$tmp/names"
    {
        echo '#version 3.7;'
        awk '{ print "#declare " $0 " = texture { pigment { rgb 0.8 } }" }' "$tmp/names"
        echo 'light_source { <0, 0, -1000> rgb 1 }'
        echo "#include \"$(basename "$inc")\""
    } > "$tmp/scene.pov"
    (cd "$tmp" && timeout 300 "$povray" +Iscene.pov +Orender.png +W8 +H6 -D +WT1 -GR 2>&1) |
      sed -n "s/^File '$(basename "$inc")' line \([0-9]*\): Parse Warning: Degenerate triangle.*/\1/p" |
      while read -r n; do sed -n "${n}p" "$inc" | awk '{print $1}'; done
}
for folder in "$@"; do
    for dxf in "$folder"/*.[dD][xX][fF]; do
        [ -f "$dxf" ] || continue
        drawings=$((drawings + 1))
        dxf=$(realpath "$dxf")
        (cd "$tmp" && "$trivex" "$dxf" smooth.inc -c >/dev/null 2>&1; "$trivex" "$dxf" mesh2.inc -c +m >/dev/null 2>&1)
        touch "$tmp/smooth.inc" "$tmp/mesh2.inc"
        warn "$tmp/smooth.inc" > "$tmp/w.smooth"
        warn "$tmp/mesh2.inc" > "$tmp/w.mesh2"
        s=$(grep -c -x smooth_triangle "$tmp/w.smooth") f=$(grep -c -x triangle "$tmp/w.smooth") m=$(grep -c . "$tmp/w.mesh2")
        # The zero vectors among the normals of the mesh2s, which POV-Ray
        # turns into <1,0,0>.
        z=$(tr -d '\r' < "$tmp/mesh2.inc" | awk '/normal_vectors \{/ {on = 1; next} on && /}/ {on = 0} on {n += gsub(/<0,0,0>/, "")} END {print n + 0}')
        total_smooth=$((total_smooth + s)) total_flat=$((total_flat + f)) total_mesh2=$((total_mesh2 + m)) total_zero=$((total_zero + z))
        if [ $((s + f + m + z)) != 0 ]; then
            printf "%-46s smooth_triangle %4d  triangle %4d  +m %4d, zero normals %4d\n" "$(basename "$dxf")" "$s" "$f" "$m" "$z"
        fi
        rm -f "$tmp"/*.inc
    done
done
printf "%d drawings: warnings of smooth_triangle %d, of triangle %d; with +m %d warnings, %d zero normals\n" \
    "$drawings" "$total_smooth" "$total_flat" "$total_mesh2" "$total_zero"
