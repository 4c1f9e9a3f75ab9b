#!/usr/bin/env bash
# Plays each obstacle test course (tests/e2e/courses/NAME.json with its input script NAME.txt)
# headless as the first level of the normal chain, on a copy of the packaged content, and prints
# each mover's stage changes, what the course's objects sound (the audio journal's lines of every
# source but the sound manager's and the cue player's) and how the run ended.
# Launchers print when their delay ends and each shot.
# See-saws print when their motor takes over and lets go, vanishing platforms when touched, gone and
# whole again, trampolines each launch.
set -euo pipefail
bin="$1"; seconds="${2:-12}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for course in "$root"/tests/e2e/courses/*.json; do
  name="$(basename "$course" .json)"
  script="${course%.json}.txt"
  [ -f "$script" ] || { echo "$name: no input script $script" >&2; status=1; continue; }
  rm -rf "$work/content" "$work/data"
  cp -r "$root/content" "$work/content"
  cp "$course" "$work/content/Level/NormalLevel/001_v01.json"
  echo "== $name ($seconds s, the script $(basename "$script"))"
  "$bin" --headless --scene 1 --seed 3 --seconds "$seconds" --script "$script" --content "$work/content" \
      --data-dir "$work/data" --log-level debug 2>&1 |
      awk '/^\[debug\] mover: / || /UIControl\.(BtnPlay|CallEndGame)\(\)/ || /the ball fell/ ||
           /^\[debug\] launcher: / ||
           /^\[debug\] platform: / ||
           /^\[info\] The ball ended/ || /^\[(error|warning)\]/ ||
           /^\[debug\] audio: / && !/ .Audio \(indestructible\). | .AudioControl\// { print; fflush() }' || status=1
done
exit "$status"
