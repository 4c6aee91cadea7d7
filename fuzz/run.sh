#!/usr/bin/env bash
# A long fuzz run: builds the harness with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz, and fuzzes the conversion
# for MINUTES from the small seeds kept in fuzz/seeds with the dictionary of
# DXF words and codes. Each input's first byte picks one of the option sets
# (fuzz_convert.cpp), so every set is reached as the fuzzer mutates it.
# Findings go to build-fuzz/findings; the figures (executions, coverage)
# stand in the workers' logs there. Usage: fuzz/run.sh MINUTES [WORKERS]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: fuzz/run.sh MINUTES [WORKERS]}
workers=${2:-2}
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTRIVEX_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$workers" --target fuzz_convert
corpus=build-fuzz/corpus findings=build-fuzz/findings
mkdir -p "$corpus" "$findings"
cp fuzz/seeds/* "$corpus"/
cd "$findings"
../fuzz/fuzz_convert -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -dict=../../fuzz/dxf.dict -print_final_stats=1 -jobs="$workers" -workers="$workers" \
  -artifact_prefix="$PWD/" ../corpus
grep -h "DONE\|stat::number_of_executed_units" fuzz-*.log || true
ls crash-* leak-* timeout-* oom-* 2>/dev/null && exit 1
echo "fuzzing: $minutes minutes without a finding"
