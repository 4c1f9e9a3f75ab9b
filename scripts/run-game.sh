#!/usr/bin/env bash
# Runs the game from its start-up scene: in a window where there is a display, else the bounded
# headless demo (start-up, the hand-over to the game scene, Play and the swipes up the first course).
set -euo pipefail
bin="$1"; seconds="${2:-58}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "No display: playing the headless demo for $seconds s (the audio lines are what a player would hear)."
# Debug level for the null mixer's journal ("audio: ..."); other debug lines are left out.
"$bin" --headless --seconds "$seconds" --script demo/play.txt --log-level debug 2>&1 |
    awk '!/^\[debug\] / || /^\[debug\] audio: / { print; fflush() }'
exit "${PIPESTATUS[0]}"
