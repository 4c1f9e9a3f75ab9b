#!/usr/bin/env bash
# Runs the game: the bounded headless demo until the windowed frontend is built.
set -euo pipefail
bin="$1"; seconds="${2:-20}"
exec "$bin" --headless --seconds "$seconds" --script demo/play.txt
