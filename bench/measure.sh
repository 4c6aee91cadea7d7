#!/usr/bin/env bash
# Converts generated drawings with the benchmark build and prints MB/s and
# peak memory for each: bench/measure.sh [build-bench]
set -euo pipefail
build=${1:-build-bench}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {  # kind count form options...
  local kind=$1 count=$2 form=$3; shift 3
  "$build"/bench/make_drawing "$kind" "$count" "$tmp/$kind.dxf" "$form"
  local bytes; bytes=$(stat -c %s "$tmp/$kind.dxf")
  cat "$tmp/$kind.dxf" >/dev/null  # in the page cache, as a second run would find it
  /usr/bin/time -v "$build"/trivex "$tmp/$kind.dxf" "$tmp/$kind.inc" "$@" >/dev/null 2>"$tmp/time"
  local secs rss
  secs=$(awk -F': ' '/Elapsed \(wall clock\)/ {n=split($2,t,":"); s=0; for(i=1;i<=n;i++) s=s*60+t[i]; print s}' "$tmp/time")
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$tmp/time")
  awk -v k="$kind $form $*" -v b="$bytes" -v s="$secs" -v r="$rss" -v o="$(stat -c %s "$tmp/$kind.inc")" \
    'BEGIN { printf "%-27s %7.1f MB in %6.2f s = %6.1f MB/s, output %7.1f MB, peak memory %6.1f MB\n", k, b/1e6, s, b/1e6/s, o/1e6, r/1024 }'
  rm -f "$tmp/$kind.dxf" "$tmp/$kind.inc"
}
# Each drawing as text and in both binary forms: the same groups.
for form in text binary binary12; do
  run 3dface 500000 $form
  run polyface 4000 $form
done
run polyface 4000 text -s
run polymesh 6000 text
