#!/usr/bin/env bash
# Where a whole conversion's time goes, by part, for each kind of generated
# drawing: self time of the functions (perf's cpu-clock samples, on one
# core) put together as reading groups, Assign, normals, number format, the
# texts kept of recent and mesh vectors, assembling statements, the kernel
# and the rest.
#   bench/profile_split.sh [build-bench] [CORE]
set -euo pipefail
build=${1:-build-bench}
core=${2:-$(($(nproc) - 1))}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

split() {  # name, drawing kind, count, options...
  local name=$1 what=$2 count=$3; shift 3
  [ -f "$tmp/$what.dxf" ] || "$build/bench/make_drawing" "$what" "$count" "$tmp/$what.dxf"
  cat "$tmp/$what.dxf" >/dev/null
  rm -f "$tmp/o.inc"
  perf record -q -e cpu-clock -F 4000 -o "$tmp/perf.data" taskset -c "$core" \
    "$build/trivex" "$tmp/$what.dxf" "$tmp/o.inc" "$@" >/dev/null 2>&1
  rm -f "$tmp/o.inc"
  perf report -i "$tmp/perf.data" --no-children --stdio --sort dso,sym 2>/dev/null |
    awk -v name="$name" '
      /^ +[0-9.]+%/ {
        share = $1 + 0
        line = $0
        part = "other"
        if (line ~ /\[k\]/) part = "kernel"
        else if (line ~ /Assign/) part = "Assign"
        else if (line ~ /AddFaceNormals|AddCellNormals|Extended(Magnitude|Difference)|AddFaceRecordNormals/) part = "normals"
        else if (line ~ /Format(Coordinate|Vector|Number|FloatSteps|Extended)|WriteNumber|WriteVector/) part = "number format"
        else if (line ~ /StartMeshTexts|SpellApart/) part = "kept texts"
        else if (line ~ /operator>>|ReadGroup|ReadValue|RefillInput|FillInput|Read[A-Z3]|ReadEntities|Sections/) part = "reading groups"
        else if (line ~ /Put|Write|memcpy|memmove|strlen|ForEach/) part = "assembling"
        total[part] += share
      }
      END {
        n = split("reading groups,Assign,normals,number format,kept texts,assembling,kernel,other", order, ",")
        printf "%-12s", name
        for (i = 1; i <= n; ++i) printf " %6.1f%%", total[order[i]]
        printf "\n"
      }'
}

printf "%-12s %7s %7s %7s %7s %7s %7s %7s %7s\n" kind reading Assign normals number kept assemb kernel other
split 3dface 3dface 500000
split polyface polyface 4000
split polyface-s polyface 4000 -s
split polymesh polymesh 6000
split polymesh-s polymesh 6000 -s
echo "self time by cpu-clock samples on core $core: reading = the group reader and the entity readers, number = the number format, kept = the texts kept of recent and mesh vectors, assemb = the statements put together and copied"
