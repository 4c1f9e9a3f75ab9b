#!/usr/bin/env python3
"""Makes the packaged courses from their plans, and checks them.

A plan file in tools/coursegen/plans/ describes one set of courses (the designed levels, the bonus
maps, the start, middle and end pieces of the random levels): the set's path format and numbers, the
component its roots carry, a seed for the small choices the plan leaves open, and per course a list
of segments laid along the course from its origin. The tool writes, for every course,

    content/<path>.json                    the template: the root named as its file, carrying
                                           LevelMapControl (MiniLevel for a random piece) with its
                                           anchors and lists, every element a nested prefab below it
    tools/coursegen/routes/<path>.json     the route the autopilot follows (never loaded by the game)

and validates every course before anything is written (see validate()). The output depends on the
plans alone.

    python3 tools/coursegen/coursegen.py                # rewrite the courses and routes
    python3 tools/coursegen/coursegen.py --check        # regenerate into a temporary folder, compare
    python3 tools/coursegen/coursegen.py --fixtures     # every fixture plan is rejected as it expects
    python3 tools/coursegen/coursegen.py --plan P --out DIR
                                                        # one plan into DIR/content and DIR/routes
    python3 tools/coursegen/coursegen.py --report [PLAN ...]
                                                        # per course of every plan (or of these):
                                                        # its bodies, colliders and running
                                                        # elements, and the busiest (report.py)
"""

import argparse
import filecmp
import json
import math
import pathlib
import sys
import tempfile

import modes
import minimap
import report
import road
from rng import Rng

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
HERE = pathlib.Path(__file__).resolve().parent
PLANS = HERE / "plans"
FIXTURES = HERE / "fixtures"

LISTS = [
    "destroyFollowVelocities", "objectCheckPoints", "hammerControls", "moveingPlatforms",
    "platformHinges", "platformBalances", "rollingBallSpawners", "bulletBallSpawner2s", "trampolines",
    "platformTemporaries",
]

# Gravity, and the fastest the autopilot is asked to roll (the ball tops out near 23).
GRAVITY = 9.81
TOP_ROUTE_SPEED = 21.0
# How far a drop may be before the ball's fall counts as fatal (at rest), and the depth below a
# course surface that must stay empty so that every fall off the course is one.
FATAL_DROP = 25.0
CLEAR_BELOW = 35.0
# The standard joint: every random piece starts on a platform this wide at its origin's height and
# ends on one that runs this far past its end anchor, so any start, middle and end piece join flush.
JOINT_WIDTH = 8.0
RUN_OFF = 6.0

# Prefabs the plans place, with what the validator needs to know of each: how its origin relates
# to its footprint (kind), and the layer of its trigger if it is one.
SOLIDS = {"Prefabs/Platform": "box", "Prefabs/Bridge": "box", "Prefabs/MovingPlatform": "box",
          "Prefabs/Ramp": "ramp", "Prefabs/SeeSaw": "box", "Prefabs/SeeSawRocking": "box",
          "Prefabs/HingedPlatform": "box", "Prefabs/VanishingPlatform": "box"}
TRIGGERS = {"Prefabs/Checkpoint": "Trigger", "Prefabs/Coin": "Trigger", "Prefabs/Key": "Trigger",
            "Prefabs/Banana": "Trigger", "Prefabs/CameraZone": "CameraZone", "Prefabs/Trampoline": "Trigger"}
# The course elements that stand in for a stretch of the course (segment `element`): the list of
# their piece that holds them, and whether they turn about a pivot (those get a small gap at each
# end, so that only what rolls on them touches them).
ELEMENTS = {"Prefabs/SeeSaw": ("platformBalances", True), "Prefabs/SeeSawRocking": ("platformBalances", True),
            "Prefabs/HingedPlatform": ("platformHinges", True), "Prefabs/VanishingPlatform": ("platformTemporaries", False)}


class PlanError(Exception):
    pass


class ValidationError(Exception):
    pass


def num(v):
    """A number as the templates write it: whole numbers without a fraction, else 4 decimals."""
    r = round(float(v), 4)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def vec(*v):
    return [num(x) for x in v]


class Cursor:
    """Where the course has got to: a point on the surface, the heading (yaw, degrees) and width."""

    def __init__(self, width):
        self.x, self.y, self.z = 0.0, 0.0, 0.0
        self.yaw = 0.0
        self.width = width

    def fwd(self):
        a = math.radians(self.yaw)
        return math.sin(a), math.cos(a)

    def right(self):
        a = math.radians(self.yaw)
        return math.cos(a), -math.sin(a)

    def at(self, along, side=0.0, up=0.0):
        fx, fz = self.fwd()
        rx, rz = self.right()
        return (self.x + fx * along + rx * side, self.y + up, self.z + fz * along + rz * side)

    def advance(self, along):
        self.x, _, self.z = self.at(along)


def jump_speed(length, drop):
    """The speed to roll off an edge at so that the ball clears `length` and lands at most
    0.3 below the far edge's top plus `drop`, with a margin."""
    if length <= 0:
        return 0.0
    t = math.sqrt(2.0 * (drop + 0.3) / GRAVITY)
    return 1.3 * length / t


class Course:
    def __init__(self, plan_set, course, rng):
        self.set = plan_set
        self.plan = course
        self.number = course["number"]
        self.path = plan_set["format"].replace("{0}", "%03d" % self.number)
        self.name = self.path.rsplit("/", 1)[1]
        self.rng = rng
        self.children = []
        self.lists = {k: [] for k in LISTS}
        self.portals = []
        self.mini_map = None
        self.route = []
        self.names = set()
        self.counts = {}
        self.cruise = float(course.get("cruise", plan_set.get("cruise", 11)))
        self.cursor = Cursor(float(course.get("width", plan_set.get("width", 8))))

    def unique(self, base, numbered=False):
        if not numbered and base not in self.names:
            self.names.add(base)
            return base
        n = self.counts.get(base, 0) + 1
        while base + str(n) in self.names:
            n += 1
        self.counts[base] = n
        self.names.add(base + str(n))
        return base + str(n)

    def add(self, name, template=None, position=None, yaw=0.0, scale=None, overrides=None, layer=None,
            note=None, children=None):
        node = {"name": name}
        if note:
            node["// note"] = note
        if template:
            node["template"] = template
        if layer:
            node["layer"] = layer
        t = {}
        if position is not None:
            t["position"] = vec(*position)
        if num(yaw) != 0:
            t["rotation"] = vec(0, yaw, 0)
        if scale is not None:
            t["scale"] = vec(*scale)
        if t:
            node["transform"] = t
        if overrides:
            node["overrides"] = overrides
        if children:
            node["children"] = children
        self.children.append(node)
        return node

    def point(self, speed, up=0.0, **extra):
        p = {"p": vec(*self.cursor.at(0, 0, up)), "speed": num(speed)}
        p.update(extra)
        self.route.append(p)

    # Segments ------------------------------------------------------------------------------

    def box(self, seg, template, default_name, width):
        c = self.cursor
        length = float(seg["length"])
        name = seg.get("name") or self.unique(default_name, True)
        self.names.add(name)
        thick = float(seg.get("thickness", 1))
        self.add(name, template, c.at(length / 2), c.yaw, (width, thick, length))
        self.point(seg.get("speed", self.cruise))
        start = (c.x, c.y, c.z, c.yaw)
        self.items(seg, length)
        c.x, c.y, c.z, c.yaw = start
        c.advance(length)

    def items(self, seg, length):
        """Pickups, checkpoints, zones and hammers along a run, at their offsets from its start."""
        c = self.cursor
        for off in seg.get("coins", []):
            side = float(off[1]) if isinstance(off, list) else 0.0
            along = float(off[0]) if isinstance(off, list) else float(off)
            self.add(self.unique("Coin", True), "Prefabs/Coin", c.at(along, side), c.yaw,
                     layer=seg.get("coinLayer"))
        row = int(seg.get("coinRow", 0))
        for i in range(row):
            # A row of coins along the run, each on the centre line or a lane beside it.
            self.add(self.unique("Coin", True), "Prefabs/Coin",
                     c.at(length * (i + 1) / (row + 1), (-2.0, 0.0, 2.0)[self.rng.below(3)]), c.yaw)
        for off in seg.get("bananas", []):
            along, side = (float(off[0]), float(off[1])) if isinstance(off, list) else (float(off), 0.0)
            self.add(self.unique("Banana", True), "Prefabs/Banana", c.at(along, side), c.yaw)
        for along, side in seg.get("decorations", []):
            self.add(self.unique("Decoration", True), "Prefabs/RotatingDecoration", c.at(float(along), float(side)), c.yaw)
        if "checkpoint" in seg:
            many = sum(1 for s in self.plan["segments"] if "checkpoint" in s) > 1
            name = self.unique("Checkpoint", many)
            self.add(name, "Prefabs/Checkpoint", c.at(float(seg["checkpoint"])), c.yaw)
            self.lists["objectCheckPoints"].append(name)
        if "key" in seg:
            self.add(self.unique("Key"), "Prefabs/Key", c.at(float(seg["key"])), c.yaw)
        for along, kind in seg.get("zones", []):
            name = self.unique("Zone" + kind.capitalize())
            self.add(name, "Prefabs/CameraZone", c.at(float(along)), c.yaw,
                     overrides={".": {"CameraViewTrigger": {"cameraViewType": kind}}})
        for along, side in seg.get("debris", []):
            # A loose block beside the line, which falls away when knocked off.
            name = self.unique("Debris", True)
            self.add(name, "Prefabs/Debris", c.at(float(along), float(side)), c.yaw)
            self.lists["destroyFollowVelocities"].append(name)
        for b in seg.get("boulders", []):
            # A launcher at the right edge, 0.8 up, rolling boulders to the left across the course,
            # off its far edge and away.
            name = self.unique("BoulderLauncher", True)
            over = {"RollingBallSpawner": {"delay": num(b.get("delay", 0)), "interval": num(b.get("interval", 3)),
                                           "fallDistance": 40, "speedMove": num(b.get("push", 6))}}
            self.add(name, "Prefabs/BoulderLauncher", c.at(float(b["at"]), c.width / 2 + 0.5, 0.8), c.yaw - 90,
                     overrides={".": over})
            self.lists["rollingBallSpawners"].append(name)
        for b in seg.get("bullets", []):
            # A launcher beside the left edge firing across the course, its line ending past the far edge.
            name = self.unique("BulletLauncher", True)
            over = {"BulletBallSpawner2": {"delay": num(b.get("delay", 0)), "interval": num(b.get("interval", 2)),
                                           "bulletStartLocal": [0, 0, 0.6], "bulletEndLocal": vec(0, 0, c.width + 4)}}
            self.add(name, "Prefabs/BulletLauncher", c.at(float(b["at"]), -(c.width / 2 + 1), 0.6), c.yaw + 90,
                     overrides={".": over})
            self.lists["bulletBallSpawner2s"].append(name)
        for along in seg.get("trampolines", []):
            # A pad on the way: the ball leaves it upwards, keeping its speed, and lands further on.
            name = self.unique("Trampoline", True)
            self.add(name, "Prefabs/Trampoline", c.at(float(along)), c.yaw)
            self.lists["trampolines"].append(name)
        for e in seg.get("place", []):
            # Any other prefab along the run, with its overrides, in its piece's list when it has one
            # ("portals" for the piece's portal list).
            name = e.get("name") or self.unique(e["prefab"].rsplit("/", 1)[1], True)
            self.names.add(name)
            self.add(name, e["prefab"], c.at(float(e.get("at", 0)), float(e.get("side", 0)), float(e.get("up", 0))),
                     c.yaw + float(e.get("yaw", 0)), e.get("scale"), e.get("overrides"), note=e.get("note"),
                     children=e.get("children"))
            if e.get("list") == "portals":
                self.portals.append(name)
            elif e.get("list"):
                self.lists[e["list"]].append(name)
        if "miniMap" in seg:
            # Where the ball comes back from a mini map.
            self.add("PosMiniMap", position=c.at(float(seg["miniMap"]["at"])), yaw=c.yaw, note=seg["miniMap"].get("note"))
            self.mini_map = "PosMiniMap"
        for h in seg.get("hammers", []):
            if num(c.yaw) != 0:
                raise PlanError("%s: a hammer swings across +Z only; this run heads %g" % (self.path, c.yaw))
            name = self.unique("Hammer", True)
            over = {"HammerControl": {"delayTime": num(h.get("delay", 0))}}
            self.add(name, "Prefabs/Hammer", c.at(float(h["at"]), 0, 5.2), 0, overrides={".": over})
            self.lists["hammerControls"].append(name)

    def seg_run(self, seg):
        self.box(seg, "Prefabs/Platform", "Run", float(seg.get("width", self.cursor.width)))

    def seg_bridge(self, seg):
        self.box(seg, "Prefabs/Bridge", "Bridge", float(seg.get("width", 5)))

    def seg_ramp(self, seg):
        c = self.cursor
        length, rise = float(seg["length"]), float(seg["rise"])
        name = seg.get("name") or self.unique("Ramp", True)
        self.names.add(name)
        self.add(name, "Prefabs/Ramp", c.at(0), c.yaw, (float(seg.get("width", c.width)), rise, length))
        self.point(seg.get("speed", self.cruise))
        c.advance(length)
        c.y += rise

    def seg_gap(self, seg):
        c = self.cursor
        length, drop = float(seg["length"]), float(seg.get("drop", 0))
        need = jump_speed(length, drop)
        speed = min(TOP_ROUTE_SPEED, max(self.cruise, need))
        self.point(speed, jump=True)
        c.advance(length)
        c.y -= drop
        self.point(seg.get("speed", self.cruise))

    def seg_turn(self, seg):
        c = self.cursor
        w = c.width
        name = seg.get("name") or self.unique("Turn", True)
        self.names.add(name)
        self.add(name, "Prefabs/Platform", c.at(w / 2), c.yaw, (w, 1, w))
        speed = seg.get("speed", min(self.cruise, 8))
        self.point(speed)
        c.advance(w / 2)
        self.point(speed)
        c.yaw = (c.yaw + float(seg["angle"])) % 360
        if c.yaw > 180:
            c.yaw -= 360
        c.advance(w / 2)

    def seg_mover(self, seg):
        """A gap bridged by a moving platform that sways across the path; its sway is less than
        half its width, so part of it is always under the course's centre line."""
        c = self.cursor
        if num(c.yaw) != 0:
            raise PlanError("%s: a mover sways across +Z only; this run heads %g" % (self.path, c.yaw))
        length = float(seg["length"])
        width = float(seg.get("width", 6))
        sway = float(seg.get("sway", 2))
        name = seg.get("name") or self.unique("Mover", True)
        self.names.add(name)
        over = {"MoveingPlatform": {"startValue": [0, 0, 0], "endValue": vec(2 * sway, 0, 0),
                                    "timeStart": num(seg.get("time", 2)), "timeBack": num(seg.get("time", 2)),
                                    "delayTimeBack": 0, "delayTimeLoop": 0}}
        self.add(name, "Prefabs/MovingPlatform", c.at(length / 2, -sway), 0, (width, 0.5, length),
                 overrides={".": over})
        self.lists["moveingPlatforms"].append(name)
        self.point(seg.get("speed", min(self.cruise, 9)), mover=name)
        c.advance(length)

    def seg_element(self, seg):
        """A course element from the prefab library standing in for a stretch of the course (a see-saw,
        a rocking see-saw, a hinged or a vanishing platform): like a run, its origin at the centre of
        its top face, scaled to the stretch, listed in its piece's list for its kind."""
        c = self.cursor
        if seg["prefab"] not in ELEMENTS:
            raise PlanError("%s: %s is not a course element" % (self.path, seg["prefab"]))
        lst, pivots = ELEMENTS[seg["prefab"]]
        length = float(seg["length"])
        ends = 0.3 if pivots else 0.0
        name = seg.get("name") or self.unique(seg["prefab"].rsplit("/", 1)[1], True)
        self.names.add(name)
        width = float(seg.get("width", 4 if pivots else c.width))
        over = dict(seg.get("overrides", {}))
        if seg["prefab"] == "Prefabs/HingedPlatform":
            over["PlatformHinge"] = dict(over.get("PlatformHinge", {}), width=num(width),
                                         platformLenght=num(length - 2 * ends))
        self.add(name, seg["prefab"], c.at(length / 2), c.yaw, (width, float(seg.get("thickness", 0.5)), length - 2 * ends),
                 overrides={".": over} if over else None)
        self.lists[lst].append(name)
        self.point(seg.get("speed", self.cruise))
        c.advance(length)
        # A see-saw leaning forward under the ball puts its far end up to 1.55 below its pivot: the
        # stretch after it starts lower than that, so the ball rolls off it and never into an edge.
        drop = float(seg.get("drop", 1.7 if "SeeSaw" in seg["prefab"] else 0))
        if drop:
            self.point(seg.get("speed", self.cruise))
            c.y -= drop

    # The whole course ----------------------------------------------------------------------

    def build(self):
        c = self.cursor
        start_at = float(self.plan.get("start", 2))
        self.add("Level Start", position=(0, 0, start_at))
        segs = self.plan["segments"]
        for seg in segs:
            kind = seg["kind"]
            fn = getattr(self, "seg_" + kind, None)
            if fn is None:
                raise PlanError("%s: unknown segment kind '%s'" % (self.path, kind))
            fn(seg)
        end_cp = float(self.plan.get("endCheckpoint", 8))
        end = c.at(-RUN_OFF)
        self.add("PosEndCheckPoint", position=c.at(-RUN_OFF - end_cp), yaw=c.yaw)
        self.add("Level Finish", position=end, yaw=c.yaw)
        # The last points: the end anchor, and for a course that a gate closes, past the gate.
        c.advance(-RUN_OFF)
        self.point(self.cruise)
        if self.set["component"] == "LevelMapControl" or self.set.get("kind") == "end":
            c.advance(2)
            self.point(self.cruise, finish=True)
        self.route[0]["p"] = vec(0, 0, start_at)

    def template(self):
        comp = self.set["component"]
        fields = {"posStart": "Level Start", "posEnd": "Level Finish", "posPosEndCheckPoint": "PosEndCheckPoint"}
        fields["posMiniMap" if comp == "LevelMapControl" else "posPosMiniMap"] = self.mini_map
        for k in LISTS:
            fields[k] = self.lists[k]
        fields["portalEnviroment" if comp == "LevelMapControl" else "portalEnviroments"] = self.portals
        note = "Made by tools/coursegen from %s: edit the plan there. %s" % (
            self.set["_file"], self.plan.get("note", ""))
        return {"name": self.name, "// note": note.strip(),
                "components": [{"type": comp, "fields": fields}], "children": self.children}


def dump_template(doc):
    """The templates' layout: one line per child, so that a diff shows the element that changed."""
    head = {k: v for k, v in doc.items() if k != "children"}
    lines = ["{"]
    for k, v in head.items():
        if k == "components":
            comps = json.dumps(v, indent=2).replace("\n", "\n  ")
            lines.append('  "components": %s,' % comps)
        else:
            lines.append("  %s: %s," % (json.dumps(k), json.dumps(v)))
    lines.append('  "children": [')
    kids = [json.dumps(c) for c in doc["children"]]
    lines.append(",\n".join("    " + k for k in kids))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


# Validation -------------------------------------------------------------------------------------

def footprint(node):
    """The 4 corners (x, z) of a solid's footprint, its lowest and highest top, or None."""
    kind = SOLIDS.get(node.get("template"))
    if not kind:
        return None
    t = node.get("transform", {})
    px, py, pz = t.get("position", [0, 0, 0])
    yaw = math.radians(t.get("rotation", [0, 0, 0])[1])
    sx, sy, sz = t.get("scale", [4, 0.5, 4] if node["template"] == "Prefabs/MovingPlatform" else [1, 1, 1])
    z0, z1 = (-sz / 2, sz / 2) if kind == "box" else (0, sz)
    corners = []
    for lx, lz in ((-sx / 2, z0), (sx / 2, z0), (sx / 2, z1), (-sx / 2, z1)):
        corners.append((px + lx * math.cos(yaw) + lz * math.sin(yaw), pz - lx * math.sin(yaw) + lz * math.cos(yaw)))
    over = node.get("overrides", {}).get(".", {}).get("MoveingPlatform")
    if over:
        dx, _, dz = over.get("endValue", [0, 0, 8])
        corners += [(x + dx, z + dz) for x, z in corners]
    top_low, top_high = (py, py) if kind == "box" else (py, py + sy)
    return corners, top_low, top_high, (sx, sy, sz), kind


def overlap(a, b, eps=0.02):
    ax = [p[0] for p in a]
    az = [p[1] for p in a]
    bx = [p[0] for p in b]
    bz = [p[1] for p in b]
    return (min(ax) + eps < max(bx) - eps and min(bx) + eps < max(ax) - eps and
            min(az) + eps < max(bz) - eps and min(bz) + eps < max(az) - eps)


def validate(plan_set, docs):
    """Every rule a packaged course keeps; the first broken one is a ValidationError naming the
    course and the rule. A set with "endJoint": false (a map that ends on a roulette or a wall, and
    is never joined to another piece) is not held to the end joint."""
    fmt = plan_set["format"]
    made = {d["_path"] for d in docs}
    for n in plan_set["numbers"]:
        path = fmt.replace("{0}", "%03d" % n)
        if path not in made:
            raise ValidationError("%s: missing number %03d (%s)" % (plan_set["set"], n, path))
    for doc in docs:
        path = doc["_path"]
        course = path
        if doc["name"] != path.rsplit("/", 1)[1]:
            raise ValidationError("%s: the root is named '%s', not as its file" % (course, doc["name"]))
        number = int(path.rsplit("/", 1)[1].replace(fmt.rsplit("/", 1)[1].split("{0}")[0], "")[:3])
        if number not in plan_set["numbers"]:
            raise ValidationError("%s: number %03d is not one of the set's numbers" % (course, number))
        comp = doc["components"][0]
        if comp["type"] != plan_set["component"]:
            raise ValidationError("%s: the root carries %s, not %s" % (course, comp["type"], plan_set["component"]))
        fields = comp["fields"]
        kids = {c["name"]: c for c in doc["children"]}
        pos = lambda n: kids[n].get("transform", {}).get("position", [0, 0, 0])
        yaw = lambda n: num(kids[n].get("transform", {}).get("rotation", [0, 0, 0])[1])
        for anchor in ("posStart", "posEnd", "posPosEndCheckPoint"):
            if not fields.get(anchor) or fields[anchor] not in kids:
                raise ValidationError("%s: anchor %s is not set" % (course, anchor))
            if yaw(fields[anchor]) != 0:
                raise ValidationError("%s: anchor %s does not face the piece's +Z (it turns %g)" %
                                      (course, fields[anchor], yaw(fields[anchor])))
        if kids[fields["posStart"]]["name"] != "Level Start" or kids[fields["posEnd"]]["name"] != "Level Finish":
            raise ValidationError("%s: the start and end anchors are not 'Level Start' and 'Level Finish'" % course)
        sx, sy, sz = pos(fields["posStart"])
        if sz < 2 or abs(sx) > 1:
            raise ValidationError("%s: the start anchor is within 2 of the gate before it" % course)
        for lst in LISTS + ["portalEnviroment", "portalEnviroments"]:
            for name in fields.get(lst, []) or []:
                if name not in kids:
                    raise ValidationError("%s: %s names %s, which is not below the root" % (course, lst, name))
        solids = []
        for node in doc["children"]:
            fp = footprint(node)
            if fp:
                corners, low, high, (wx, thick, _), kind = fp
                if not 3 <= wx <= 8:
                    raise ValidationError("%s: platform %s is %g wide (3 to 8)" % (course, node["name"], wx))
                if kind == "box" and thick < 0.5:
                    raise ValidationError("%s: platform %s is %g thick (at least 0.5)" % (course, node["name"], thick))
                solids.append((node["name"], corners, low, high))
            want = TRIGGERS.get(node.get("template"))
            if want and node.get("layer", want) != want:
                raise ValidationError("%s: trigger %s is on layer %s, not %s" % (course, node["name"], node["layer"], want))
        for a, ca, low_a, _ in solids:
            for b, cb, _, high_b in solids:
                if a != b and low_a - CLEAR_BELOW < high_b < low_a - 0.01 and overlap(ca, cb):
                    raise ValidationError("%s: %s lies within %g below the surface of %s" % (course, b, CLEAR_BELOW, a))
        # Checkpoints in course order: each further along the route than the one before.
        route = doc["_route"]["points"]
        def along(p):
            best, at, run = None, 0.0, 0.0
            for i in range(len(route) - 1):
                (ax, _, az), (bx, _, bz) = route[i]["p"], route[i + 1]["p"]
                dx, dz = bx - ax, bz - az
                L2 = dx * dx + dz * dz or 1e-9
                t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[2] - az) * dz) / L2))
                d = math.hypot(ax + t * dx - p[0], az + t * dz - p[2])
                if best is None or d < best:
                    best, at = d, run + t * math.sqrt(L2)
                run += math.sqrt(L2)
            return at
        marks = [along(pos(n)) for n in fields["objectCheckPoints"]]
        if marks != sorted(marks):
            raise ValidationError("%s: the checkpoints are not listed in course order" % course)
        # The joints: a piece starts on a platform at its origin and ends on one that runs on past
        # its end anchor, both the standard width, so that pieces and gates join flush.
        first = next((s for s in doc["children"] if footprint(s)), None)
        ex, ey, ez = pos(fields["posEnd"])
        if first is None or footprint(first)[4] != "box" or abs(footprint(first)[2]) > 1e-6 or \
                first["transform"]["scale"][0] != JOINT_WIDTH or \
                abs(pos(first["name"])[2] - first["transform"]["scale"][2] / 2) > 1e-6:
            raise ValidationError("%s: does not start on the standard joint platform" % course)
        if not plan_set.get("endJoint", True):
            continue
        last = [s for s in doc["children"] if footprint(s)][-1]
        lp = pos(last["name"])
        if footprint(last)[4] != "box" or last["transform"]["scale"][0] != JOINT_WIDTH or \
                abs(lp[1] - ey) > 1e-6 or abs(lp[0] - ex) > 1e-6 or \
                abs(lp[2] + last["transform"]["scale"][2] / 2 - (ez + RUN_OFF)) > 1e-6:
            raise ValidationError("%s: does not end on the standard joint platform" % course)


# Driving ----------------------------------------------------------------------------------------

def load_set(path):
    with open(path, encoding="utf-8") as f:
        s = json.load(f)
    s["_file"] = str(path.relative_to(ROOT)) if path.is_relative_to(ROOT) else path.name
    return s


def make_set(plan_set):
    if "rules" in plan_set:
        road.expand(plan_set)
    cls = Course
    if "modes" in plan_set:
        modes.expand(plan_set)
        cls = modes.course_class(Course, sys.modules[__name__])
    minimap.prepare(plan_set)
    rng = Rng(int(plan_set.get("seed", 0)))
    out = []
    for course_plan in plan_set["courses"]:
        course = cls(plan_set, course_plan, rng)
        course.build()
        doc = course.template()
        minimap.dress(plan_set, course.number, doc)
        route = {"course": course.path, "root": course.name, "points": course.route}
        minimap.check_entry(course.path, doc, route)
        minimap.entry_road(doc, route)
        doc_v = dict(doc, _path=course.path, _route=route)
        out.append((course.path, doc, route, doc_v))
    validate(plan_set, [d for _, _, _, d in out])
    if "modes" in plan_set:
        modes.validate(plan_set, [d for _, _, _, d in out], sys.modules[__name__])
    return [(p, dump_template(d), dump_route(r)) for p, d, r, _ in out]


def dump_route(route):
    points = ",\n".join("    " + json.dumps(p) for p in route["points"])
    entry = ""
    if "entry" in route:
        entry = ',\n  "entry": [\n%s\n  ]' % ",\n".join("    " + json.dumps(p) for p in route["entry"])
    return '{\n  "course": %s,\n  "root": %s,\n  "points": [\n%s\n  ]%s\n}\n' % (
        json.dumps(route["course"]), json.dumps(route["root"]), points, entry)


def write(files, content_dir, routes_dir):
    for path, template, route in files:
        for base, text in ((content_dir, template), (routes_dir, route)):
            f = base / (path + ".json")
            f.parent.mkdir(parents=True, exist_ok=True)
            f.write_text(text, encoding="utf-8")


def all_plans():
    return sorted(PLANS.glob("*.json"))


def print_report(plans):
    """The report over the courses of the plans; the random pieces are known by their sets' kinds."""
    files, kinds = [], {}
    for plan_set in map(load_set, plans):
        for f in make_set(plan_set):
            files.append(f)
            kinds[f[0]] = plan_set.get("kind")
    print("\n".join(report.report(files, kinds.get, ROOT / "content")))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--fixtures", action="store_true")
    ap.add_argument("--plan", type=pathlib.Path)
    ap.add_argument("--out", type=pathlib.Path)
    ap.add_argument("--report", nargs="*", type=pathlib.Path, metavar="PLAN")
    args = ap.parse_args()
    try:
        if args.fixtures:
            bad = 0
            for f in sorted(FIXTURES.glob("*.json")):
                s = load_set(f)
                try:
                    make_set(s)
                    print("%s: accepted, expected '%s'" % (f.name, s["expect"]), file=sys.stderr)
                    bad += 1
                except (ValidationError, PlanError, minimap.PlanError) as e:
                    if s["expect"] not in str(e):
                        print("%s: rejected with '%s', expected '%s'" % (f.name, e, s["expect"]), file=sys.stderr)
                        bad += 1
                    else:
                        print("%s: %s" % (f.name, e))
            sys.exit(1 if bad else 0)
        if args.report is not None:
            print_report([p.resolve() for p in args.report] or all_plans())
            return
        if args.plan:
            out = args.out or pathlib.Path(".")
            write(make_set(load_set(args.plan.resolve())), out / "content", out / "routes")
            return
        files = [f for p in all_plans() for f in make_set(load_set(p))]
        if args.check:
            with tempfile.TemporaryDirectory() as tmp:
                tmp = pathlib.Path(tmp)
                write(files, tmp / "content", tmp / "routes")
                stale = []
                for path, _, _ in files:
                    for base, mine in ((ROOT / "content", tmp / "content"), (HERE / "routes", tmp / "routes")):
                        a, b = base / (path + ".json"), mine / (path + ".json")
                        if not a.exists() or not filecmp.cmp(a, b, shallow=False):
                            stale.append(str(a.relative_to(ROOT)))
                for f in (HERE / "routes").rglob("*.json"):
                    rel = str(f.relative_to(HERE / "routes"))[:-5]
                    if rel not in {p for p, _, _ in files}:
                        stale.append(str(f.relative_to(ROOT)) + " (no plan makes it)")
                if stale:
                    print("not current (run make content):", *stale, sep="\n  ", file=sys.stderr)
                    sys.exit(1)
            print("%d courses are current" % len(files))
            return
        write(files, ROOT / "content", HERE / "routes")
        print("wrote %d courses" % len(files))
    except (ValidationError, PlanError, minimap.PlanError) as e:
        print("coursegen: %s" % e, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
