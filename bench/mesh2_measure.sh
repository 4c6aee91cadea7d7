#!/usr/bin/env bash
# Triangles against mesh2 (+m) on generated drawings: the output's size,
# TRIVEX's time and peak memory, and POV-Ray's parse and bounding time and
# peak memory (povray -D at 32 x 24, the drawing's textures declared).
#   bench/mesh2_measure.sh [build-bench] [kind:count ...]
# Default: 3dface:500000 polyface:4000. Needs povray and GNU time.
set -euo pipefail
build=${1:-build-bench}
shift || true
[ $# -gt 0 ] || set -- 3dface:500000 polyface:4000
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
field() {  # file, GNU time field
  awk -F': ' -v f="$2" '$1 ~ f { print $2 }' "$1"
}
mb() { awk -v n="$1" -v d="$2" 'BEGIN { printf "%.1f", n / d }'; }
seconds() {  # POV-Ray log, "Parse" or "Bounding"
  grep -a "$2 Time" "$1" | sed 's/.*(\(.*\) seconds)/\1/'
}
for entry in "$@"; do
  kind=${entry%%:*} count=${entry##*:}
  "$build"/bench/make_drawing "$kind" "$count" "$tmp/$kind.dxf"
  cat "$tmp/$kind.dxf" >/dev/null  # in the page cache
  for options in "" "+m"; do
    /usr/bin/time -v "$build"/trivex "$tmp/$kind.dxf" "$tmp/out.inc" $options >/dev/null 2>"$tmp/trivex.time"
    {
      echo '#version 3.7;'
      echo 'global_settings { assumed_gamma 1.0 }'
      tr -d '\r' < "$tmp/out.inc" | sed -n 's/^ *texture { \([A-Za-z_][A-Za-z0-9_]*\) }$/\1/p' | sort -u |
        awk '{ print "#declare " $0 " = texture { pigment { rgb 0.8 } }" }'
      echo 'camera { location <500, -500, 800> look_at <500, 500, 0> }'
      echo 'light_source { <500, -500, 1000> rgb 1 }'
      echo '#include "out.inc"'
    } > "$tmp/scene.pov"
    (cd "$tmp" && /usr/bin/time -v povray +Iscene.pov +Oscene.png +W32 +H24 -D +WT1 >povray.log 2>&1)
    printf "%-9s %8s %-3s output %7s MB | trivex %6s s, %6s MB | povray parse %7s s, bounding %6s s, %7s MB\n" \
      "$kind" "$count" "${options:--}" "$(mb "$(stat -c %s "$tmp/out.inc")" 1000000)" \
      "$(field "$tmp/trivex.time" 'Elapsed' | sed 's/^0://')" "$(mb "$(field "$tmp/trivex.time" 'Maximum resident')" 1024)" \
      "$(seconds "$tmp/povray.log" Parse)" "$(seconds "$tmp/povray.log" Bounding)" \
      "$(mb "$(field "$tmp/povray.log" 'Maximum resident')" 1024)"
  done
  rm -f "$tmp/$kind.dxf"
done
