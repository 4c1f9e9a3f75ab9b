#!/usr/bin/env bash
# Runs the game: in a window where there is a display, else the bounded headless demo.
set -euo pipefail
bin="$1"; seconds="${2:-20}"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin"
fi
echo "No display: playing the headless demo for $seconds s."
exec "$bin" --headless --seconds "$seconds" --script demo/play.txt
