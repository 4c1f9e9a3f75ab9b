"""The mini maps, and the portals of the designed levels that lead into them or into the next world.

A mini map is a short course of its own, played in the portal mode: the level chain puts its
start gate, locked, at the origin and the map 2.5 ahead of it, and sets the end portal 2.5 before
its end anchor, whose trigger takes play back to the normal level. The set's plan
(plans/minimap.json) gives rules, not segments: the shape "minimap" below turns each number into
a segment list, drawn from the number's own generator like the rule-made road (road.py):

    001         one straight platform with coins: the map the hand-written runs play
    002 to 031  a start run, two to four stretches of terrain (later ones also a mover, a
                trampoline, a vanishing or a rocking stretch), each followed by a run of coins,
                the first of them with a checkpoint, and the run under the end portal

Every run carries coins, and the mini maps have their own look: their floors, bridges and ramps
are drawn in one of four palettes (Materials/MiniMap/), by map number, which read well under all
four mini-map skies.

The portals of the designed levels come from a set's "portals" (plans/road-normal.json):

    "miniMapEntries": [15, ...]   a side lane along the right of the start run, after its
                                  checkpoint, with the mini-map entry across it and the return
                                  point "PosMiniMap" on the centre line past it; the start run
                                  is 12 longer, for the lane
    "worldPortals": [19, ...]     a world portal across the run after the first stretch, past
                                  that run's checkpoint

For every course with an entry the route file also holds "entry": the road from the start onto
the side lane and through the entry, which the autopilot takes to reach a mini map.
"""

import road


class PlanError(Exception):
    """A set's portals that its courses cannot hold."""

# The palettes of the mini maps: the floor, bridge and ramp materials of each.
LOOKS = ["Pearl", "Sand", "Ice", "Coral"]
DRESSED = {"Prefabs/Platform": ("Mesh", "Floor"), "Prefabs/Bridge": ("Mesh", "Bridge"),
           "Prefabs/Ramp": ("Slope", "Ramp")}

# The stretches a mini map draws from, by its difficulty.
GENTLE = ["gap", "ramp", "bridge", "turn"]
LIVELY = ["mover", "trampoline"]
BOLD = ["vanishing", "rocking"]

# The mini-map entry of a designed level: the side lane beside the start run and the entry on it.
LANE_SIDE = 6
LANE_WIDTH = 4
LANE_FROM = 12
LANE_MORE = 12
ENTRY_SCALE = 0.45
ENTRY_SPEED = 8
# How far the entry's trigger keeps from a ball on the course's route.
CLEAR_OF_ROUTE = 1.5


def shape(number, d, rng, index):
    """The segments of mini map `number` at difficulty d (0 for the first, 1 for the last)."""
    m = road.Maker(number, d, rng)
    if number == 1:
        # The hand-written runs' map: a straight platform from z 0 to 66 with four coins.
        m.segments.append({"kind": "run", "length": 66, "coins": [[12, 0], [24, 0], [36, 0], [48, 0]]})
        return m.segments, "A straight platform with coins."
    m.run(16, coins=3)
    pool = GENTLE + (LIVELY if d > 0.3 else []) + (BOLD if d > 0.65 else [])
    count = 2 + int(round(2 * d))
    order = []
    for i in range(count):
        kind = rng.pick(pool)
        # Never the same stretch twice in a row.
        while order and kind == order[-1]:
            kind = rng.pick(pool)
        order.append(kind)
        m.stretch(kind)
        m.run(12 + rng.below(6), checkpoint=4 if i == 0 else None, coins=3)
    m.run(22, coins=4)
    return m.segments, "Difficulty %.2f: %s." % (d, ", ".join(order))


road.SHAPES["minimap"] = shape


def prepare(plan_set):
    """Adds the portals the set's plan asks for to its courses' segment lists."""
    portals = plan_set.get("portals")
    if not portals:
        return
    by_number = {c["number"]: c for c in plan_set["courses"]}
    for key, add in (("miniMapEntries", add_entry), ("worldPortals", add_world_portal)):
        for n in portals.get(key, []):
            if n not in by_number:
                raise PlanError("%s: %s names %03d, which is not one of its courses" % (plan_set["set"], key, n))
            add(by_number[n])


def add_entry(course):
    start = course["segments"][0]
    start["length"] = start["length"] + LANE_MORE
    length = start["length"]
    lane = length - LANE_FROM
    entry_at = length - 5
    start.setdefault("place", []).extend([
        {"name": "SidePath", "prefab": "Prefabs/Platform", "at": LANE_FROM + lane / 2, "side": LANE_SIDE,
         "scale": [LANE_WIDTH, 1, lane],
         "note": "The mini-map road: a lane along the right of the start run, past its checkpoint."},
        {"name": "MiniMapEntry", "prefab": "Prefabs/WorldPortal", "at": entry_at, "side": LANE_SIDE,
         "scale": [ENTRY_SCALE] * 3, "list": "portals",
         "overrides": {".": {"PortalEnviroment": {"isMiniMap": True}}},
         "children": [{"name": "MiniMapPortal", "template": "Prefabs/MiniMapPortal"}],
         "note": "The mini-map entry across the side lane, marked isMiniMap so that it goes when play comes back."},
    ])
    start["miniMap"] = {"at": length - 2, "note": "Where the ball comes back from the mini map: past the entry."}
    course["note"] = (course.get("note", "") + " A mini-map entry on a lane beside the start run.").strip()


def add_world_portal(course):
    runs = [s for s in course["segments"][1:] if s["kind"] == "run" and "checkpoint" in s]
    if not runs:
        raise PlanError("course %03d: no run with a checkpoint after its start for a world portal" % course["number"])
    run = runs[0]
    run.setdefault("place", []).append(
        {"name": "WorldPortal", "prefab": "Prefabs/WorldPortal", "at": min(run["length"] - 2, run["checkpoint"] + 6),
         "list": "portals", "note": "A world portal across the course: the camera passes through it into the next world."})
    course["note"] = (course.get("note", "") + " A world portal across the run after the first stretch.").strip()


def dress(plan_set, number, doc):
    """A mini map's floors, bridges and ramps in its palette."""
    if plan_set.get("look") != "minimap":
        return
    look = LOOKS[(number - 1) % len(LOOKS)]
    for node in doc["children"]:
        dressed = DRESSED.get(node.get("template"))
        if dressed:
            child, part = dressed
            node["overrides"] = {child: {"MeshRenderer": {"materials": ["Materials/MiniMap/%s%s" % (look, part)]}}}


def check_entry(path, doc, route):
    """A mini-map entry stands clear of the course's own route: a ball that keeps to the route
    never rolls into the mini map by chance."""
    kids = {c["name"]: c for c in doc["children"]}
    if "MiniMapEntry" not in kids:
        return
    t = kids["MiniMapEntry"]["transform"]
    ex, _, ez = t["position"]
    half = 4 * t.get("scale", [1, 1, 1])[0]  # the mini-map portal's trigger is 8 wide
    points = route["points"]
    near = min(segment_distance(ex, ez, a["p"], b["p"]) for a, b in zip(points, points[1:]))
    if near - half - 0.5 < CLEAR_OF_ROUTE:
        raise PlanError("%s: the mini-map entry lies within %g of the course's route" % (path, CLEAR_OF_ROUTE))


def segment_distance(x, z, a, b):
    dx, dz = b[0] - a[0], b[2] - a[2]
    length2 = dx * dx + dz * dz or 1e-9
    t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[2]) * dz) / length2))
    return ((a[0] + t * dx - x) ** 2 + (a[2] + t * dz - z) ** 2) ** 0.5


def entry_road(doc, route):
    """The road into a course's mini-map entry: straight on from the start, across onto the side
    lane where it begins and along it through the entry."""
    kids = {c["name"]: c for c in doc["children"]}
    if "MiniMapEntry" not in kids or "SidePath" not in kids:
        return
    lane = kids["SidePath"]["transform"]
    side, y, mid = lane["position"]
    begins = mid - lane["scale"][2] / 2
    _, _, entry = kids["MiniMapEntry"]["transform"]["position"]
    start = route["points"][0]["p"]
    cruise = route["points"][0]["speed"]
    points = [(start, cruise), ([0, y, max(start[2] + 1, begins - 3)], ENTRY_SPEED),
              ([side, y, begins + 6], ENTRY_SPEED), ([side, y, entry + 3], ENTRY_SPEED)]
    route["entry"] = [{"p": [road_num(v) for v in p], "speed": s} for p, s in points]


def road_num(v):
    r = round(float(v), 4)
    return int(r) if r == int(r) else r
