#!/usr/bin/env bash
# Renders a drawing converted both ways, as triangles and with +m as mesh2,
# in one scene (the same camera, lights and textures) at 160 x 120 without
# anti-aliasing, and compares the pictures pixel by pixel. Every layer gets
# a texture of its own colour, so a mesh2 on the wrong texture shows.
#
# The one difference allowed is where POV-Ray itself draws the same
# triangle differently: a triangle statement that it calls degenerate
# (distinct corners on one line) is dropped, while the same triangle in a
# mesh2 is drawn. TRIVEX leaves such triangles in the mesh2 and warns. A
# smooth triangle with corner normals that POV-Ray would drop it for is
# written flat, and in a mesh2 with one normal at its three corners. So every
# differing pixel must lie under a triangle POV-Ray named degenerate in the
# triangle version (drawn alone as a mask, grown by one pixel for the rays
# that graze its edges); any other pixel that differs fails the test. The
# mask needs those triangles outside blocks, where their text is their place.
# ALLOWED more pixels may differ outside it, for reasons the caller states.
# TRIVEX may be a command of several words (a stand-in for the check's own
# test). OPTIONS go to both conversions (+r: the members' own textures).
# Usage: mesh2_render.sh TRIVEX POVRAY DRAWING WORK_DIR [ALLOWED [OPTIONS]]
set -u
export LC_ALL=C
read -r -a trivex <<< "$1"
povray=$2 drawing=$3 work=$4 allowed=${5:-0}
read -r -a options <<< "${6:-}"

rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$drawing" "$work/drawing.dxf" && cd "$work" || exit 1
# No cameras: the scene sets its own.
"${trivex[@]}" drawing.dxf triangles.inc -c "${options[@]}" >/dev/null 2>triangles.err || { echo "conversion failed"; cat triangles.err; exit 1; }
"${trivex[@]}" drawing.dxf mesh2.inc -c +m "${options[@]}" >/dev/null 2>mesh2.err || { echo "conversion +m failed"; cat mesh2.err; exit 1; }
grep -q 'mesh2 {' mesh2.inc || { echo "no mesh2 in the +m output"; exit 1; }

# Names that are no identifiers ($MODEL_SPACE, Glass-2) have their other
# characters written as "_" where they stand, alike in both versions: the
# parse itself is checked elsewhere.
for kind in triangles mesh2; do
    tr -d '\r' < $kind.inc | awk '
      function clean(s) { gsub(/[^A-Za-z0-9_]/, "_", s); return s }
      {
        line = $0
        if (after_object && line !~ /^ *(triangle|smooth_triangle|disc|cylinder|union|object|mesh2) \{/) {
          s = line; sub(/^ */, "", s); line = substr(line, 1, length(line) - length(s)) clean(s)
        } else if (line ~ /^ *texture \{ [^{}]* \}$/) {
          s = line; sub(/^ *texture \{ /, "", s); sub(/ \}$/, "", s)
          line = substr(line, 1, index(line, "texture { ") + 9) clean(s) " }"
        } else if (line ~ /^#declare .* = union \{$/) {
          s = line; sub(/^#declare /, "", s); sub(/ = union \{$/, "", s)
          line = "#declare " clean(s) " = union {"
        }
        after_object = ($0 ~ /^ *object \{$/)
        print line
      }' > $kind.named && mv $kind.named $kind.inc
done

# The textures the output names, each declared in a colour made from its
# name.
tr -d '\r' < triangles.inc | sed -n 's/^ *texture { \(.*\) }$/\1/p' |
  grep -v -x 'pigment { color red 0.5 green 0.5 blue 0.5 }' | grep -v -x '' | sort -u > names
if grep -q -v -x '[A-Za-z_][A-Za-z0-9_]*' names; then
    echo "texture names that are no identifiers:"; grep -v -x '[A-Za-z_][A-Za-z0-9_]*' names; exit 1
fi
awk '{
  h = 7; for (i = 1; i <= length($0); ++i) h = (h * 31 + index("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_", substr($0, i, 1))) % 1000003
  printf "#declare %s = texture { pigment { rgb <%.2f, %.2f, %.2f> } finish { ambient 0.1 diffuse 0.8 } }\n",
    $0, 0.3 + (h % 7) / 10, 0.3 + (int(h / 7) % 7) / 10, 0.3 + (int(h / 49) % 7) / 10
}' names > textures.inc

run_povray() {  # scene, output, log
    timeout 120 "$povray" +I"$1" +O"$2" +FP +W160 +H120 -A -D +WT1 >"$3" 2>&1
}

# The camera, from the bounds of the triangle version: both renders use it.
{
    echo '#version 3.7;'
    echo 'global_settings { assumed_gamma 1.0 }'
    echo '#include "textures.inc"'
    echo '#declare Drawing = union { #include "triangles.inc" }'
    echo '#declare Lo = min_extent(Drawing); #declare Hi = max_extent(Drawing);'
    # POV-Ray wraps long messages: one number a line.
    echo '#debug concat("\nB ", str(Lo.x, 0, 9), "\nB ", str(Lo.y, 0, 9), "\nB ", str(Lo.z, 0, 9))'
    echo '#debug concat("\nB ", str(Hi.x, 0, 9), "\nB ", str(Hi.y, 0, 9), "\nB ", str(Hi.z, 0, 9), "\n")'
} > bounds.pov
run_povray bounds.pov bounds.ppm bounds.log
read -r x0 y0 z0 x1 y1 z1 < <(grep -a '^B ' bounds.log | head -6 | cut -d' ' -f2 | tr '\n' ' ')
[ -n "${z1:-}" ] || { echo "no bounds:"; grep -a 'Error' bounds.log; exit 1; }
awk -v x0="$x0" -v y0="$y0" -v z0="$z0" -v x1="$x1" -v y1="$y1" -v z1="$z1" 'BEGIN {
  cx = (x0 + x1) / 2; cy = (y0 + y1) / 2; cz = (z0 + z1) / 2
  r = sqrt((x1 - x0) ^ 2 + (y1 - y0) ^ 2 + (z1 - z0) ^ 2) / 2; if (r == 0) r = 1
  d = 2.4 * r  # from a corner above, far enough for the whole drawing
  printf "#declare Eye = <%.9g, %.9g, %.9g>;\n", cx - 0.48 * d, cy - 0.64 * d, cz + 0.6 * d
  printf "#declare Centre = <%.9g, %.9g, %.9g>;\n", cx, cy, cz
  printf "#declare Above = <%.9g, %.9g, %.9g>;\n", cx + 0.3 * d, cy - 0.2 * d, cz + 2 * d
}' > camera.inc

for kind in triangles mesh2; do
    {
        echo '#version 3.7;'
        echo 'global_settings { assumed_gamma 1.0 }'
        echo '#include "textures.inc"'
        echo '#include "camera.inc"'
        echo 'camera { location Eye sky z look_at Centre angle 45 right x * 4 / 3 }'
        echo 'light_source { Eye rgb 0.7 shadowless }'
        echo 'light_source { Above rgb 0.5 shadowless }'
        echo 'background { rgb <0.1, 0.1, 0.2> }'
        echo "#include \"$kind.inc\""
    } > $kind.pov
    run_povray $kind.pov $kind.ppm $kind.log
    if [ ! -s $kind.ppm ] || grep -a -q 'Parse Error\|Fatal error' $kind.log; then
        echo "POV-Ray failed on the $kind version:"; grep -a 'Error' $kind.log | head; exit 1
    fi
done

# The mask: the triangles POV-Ray called degenerate, white on black. The
# background alone, rendered the same way, tells how much the drawing shows.
tr -d '\r' < triangles.inc > triangles.lf
grep -a -o "File 'triangles.inc' line [0-9]*: Parse Warning: Degenerate triangle" triangles.log |
  awk '{ print $4 + 0 }' | sort -n -u > degenerate.lines
awk 'FNR == NR { want[$1] = 1; next }
  FNR in want {
    n = split($0, v, /[<>]/); c = 0
    # Positions only: a smooth triangle lists position and normal in turn.
    for (i = 2; i <= n; i += 2) p[++c] = "<" v[i] ">"
    step = ($0 ~ /smooth_triangle/) ? 2 : 1
    printf "triangle { %s, %s, %s }\n", p[1], p[1 + step], p[1 + 2 * step]
  }' degenerate.lines triangles.lf > mask.inc
# And the triangles of a smooth mesh written flat because POV-Ray would drop
# them as smooth_triangles: the mesh2 gives their three corners one normal,
# which POV-Ray shades a hair apart from a flat triangle. They stand among
# the smooth_triangles of their mesh, a run of statements at one level.
awk 'function flush() { if (smooth) for (i = 1; i <= count; ++i) print flat[i]; count = smooth = 0 }
  /^ *smooth_triangle \{/ { smooth = 1; next }
  /^ *triangle \{/ { n = split($0, v, /[<>]/); flat[++count] = "triangle { <" v[2] ">, <" v[4] ">, <" v[6] "> }"; next }
  { flush() }
  END { flush() }' triangles.lf >> mask.inc
# So do the triangles given normals of their own in place of zero ones
# (their normal indices name normals past the vertices'): the triangle
# writers give them the same normals, but POV-Ray shades a mesh2 a hair
# apart from smooth_triangles there.
tr -d '\r' < mesh2.inc | awk '
  function items(line, list,   n, v, i) { n = split(line, v, /[<>]/); for (i = 2; i <= n; i += 2) list[++list[0]] = v[i] }
  /^ *mesh2 \{/ { delete vx; delete fi; delete ni; vx[0] = fi[0] = ni[0] = 0; mode = ""; next }
  /vertex_vectors \{/ { mode = "v"; next }
  /normal_vectors \{/ { mode = "skip"; next }
  /face_indices \{/ { mode = "f"; next }
  /normal_indices \{/ { mode = "n"; next }
  /^ *\}$/ {
    if (mode == "n") {
      for (t = 1; t <= fi[0]; ++t) {
        split(fi[t], f, ","); split(ni[t], m, ",")
        if (m[1] >= vx[0] || m[2] >= vx[0] || m[3] >= vx[0])
          printf "triangle { <%s>, <%s>, <%s> }\n", vx[f[1] + 1], vx[f[2] + 1], vx[f[3] + 1]
      }
    }
    mode = ""; next
  }
  mode == "v" { items($0, vx) }
  mode == "f" { items($0, fi) }
  mode == "n" { items($0, ni) }' >> mask.inc
for kind in mask empty; do
    {
        echo '#version 3.7;'
        echo 'global_settings { assumed_gamma 1.0 }'
        echo '#include "camera.inc"'
        echo 'camera { location Eye sky z look_at Centre angle 45 right x * 4 / 3 }'
        echo 'background { rgb 0 }'
        [ $kind = mask ] && echo 'union { #include "mask.inc" triangle { 0, 0, 0 } pigment { rgb 1 } finish { ambient 1 diffuse 0 } }'
    } > $kind.pov
    run_povray $kind.pov $kind.ppm $kind.log
done
convert mask.ppm -threshold 1% -morphology Dilate Square:1 mask.png
cp triangles.pov background.pov && sed -i '/#include "triangles.inc"/d' background.pov
run_povray background.pov background.ppm background.log

count() { compare -metric AE "$@" null: 2>&1 | cut -d' ' -f1; }
lit=$(count triangles.ppm background.ppm)
differ=$(count triangles.ppm mesh2.ppm)
compare triangles.ppm mesh2.ppm -compose src -highlight-color white -lowlight-color black diff.png
# Differing pixels that no degenerate triangle covers.
convert diff.png \( mask.png -negate \) -compose multiply -composite outside.png
outside=$(count outside.png "xc:black[160x120!]")
echo "$(basename "$drawing"): $differ of 19200 pixels differ, $outside of them (at most $allowed allowed)" \
     "outside the $(wc -l < degenerate.lines) triangles POV-Ray calls degenerate; the drawing covers $lit pixels"
for n in "$lit" "$differ" "$outside"; do
    case $n in ''|*[!0-9]*) echo "compare failed: $n"; exit 1 ;; esac
done
[ "$lit" -gt 200 ] || { echo "the drawing hardly shows: the camera misses it"; exit 1; }
[ "$outside" -le "$allowed" ] || { echo "the pictures differ, see $work/diff.png and $work/mask.png"; exit 1; }
exit 0
