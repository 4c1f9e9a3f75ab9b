#!/usr/bin/env python3
"""Looks at the level chain along a proven autopilot run, as a player sees it through --dump.

It replays the run's script with the plain game binary on a fresh copy of the run's prepared data
folder up to a little after the Play of a given course (or takes the run's last dump), and checks
that the chain shows what the saved progress record says: for the level index i in "data_game",
the levels i - 1, i and i + 1 in course order, each a designed level or bonus map by its number
below the designed count, or a level composed from the stored window's start, middle and end
pieces (PreviousLevelRnd, CurrentLevelRnd, NextLevelRnd) from it on; the gate behind the current
level locked, the two ahead open.

    chain_check.py --skyroll BIN --run DIR [--seed S] [--content DIR] --at K|end [--at ...]
                   [--expect-current K:NAME]

DIR is the autopilot's --out/run folder (script.txt, store.pristine/, proof.json, replay.json).
Exit 0 when every look holds; 1 with what differs otherwise.
"""

import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

DESIGNED = 84  # GameManager.countLevelNormal as the game scene sets it
BONUS = 7  # GameManager.countBonusNormal
KINDS = ("Level/LevelRnd/start/dif01_%03d_v01", "Level/LevelRnd/middle/dif03_%03d_v01",
         "Level/LevelRnd/end/dif04_%03d_v01")


def designed_name(index):
    n = index + 1
    if n % 4:
        return "%03d_v01" % n
    return "bonus_%03d_v01" % ((n // 4 - 1) % BONUS + 1)


def replay(args, frames, out):
    with tempfile.TemporaryDirectory() as tmp:
        store = pathlib.Path(tmp) / "store"
        shutil.copytree(args.run / "store.pristine", store)
        cmd = [str(args.skyroll), "--headless", "--seed", str(args.seed), "--frames", str(frames), "--script",
               str(args.run / "script.txt"), "--data-dir", str(store), "--dump", str(out)]
        if args.content:
            cmd += ["--content", str(args.content)]
        if subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode != 0:
            raise SystemExit("chain_check: the replay to frame %d failed" % frames)


def look(dump, what):
    """The differences between the chain in `dump` and the record it holds; empty when it agrees."""
    record = json.loads(dump["preferences"]["data_game"]["value"])
    i = record["LevelCurrent"]
    objects = dump["scenes"][0]["objects"]
    kinds = lambda o: {c["type"] for c in o.get("components", [])}
    pieces = [o for o in objects if "LevelMapControl" in kinds(o)]
    gates = [o for o in objects if "FinishGate" in kinds(o)]
    window = {i - 1: "PreviousLevelRnd", i: "CurrentLevelRnd", i + 1: "NextLevelRnd"}
    wrong = []
    expect = [j for j in (i - 1, i, i + 1) if j >= 0]
    if len(pieces) != len(expect) or len(gates) != 3:
        return ["%s: %d pieces and %d gates in the chain, not %d and 3" % (what, len(pieces), len(gates), len(expect))]
    shown = []
    for j, piece in zip(expect, pieces):
        if j < DESIGNED:
            want = designed_name(j)
            got = piece["name"]
            shown.append(got)
        else:
            stored = record[window[j]]
            ids = stored["IdMapsRnd"]
            if ids:
                # A composed level: its root holds the three pieces, in course order.
                want = [(KINDS[k] % (ids[k] + 1)).rsplit("/", 1)[1] for k in range(3)]
                got = [c["name"] for c in piece.get("children", [])]
                shown.append("%s (%s)" % (piece["name"], ", ".join(got)))
            else:
                want = "bonus_%03d_v01" % (stored["IdMapBonus"] + 1)
                got = piece["name"]
                shown.append(got)
        if got != want:
            wrong.append("%s: level index %d is %s, not %s (%s)" % (what, j, got, want,
                                                                    window.get(j) if j >= DESIGNED else "designed"))
    blocker = lambda g: next((c.get("activeSelf") for c in g.get("children", []) if c["name"] == "Blocker"), None)
    if [blocker(g) for g in gates] != [True, False, False]:
        wrong.append("%s: the gates' blockers are %s, not locked behind and open ahead" %
                     (what, [blocker(g) for g in gates]))
    print("%s: level index %d; the chain %s" % (what, i, " | ".join(shown)))
    return wrong, i, pieces[len(expect) - 2]["name"]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--skyroll", type=pathlib.Path, required=True)
    ap.add_argument("--run", type=pathlib.Path, required=True)
    ap.add_argument("--seed", type=int, default=3)
    ap.add_argument("--content", type=pathlib.Path)
    ap.add_argument("--at", action="append", default=[])
    ap.add_argument("--expect-current", action="append", default=[],
                    help="K:NAME:INDEX, the current level's root and the level index at course K")
    args = ap.parse_args()
    proof = json.loads((args.run / "proof.json").read_text())
    expected = {}
    for e in args.expect_current:
        k, name, index = e.split(":")
        expected[k] = (name, int(index))
        if k not in args.at:
            args.at.append(k)
    wrong = []
    with tempfile.TemporaryDirectory() as tmp:
        for at in args.at:
            if at == "end":
                dump = json.loads((args.run / "replay.json").read_text())
                what = "at the end"
            else:
                k = int(at)
                frame = proof["playFrames"][k - 1] + 20
                out = pathlib.Path(tmp) / ("at-%d.json" % k)
                replay(args, frame, out)
                dump = json.loads(out.read_text())
                what = "at the Play of course %d" % k
            result = look(dump, what)
            if isinstance(result, list):
                wrong += result
                continue
            w, index, current = result
            wrong += w
            if at in expected and expected[at] != (current, index):
                wrong.append("%s: %s current at level index %d, not %s at %d" %
                             (what, current, index, expected[at][0], expected[at][1]))
    for w in wrong:
        print("chain_check: " + w, file=sys.stderr)
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
