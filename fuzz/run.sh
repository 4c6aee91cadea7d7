#!/usr/bin/env bash
# Fuzzing across every target: builds them with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz and fuzzes each
# from the small seeds in fuzz/seeds/TARGET with the DXF dictionary, plus a
# copy of a few seeds under every option set, for MINUTES in all (a decimal
# is fine: CI runs 0.5) on WORKERS processes (default 3), the targets sharing
# them. Findings, logs and the figures: build-fuzz/run. Exit 1 on a finding.
# Usage: fuzz/run.sh MINUTES [WORKERS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
minutes=${1:?usage: fuzz/run.sh MINUTES [WORKERS]}
workers=${2:-3}
targets=(fuzz_convert fuzz_chunks fuzz_command)
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTRIVEX_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$workers" --target "${targets[@]}"

run=$root/build-fuzz/run
rm -rf "$run"
mkdir -p "$run"
# The targets' scratch folders: in memory where there is room for them
# (fuzz_command makes a folder of files per input), gone at the end.
scratch=$(mktemp -d /dev/shm/trivex-fuzz.XXXXXX 2>/dev/null || mktemp -d "$run/tmp.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch
cat fuzz/dxf.dict fuzz/command.dict >"$run/command.dict"

# Every option set from the start: the option byte of a drawing's seeds
# (the first byte, XOR a blank) or the signs of the command line's words.
seed_options() {
  local target=$1 corpus=$2 n=0 f pick
  case $target in
  fuzz_command)
    for ((pick = 0; pick < 128; ++pick)); do
      args=""
      for ((bit = 0; bit < 7; ++bit)); do
        letter=${OPTION_LETTERS:bit:1}
        if ((pick >> bit & 1)); then args+="+$letter"$'\n'; else args+="-$letter"$'\n'; fi
      done
      { printf '\0a\nout\n%s\n' "$args"; cat tests/cases/CIRCLES.DXF; } >"$corpus/options-$pick"
    done ;;
  *)
    # The smallest text and binary seeds, each under every option byte.
    for f in $(ls -S -r fuzz/seeds/"${target#fuzz_}"/* | head -6); do
      for ((pick = 0; pick < 128; ++pick)); do
        { printf "\\x$(printf %02x $((pick ^ 32)))"; tail -c +2 "$f"; } >"$corpus/options-$pick-$((n))"
      done
      n=$((n + 1))
    done ;;
  esac
}
OPTION_LETTERS=sclrfmw

# The targets share the workers: with fewer workers than targets, a worker
# takes its targets in turn, each for its share of the time.
count=${#targets[@]}
lanes=$((workers < count ? workers : count))
fuzz_one() {
  local target=$1 jobs=$2 seconds=$3 dict=$root/fuzz/dxf.dict
  [ "$target" = fuzz_command ] && dict=$run/command.dict
  mkdir -p "$run/$target/corpus"
  cp fuzz/seeds/"${target#fuzz_}"/* "$run/$target/corpus"/
  seed_options "$target" "$run/$target/corpus"
  (cd "$run/$target" && "$root/build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -dict="$dict" -print_final_stats=1 -jobs="$jobs" -workers="$jobs" -artifact_prefix="$run/$target/" \
    corpus >/dev/null 2>&1 || true)
}
for ((lane = 0; lane < lanes; ++lane)); do
  (
    mine=()
    for ((t = lane; t < count; t += lanes)); do mine+=("${targets[t]}"); done
    jobs=$((workers / lanes + (lane < workers % lanes ? 1 : 0)))
    seconds=$(awk -v m="$minutes" -v n="${#mine[@]}" 'BEGIN { s = int(m * 60 / n); print s < 1 ? 1 : s }')
    for target in "${mine[@]}"; do fuzz_one "$target" "$jobs" "$seconds"; done
  ) &
done
wait

# The figures of each target, from its workers' logs: coverage at the start
# and the end, executions, the corpus and the peak memory.
found=0
for target in "${targets[@]}"; do
  dir=$run/$target
  awk -v t="$target" -v corpus="$(ls "$dir/corpus" | wc -l)" '
    /INITED/ && !start { start = $0 }
    /cov: / { last = $0 }
    /stat::number_of_executed_units/ { execs += $2 }
    /stat::peak_rss_mb/ { if ($2 > rss) rss = $2 }
    END { printf "%s: %d executions, peak RSS %d MB, corpus %d inputs\n  start: %s\n  end:   %s\n", t, execs, rss, corpus, start, last
          if (!execs) exit 1 }
  ' "$dir"/fuzz-*.log | tee -a "$run/summary.txt"
  for f in "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*; do
    [ -e "$f" ] || continue
    echo "finding: $f" | tee -a "$run/summary.txt"
    found=1
  done
done
[ "$found" = 0 ] || exit 1
echo "fuzzing: $minutes minutes on $workers workers without a finding"
