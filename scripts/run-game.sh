#!/usr/bin/env bash
# Runs the game from its start-up scene: in a window where there is a display, else the bounded
# headless demo. With the autopilot given (make run does), the demo is the proof of level 001: the
# autopilot plays it and saves its script, which the game then plays on a fresh store with the
# proof's seed; without it, the hand-made swipes of demo/play.txt.
set -euo pipefail
bin="$1"; seconds="${2:-58}"; autopilot="${3:-}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
script="$root/demo/play.txt"
options=()
if [ -n "$autopilot" ]; then
  proof="$(mktemp -d)"
  trap 'rm -rf "$proof"' EXIT
  "$autopilot" --out "$proof" --routes "$root/tools/coursegen/routes" --skyroll "$bin" --level 0 >/dev/null
  cp -r "$proof/store.pristine" "$proof/demo-store"
  script="$proof/script.txt"
  options=(--seed 3 --data-dir "$proof/demo-store")
  echo "No display: playing the proof of level 001 headless for $seconds s (the audio lines are what a player would hear)."
else
  # A fresh store each time: the swipes fit the first courses only, and a demo leaves the player's
  # own progress alone.
  store="$(mktemp -d)"
  trap 'rm -rf "$store"' EXIT
  options=(--data-dir "$store")
  # The seed the demo names in its header: its draws at level 002's mini-map entry and at the race
  # are the maps its swipes finish (mini map 001 and race 001).
  seed="$(sed -n 's/^# seed \([0-9][0-9]*\)$/\1/p' "$script" | head -n 1)"
  if [ -n "$seed" ]; then options+=(--seed "$seed"); fi
  echo "No display: playing the headless demo for $seconds s (the audio lines are what a player would hear)."
fi
# Debug level for the null mixer's journal ("audio: ..."); other debug lines are left out.
"$bin" --headless --seconds "$seconds" --script "$script" "${options[@]}" --log-level debug 2>&1 |
    awk '!/^\[debug\] / || /^\[debug\] audio: / { print; fflush() }'
exit "${PIPESTATUS[0]}"
