#!/usr/bin/env bash
# Converts generated drawings with the benchmark build and prints MB/s and
# peak memory for each: bench/measure.sh [build-bench]
set -euo pipefail
build=${1:-build-bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {  # kind count options...
  local kind=$1 count=$2; shift 2
  "$build"/bench/make_drawing "$kind" "$count" "$tmp/$kind.dxf"
  local bytes; bytes=$(stat -c %s "$tmp/$kind.dxf")
  cat "$tmp/$kind.dxf" >/dev/null  # in the page cache, as a second run would find it
  /usr/bin/time -v "$build"/trivex "$tmp/$kind.dxf" "$tmp/$kind.inc" "$@" >/dev/null 2>"$tmp/time"
  local secs rss
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,t,":"); s=0; for(i=1;i<=n;i++) s=s*60+t[i]; print s}' "$tmp/time")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$tmp/time")
  awk -v k="$kind $*" -v b="$bytes" -v s="$secs" -v r="$rss" -v o="$(stat -c %s "$tmp/$kind.inc")" \
    'BEGIN { printf "%-18s %7.1f MB in %6.2f s = %6.1f MB/s, output %7.1f MB, peak memory %6.1f MB\n", k, b/1e6, s, b/1e6/s, o/1e6, r/1024 }'
  rm -f "$tmp/$kind.dxf" "$tmp/$kind.inc"
}
run 3dface 500000
run polyface 4000
run polyface 4000 -s
run polymesh 6000
