#!/usr/bin/env bash
# Runs the game: the bounded headless demo on the game scene until the windowed frontend is
# built and the start-up scene hands over to the game scene by itself.
set -euo pipefail
bin="$1"; seconds="${2:-20}"
exec "$bin" --headless --scene 1 --seconds "$seconds" --script demo/play.txt
