#!/usr/bin/env bash
# The course benchmark, engine against raw Bullet, for every variant: each program runs ROUNDS times
# pinned to one core (taskset, when present), interleaved so both see the same machine, and the best
# us_per_step of each is kept. Prints one line per variant with the ratio engine / raw.
#   scripts/course-bench.sh BUILD_DIR [STEPS] [ROUNDS] [CORE]
set -euo pipefail
dir="$1"; steps="${2:-10000}"; rounds="${3:-5}"; core="${4:-1}"
engine="$dir/bench/course_bench/course_bench"
raw="$dir/bench/course_bench_raw/course_bench_raw"
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$core"); fi

per_step() { "${pin[@]}" "$@" | sed -n 's/.*us_per_step=\([0-9.]*\).*/\1/p'; }
best() { printf '%s\n' "$@" | sort -g | head -n1; }

for variant in flat nested toggle; do
    e=(); r=()
    for _ in $(seq "$rounds"); do
        e+=("$(per_step "$engine" --steps="$steps" --variant "$variant")")
        r+=("$(per_step "$raw" --steps="$steps" --variant "$variant")")
    done
    be="$(best "${e[@]}")"; br="$(best "${r[@]}")"
    awk -v v="$variant" -v e="$be" -v r="$br" \
        'BEGIN { printf "%-6s engine_us_per_step=%s raw_us_per_step=%s ratio=%.3f\n", v, e, r, e / r }'
done
