#!/usr/bin/env bash
# Shows that two builds write the same bytes: every drawing of the corpus,
# every end-to-end case and the generated drawings of each kind, converted
# by both with each option set that changes the text, must give the same
# include file, standard output, standard error and exit status.
#   bench/same_output.sh OLD_TRIVEX NEW_TRIVEX [MAKE_DRAWING]
# MAKE_DRAWING is bench/make_drawing of either build; without it the
# generated drawings are left out. Prints one line per difference and a
# closing count; exits 1 when anything differs.
set -euo pipefail
old=$(realpath "$1") new=$(realpath "$2") make=${3:+$(realpath "$3")}
here=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

drawings=()
for d in "$here"/../shared/corpus/*.[dD][xX][fF] "$here"/../shared/corpus/generated/*.[dD][xX][fF] \
         "$here"/tests/cases/*.DXF "$here"/samples/*.DXF; do
  [ -f "$d" ] && drawings+=("$d")
done
if [ -n "$make" ]; then
  # Small enough to run quickly, large enough to pass many buffer ends.
  "$make" 3dface 20000 "$tmp/gen_3dface.dxf"
  "$make" polyface 300 "$tmp/gen_polyface.dxf"
  "$make" polymesh 300 "$tmp/gen_polymesh.dxf"
  drawings+=("$tmp/gen_3dface.dxf" "$tmp/gen_polyface.dxf" "$tmp/gen_polymesh.dxf")
fi

# -s flat triangles, -l names as they stand, -c no cameras, all three, and
# the mesh2 form, smooth and flat.
optionsets=("" "-s" "-l" "-c" "-s -l -c" "+m" "+m -s")
same=0 differ=0
run() {  # binary drawing options... -> $tmp/$tag.{inc,out,err,status}
  local bin=$1 drawing=$2 tag=$3; shift 3
  set +e
  (cd "$tmp" && "$bin" "$drawing" "$tmp/$tag.inc" "$@" >"$tmp/$tag.out" 2>"$tmp/$tag.err" </dev/null)
  echo $? >"$tmp/$tag.status"
  set -e
  touch "$tmp/$tag.inc"
}
for d in "${drawings[@]}"; do
  for opts in "${optionsets[@]}"; do
    # shellcheck disable=SC2086
    run "$old" "$d" old $opts
    # shellcheck disable=SC2086
    run "$new" "$d" new $opts
    # The output file's name is in the messages, as given or in capitals;
    # both used their own.
    sed -i "s#$tmp/old.inc#OUTPUT#gI" "$tmp/old.out" "$tmp/old.err"
    sed -i "s#$tmp/new.inc#OUTPUT#gI" "$tmp/new.out" "$tmp/new.err"
    ok=1
    for part in inc out err status; do
      if ! cmp -s "$tmp/old.$part" "$tmp/new.$part"; then
        echo "DIFFERS: $(basename "$d") [$opts] $part"
        ok=0
      fi
    done
    if [ $ok = 1 ]; then same=$((same + 1)); else differ=$((differ + 1)); fi
    rm -f "$tmp"/old.* "$tmp"/new.*
  done
done
echo "same output: $same runs identical, $differ differ (${#drawings[@]} drawings x ${#optionsets[@]} option sets)"
[ $differ = 0 ]
