#!/usr/bin/env bash
# Renders a ready scene (option r) small, from the folder TRIVEX wrote it in,
# as its head comment says, and fails on any parse error. With "picture" it
# must render without a warning, and it also looks at the image against the
# same scene rendered without the drawing (its #include left out): the
# corners must be the same in both (the whole drawing in frame), and at
# least a tenth of it must differ, in at least three colours (faces lit
# differently), so that a blank picture or one of the background alone
# fails. Exits 77 (skipped) without a scene.
# Usage: povray_scene.sh POVRAY FOLDER SCENE.pov [picture]
set -u
export LC_ALL=C
povray=$1 folder=$2 scene=$3 check=${4:-}
skip=77
. "$(cd "$(dirname "$0")" && pwd)/povray_check.sh"

cd "$folder" || exit 1
[ -f "$scene" ] || { echo "no $folder/$scene to render"; exit $skip; }
width=80 height=60
rm -f render.ppm
timeout 120 "$povray" +I"$scene" +Orender.ppm +FP +W$width +H$height -D +WT1 -GR -GD >povray.log 2>&1
status=$?
povray_verdict povray.log $status "$scene" || exit 1
echo "rendered $scene:$(grep "Finite Objects" povray.log | tr -s " " | sed "s/^Finite Objects:/ finite objects/")"
[ "$check" = picture ] || exit 0
if grep -q 'Warning:' povray.log; then echo "POV-Ray warned:"; grep -A2 'Warning:' povray.log; exit 1; fi
grep -v '^#include ' "$scene" >empty.pov
rm -f empty.ppm
timeout 120 "$povray" +Iempty.pov +Oempty.ppm +FP +W$width +H$height -D +WT1 -GR -GD >empty.log 2>&1
status=$?
povray_verdict empty.log $status empty.pov || exit 1

# A binary PPM: "P6", width, height, 255 (with comment lines between them),
# then the pixels as RGB bytes.
# Both pictures' bytes, the background's first, on one stream.
{ od -An -v -tu1 empty.ppm; echo "--"; od -An -v -tu1 render.ppm; } | tr -s ' ' '\n' | awk -v w=$width -v h=$height '
  NF == 0 { next }
  $1 == "--" { picture = 1; next }
  { if (picture) byte[n++] = $1; else back[m++] = $1 }
  END {
    # The header: four fields, each ended by one white space byte.
    p = 0
    for (f = 0; f < 4; f++) {
      while (byte[p] == 35) { while (byte[p] != 10) p++; p++ }  # a "#" comment to its line end
      while (byte[p] != 10 && byte[p] != 32 && byte[p] != 9 && byte[p] != 13) p++
      p++
    }
    if (n - p != 3 * w * h || m != n) { print "not two " w "x" h " PPMs: " n - p " bytes of pixels"; exit 1 }
    split("0 " (w - 1) " " (w * (h - 1)) " " (w * h - 1), corner, " ")
    for (i = 0; i < w * h; i++) {
      q = p + 3 * i
      d = 0
      for (k = 0; k < 3; k++) { e = byte[q + k] - back[q + k]; if (e < 0) e = -e; if (e > d) d = e }
      if (d > 24) { other++; colours[byte[q] "," byte[q + 1] "," byte[q + 2]] = 1; drawn[i] = 1 }
    }
    for (c = 1; c <= 4; c++) if (drawn[corner[c]]) { print "a corner shows the drawing"; exit 1 }
    kinds = 0
    for (k in colours) kinds++
    printf "picture: %d of %d pixels show the drawing, in %d colours\n", other, w * h, kinds
    if (other * 10 < w * h) { print "too little of the drawing shows"; exit 1 }
    if (kinds < 3) { print "the drawing shows in fewer than three colours"; exit 1 }
  }'
