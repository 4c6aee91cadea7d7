#!/usr/bin/env bash
# The preview in a real window: trivex +g on a two-mesh drawing under a
# virtual X server of its own. At each key wait the window must show the
# in-memory canvas (trivex_canvas draws it for the meshes read so far), a key
# sent to the window must end the wait, and the run must end with status 0
# and the same output as without +g. Exit 77 (skipped) without the X tools.
set -u
trivex=$1 canvas=$2 work=$3

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# A pyramid as a polyface (the base edges after -1 and -3 green; its faces
# give blue normals), then a 3 x 3 polygon mesh with a raised middle.
header=$'  0\nSECTION\n  2\nENTITIES\n'
pyramid=$'  0\nPOLYLINE\n  8\nROOF\n 66\n1\n 70\n64\n 71\n5\n 72\n4\n'
for v in "0 0 0" "4 0 0" "4 3 0" "0 3 0" "2 1.5 2"; do
  set -- $v
  pyramid+=$'  0\nVERTEX\n  8\nROOF\n 10\n'$1$'\n 20\n'$2$'\n 30\n'$3$'\n 70\n192\n'
done
for f in "-1 2 5" "2 3 5" "-3 4 5" "4 1 5"; do
  set -- $f
  pyramid+=$'  0\nVERTEX\n  8\nROOF\n 70\n128\n 71\n'$1$'\n 72\n'$2$'\n 73\n'$3$'\n'
done
pyramid+=$'  0\nSEQEND\n  8\nROOF\n'
grid=$'  0\nPOLYLINE\n  8\nFIELD\n 66\n1\n 70\n16\n 71\n3\n 72\n3\n'
for v in "0 0 0" "1 0 0" "2 0.2 0" "0 1 0" "1 1 1" "2 1 0" "0 2 0" "1.2 2 0" "2 2 0"; do
  set -- $v
  grid+=$'  0\nVERTEX\n  8\nFIELD\n 10\n'$1$'\n 20\n'$2$'\n 30\n'$3$'\n 70\n64\n'
done
grid+=$'  0\nSEQEND\n  8\nFIELD\n'
footer=$'  0\nENDSEC\n  0\nEOF\n'
printf '%s' "$header$pyramid$footer" > FIRST.DXF
printf '%s' "$header$pyramid$grid$footer" > MESHES.DXF

xvfb="" run=""
cleanup() {
  [ -n "$run" ] && kill "$run" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; [ -f run.err ] && sed 's/^/  trivex: /' run.err; exit 1; }

# 1600 x 1200: room for the picture at twice its size.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>display.txt 2>xvfb.log &
xvfb=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.05; done
[ -s display.txt ] || fail "Xvfb did not start: $(cat xvfb.log)"
export DISPLAY=":$(head -1 display.txt)"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "the X server does not answer"

# The libraries SDL loads for the window (X11, D-Bus) keep allocations to
# the end that are theirs: no leak report for this run in sanitizer builds.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$trivex" MESHES SHOWN +g </dev/null >run.out 2>run.err &
run=$!

wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^TRIVEX - MESHES.DXF$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.05
done
[ -n "$wid" ] || fail "no window titled 'TRIVEX - MESHES.DXF'"

# Grabs the window until it shows the canvas of the drawing ($1), 5 s at most.
shows() {
  local result=""
  for _ in $(seq 50); do
    if import -window "$wid" -depth 8 ppm:grab.ppm 2>/dev/null; then
      result=$("$canvas" "$1" grab.ppm) && { echo "  $1: $result"; return 0; }
    fi
    sleep 0.1
  done
  echo "  $1: $result"
  return 1
}
key() { xdotool windowfocus --sync "$wid" key space || fail "xdotool could not send a key"; }

shows FIRST.DXF || fail "the window does not show the first mesh"
grep -q "zoom 2," <<<"$("$canvas" FIRST.DXF grab.ppm)" || fail "not shown at twice its size on 1600 x 1200"
grep -Eq "white [1-9][0-9]*, green [1-9][0-9]*, blue [1-9]" <<<"$("$canvas" FIRST.DXF grab.ppm)" ||
  fail "the first mesh lacks white edges, green edges or blue normals"
sleep 0.3
kill -0 "$run" 2>/dev/null || fail "the run did not wait for a key"
key
shows MESHES.DXF || fail "the window does not show the second mesh over the first"
key
for _ in $(seq 100); do kill -0 "$run" 2>/dev/null || break; sleep 0.05; done
kill -0 "$run" 2>/dev/null && fail "the run did not end after the last key"
wait "$run"
status=$?
run=""
[ "$status" -eq 0 ] || fail "the run ended with status $status"
xdotool search --name '^TRIVEX - ' >/dev/null 2>&1 && fail "the window is still open"

"$trivex" MESHES PLAIN </dev/null >plain.out 2>plain.err
cmp -s SHOWN.INC PLAIN.INC || fail "the output differs from the one without +g"
cmp -s run.out plain.out || fail "standard output differs from the one without +g"
# Standard error as without +g: the summary line alone.
sed 's/SHOWN/PLAIN/g' run.err | cmp -s - plain.err || fail "standard error differs from the one without +g"
[ "$(wc -l <run.err)" -eq 1 ] || fail "messages on standard error"
exit 0
