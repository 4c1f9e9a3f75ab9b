#!/usr/bin/env bash
# The whole-frame benchmark on the busiest shipped course: the course generator's report names it,
# the build's autopilot proves it (the proof's script and data folder, as its CTest makes them), and
# frame_bench plays that script on a fresh copy of the folder, pinned to one core (taskset, when
# present). The benchmark's run must end in the proof's replay's state, byte for byte, or the line
# is not printed: the figures are those of the course played to its finish.
#   scripts/frame-bench.sh BUILD_DIR [CORE]
set -euo pipefail
dir="$1"; core="${2:-1}"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$dir/bench/frame_bench/proof"
pin=()
if command -v taskset >/dev/null; then pin=(taskset -c "$core"); fi

course="$(python3 "$root/tools/coursegen/coursegen.py" --report | sed -n 's/^busiest: \([^ ]*\) .*/\1/p')"
piece() { sed -n 's/.*_\([0-9][0-9][0-9]\)_v01$/\1/p' <<<"$1"; }
# The autopilot's level options for the course: a designed level from its own level index, a bonus
# map k from index 4k - 1, a composed level (START+MIDDLE+END) at index 85 with its pieces (numbers
# from 0) and the next ones round as the levels before and after it.
case "$course" in
    Level/NormalLevel/*) args=(--level $((10#$(piece "$course") - 1))) ;;
    Level/LevelRnd/bonus/*) args=(--level $((4 * 10#$(piece "$course") - 1))) ;;
    *+*+*)
        IFS=+ read -r s m e <<<"$course"
        s=$((10#$(piece "$s") - 1)); m=$((10#$(piece "$m") - 1)); e=$((10#$(piece "$e") - 1))
        args=(--level 85 --rnd "$s,$m,$e" --prev "$(((s + 34) % 35)),$(((m + 17) % 18)),$(((e + 35) % 36))"
              --next "$(((s + 1) % 35)),$(((m + 1) % 18)),$(((e + 1) % 36))") ;;
    *) echo "frame-bench: no proof road for the busiest course '$course'" >&2; exit 1 ;;
esac

"$dir/tools/autopilot/autopilot" --out "$out" --routes "$root/tools/coursegen/routes" \
    --skyroll "$dir/skyroll/skyroll" "${args[@]}" >/dev/null
proof() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$out/proof.json" "$1"; }
frames="$(proof frames)"; seed="$(proof seed)"
# The same folder the proof's replay ran on, so that the two dumps may be compared byte for byte.
rm -rf "$out/store"
cp -r "$out/store.pristine" "$out/store"
line="$("${pin[@]}" "$dir/bench/frame_bench/frame_bench" --course "$course" --script "$out/script.txt" \
    --frames "$frames" --seed "$seed" --data-dir "$out/store" --dump "$out/bench.json")"
if ! cmp -s "$out/bench.json" "$out/replay.json"; then
    echo "frame-bench: the benchmark's run does not end as the proof's replay ($out/bench.json)" >&2
    exit 1
fi
echo "$line"
