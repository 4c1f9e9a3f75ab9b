#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while, one after the other, each in a
# single process. New inputs go to <build>/work/<target>/corpus (the committed corpus in
# fuzz/corpus/ is only read); a crashing input is saved as <build>/work/<target>/crash-*.
# Usage: scripts/run-fuzz.sh <build dir> <seconds per target> [target ...]
set -uo pipefail

build=${1:?build dir}
seconds=${2:?seconds per target}
shift 2
only=("$@")

status=0
while read -r name dirs; do
  [ -n "$name" ] || continue
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " ${name} " ]]; then continue; fi
  work="$build/work/$name"
  mkdir -p "$work/corpus"
  log="$work/fuzz.log"
  # shellcheck disable=SC2086 # $dirs is a list of folders
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=32768 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" $dirs >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  if [ $rc -eq 0 ]; then
    echo "fuzz_$name: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    status=1
    echo "fuzz_$name: FOUND a failure after ${runs:-?} runs (exit $rc): $(ls "$work"/crash-* "$work"/timeout-* "$work"/oom-* 2>/dev/null | tr '\n' ' ')"
    grep -m1 -E 'ERROR:|fuzz check failed|terminate called|runtime error' "$log"
  fi
done <"$build/fuzz/targets.txt"
exit $status
