#!/usr/bin/env bash
# Runs the game: in a window where there is a display, else the bounded headless demo. Both start
# on the game scene until the start-up scene hands over to it by itself.
set -euo pipefail
bin="$1"; seconds="${2:-20}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" --scene 1
fi
echo "No display: playing the headless demo for $seconds s (the audio lines are what a player would hear)."
# Debug level for the null mixer's journal ("audio: ..."); other debug lines are left out.
"$bin" --headless --scene 1 --seconds "$seconds" --script demo/play.txt --log-level debug 2>&1 |
    awk '!/^\[debug\] / || /^\[debug\] audio: / { print; fflush() }'
exit "${PIPESTATUS[0]}"
