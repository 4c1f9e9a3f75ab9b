#!/usr/bin/env python3
"""Finds a seed for the hand-made demo (demo/play.txt).

The game draws the maps of the modes the demo enters (the race, a mini map), and the demo's swipes
finish only the maps they were written for, so the demo names in its header ("# seed N") a seed
whose draws are those maps. When the order of the game's random draws changes, find another:

    python3 tools/autopilot/demo_seed.py build/dev/skyroll/skyroll --want 38:race_001_v01

Each --want T:ROOT asks that the current level at T seconds from launch is ROOT. The seeds are tried
in order from 1 (up to --seeds, 200): a seed is a run to each want's time on a fresh store (stopping
at the first it misses), and the first seed that meets every want is printed.
"""

import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent


def current_level(dump):
    for o in dump["scenes"][0]["objects"]:
        if o.get("name") == "GameManager":
            for c in o.get("components", []):
                if c.get("type") == "GameManager":
                    return c["fields"].get("currentLevel")
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("skyroll")
    ap.add_argument("--want", action="append", required=True, help="T:ROOT")
    ap.add_argument("--seeds", type=int, default=200)
    args = ap.parse_args()
    wants = []
    for w in args.want:
        t, _, root = w.partition(":")
        wants.append((float(t), root))
    script = ROOT / "demo" / "play.txt"
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        for seed in range(1, args.seeds + 1):
            ok = True
            for t, root in sorted(wants):
                store, dump = tmp / ("store%d_%g" % (seed, t)), tmp / "dump.json"
                subprocess.run([args.skyroll, "--headless", "--seed", str(seed), "--seconds", str(t), "--script",
                                str(script), "--data-dir", str(store), "--dump", str(dump), "--log-level", "warn"],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if current_level(json.loads(dump.read_text())) != root:
                    ok = False
                    break
            if ok:
                print(seed)
                return
    print("no seed from 1 to %d meets every want" % args.seeds, file=sys.stderr)
    sys.exit(1)


if __name__ == "__main__":
    main()
