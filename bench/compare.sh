#!/usr/bin/env bash
# Times an earlier commit against the working tree on one core:
#   bench/compare.sh COMMIT [ROUNDS] [CORE]
# Builds both in Release side by side in a temporary folder (the commit from
# git archive, the working tree as it stands), generates the drawings of
# bench/measure.sh, and converts each with the two builds alternately
# (old, new, new, old, ...) on the same input, pinned to the same core,
# ROUNDS times each (default 7), timed by the processor time each run took. Each run writes a new output file: the old
# one is removed before the clock starts, so that no run pays for
# truncating the last run's file. Prints the median times, new / old, the
# floor program's median time (same group reader, same bytes written,
# nothing else) as a ratio to the new build's, and peak memory; then the
# same ratios of the shortest runs, which are the steadier ones on a machine
# that has fast and slow spells.
set -euo pipefail
commit=${1:?usage: bench/compare.sh COMMIT [ROUNDS] [CORE]}
rounds=${2:-7}
core=${3:-$(($(nproc) - 1))}
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "old: $(git -C "$here" rev-parse --short "$commit") ($commit); new: the working tree of $here"
mkdir -p "$tmp/old"
git -C "$here" archive "$commit" | tar -x -C "$tmp/old"
cmake -S "$tmp/old" -B "$tmp/old-build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$tmp/old-build" -j"$(nproc)" --target trivex >/dev/null
cmake -S "$here" -B "$tmp/new-build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTRIVEX_BENCH=ON >/dev/null
cmake --build "$tmp/new-build" -j"$(nproc)" --target trivex make_drawing floor >/dev/null
old=$tmp/old-build/trivex new=$tmp/new-build/trivex floor=$tmp/new-build/bench/floor

# The time of one run in seconds, the output removed first: the processor
# time the run took (perf stat's task-clock), which waiting for the core
# behind other work on a busy machine does not inflate; the wall time where
# perf cannot count (TIMING=wall asks for it anyway).
clock=task-clock
if [ "${TIMING:-cpu}" = wall ] || ! perf stat -x, -e task-clock true >/dev/null 2>&1; then clock=wall; fi
timed() {  # output, command...
  local out=$1; shift
  rm -f "$out"
  if [ $clock = task-clock ]; then
    perf stat -x, -e task-clock -o "$tmp/stat" taskset -c "$core" "$@" >/dev/null 2>&1
    awk -F, '/task-clock/ {printf "%.6f\n", $1 / 1000}' "$tmp/stat"
  else
    local t0=$EPOCHREALTIME
    taskset -c "$core" "$@" >/dev/null 2>&1
    local t1=$EPOCHREALTIME
    echo "$t0 $t1" | awk '{printf "%.6f\n", $2 - $1}'
  fi
}
peak() {  # command...
  /usr/bin/time -f %M taskset -c "$core" "$@" 2>&1 >/dev/null | tail -1
}
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
least() { sort -g | head -1; }

printf "%-12s %9s %9s %9s %11s %11s %9s %9s | %9s %9s %9s %9s\n" kind "old s" "new s" new/old "floor s" floor/new "old KB" "new KB" \
  "least: old" new new/old floor/new
kind() {  # name, drawing kind, count, options...
  local name=$1 what=$2 count=$3; shift 3
  local dxf=$tmp/$what.dxf
  [ -f "$dxf" ] || "$tmp/new-build/bench/make_drawing" "$what" "$count" "$dxf"
  cat "$dxf" >/dev/null
  : >"$tmp/t.old"; : >"$tmp/t.new"; : >"$tmp/t.floor"
  "$new" "$dxf" "$tmp/size.inc" "$@" >/dev/null 2>&1
  local bytes; bytes=$(stat -c %s "$tmp/size.inc"); rm -f "$tmp/size.inc"
  for ((r = 0; r < rounds; ++r)); do
    if ((r % 2 == 0)); then
      timed "$tmp/o.inc" "$old" "$dxf" "$tmp/o.inc" "$@" >>"$tmp/t.old"
      timed "$tmp/o.inc" "$new" "$dxf" "$tmp/o.inc" "$@" >>"$tmp/t.new"
    else
      timed "$tmp/o.inc" "$new" "$dxf" "$tmp/o.inc" "$@" >>"$tmp/t.new"
      timed "$tmp/o.inc" "$old" "$dxf" "$tmp/o.inc" "$@" >>"$tmp/t.old"
    fi
    timed "$tmp/o.inc" "$floor" "$dxf" "$tmp/o.inc" "$bytes" >>"$tmp/t.floor"
  done
  rm -f "$tmp/o.inc"
  local to tn tf ko kn
  to=$(median <"$tmp/t.old"); tn=$(median <"$tmp/t.new"); tf=$(median <"$tmp/t.floor")
  local lo ln lf
  lo=$(least <"$tmp/t.old"); ln=$(least <"$tmp/t.new"); lf=$(least <"$tmp/t.floor")
  ko=$(peak "$old" "$dxf" "$tmp/o.inc" "$@"); rm -f "$tmp/o.inc"
  kn=$(peak "$new" "$dxf" "$tmp/o.inc" "$@"); rm -f "$tmp/o.inc"
  awk -v n="$name" -v o="$to" -v w="$tn" -v f="$tf" -v ko="$ko" -v kn="$kn" -v lo="$lo" -v ln="$ln" -v lf="$lf" \
    'BEGIN {printf "%-12s %9.3f %9.3f %9.3f %11.3f %11.3f %9d %9d | %9.3f %9.3f %9.3f %9.3f\n", n, o, w, w / o, f, f / w, ko, kn, lo, ln, ln / lo, lf / ln}'
}
kind 3dface 3dface 500000
kind 3dface-m 3dface 500000 +m
kind polyface polyface 4000
kind polyface-s polyface 4000 -s
kind polymesh polymesh 6000
kind polymesh-s polymesh 6000 -s
echo "times: $clock, medians (and least) of $rounds; load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores; pinned to core $core"
