#!/usr/bin/env bash
# Runs a command on Mesa's software GL, in the current display or, without one, in a virtual
# display of its own (Xvfb).
set -euo pipefail
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
