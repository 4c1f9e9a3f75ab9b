#!/usr/bin/env bash
# Regenerates the packaged run recording of the first level from its input script:
#   scripts/make-recording.sh build/dev/skyroll/skyroll
# The game plays tools/recordings/level1.txt headless with the developer tools on, and the file
# the recorder saves becomes content/Recordings/GameRecording_1.xml.
set -euo pipefail
bin="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
echo '{"developerTools": true}' > "$data/settings.json"
"$bin" --headless --scene 1 --seed 3 --seconds 14 --content "$root/content" \
    --script "$root/tools/recordings/level1.txt" --data-dir "$data" > "$data/run.log" 2>&1
if [ ! -f "$data/GameRecording_.xml" ]; then
    cat "$data/run.log" >&2
    echo "make-recording: the run saved no recording" >&2
    exit 1
fi
mkdir -p "$root/content/Recordings"
cp "$data/GameRecording_.xml" "$root/content/Recordings/GameRecording_1.xml"
