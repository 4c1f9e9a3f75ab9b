"""The maps of the other play modes, made by rules: the race maps, the banana maps and the
super-bonus maps. A plan file with "modes" rules names the shape of its set and its numbers; this
module turns each number into a segment list (as road.py does for the normal road), adds the
segments only these maps use (the roulette at the end of a super-bonus map, the wall that closes a
banana map) and checks the rules of each mode after the common validator:

    race        every surface at least RACE_WIDTH wide (six balls side by side), nothing but the
                ground within RACE_CLEAR of the start (where the five rivals wait), no obstacle
    banana      no gate; every banana within BANANA_LANE of the route and the last one reached
                within BANANA_REACH seconds at the route's speeds (the player has about 26.7 s);
                a wall across the far end, so that only the clock ends the run
    super bonus coins on the way and the roulette at the end, placed so that a ball rolling off
                the last platform at any speed up to the top speed lands on the wheel

    "modes": {"shape": "race" | "banana" | "superbonus", "numbers": {"from": 1, "to": 8},
              "variants": {"3": 1}}

The segments only these maps use: `roulette` (options `ahead`, the wheel's centre past the last
platform's far edge, ROULETTE_AHEAD; `drop`, ROULETTE_DROP) and `wall` (across the end of the last
run). A set given with its own "courses" keeps them (the validator's fixtures).

Each map draws from its own generator (the set's seed, its number and its variant), so one map is
mended in its plan without changing another. Number 001 of each set is the simplest: a straight
road that the hand-written swipes of the end-to-end runs and the demo finish.
"""

import math

from rng import Rng

# Six balls of width 1 side by side, with room between them.
RACE_WIDTH = 6.0
# The start stretch where the rivals wait with the player: nothing on it but the ground.
RACE_CLEAR = 10.0
# The roulette prefab: a square wheel 24 across, its origin the centre of its top face; whatever its
# turn, the circle of radius 12 about its centre is under it.
WHEEL_RADIUS = 12.0
ROULETTE_DROP = 3.0
# Where the wheel's centre lies past the last platform's far edge.
ROULETTE_AHEAD = 9.0
BALL_RADIUS = 0.5
# The ball's top speed on the flat.
TOP_SPEED = 23.0
# The banana clock leaves a player about 26.7 s of play; the route must reach the last banana well
# within it, leaving time to start from rest and to swing out to the bananas beside the centre line.
BANANA_REACH = 20.0
BANANA_LANE = 3.0
WALL_HEIGHT = 3.0


def half(v):
    return round(v * 2) / 2


def numbers_of(rule):
    return list(range(int(rule["from"]), int(rule["to"]) + 1))


class Maker:
    def __init__(self, rng):
        self.rng = rng
        self.segments = []

    def lanes(self, length, count, first=0.0):
        """Offsets and lanes (-2, 0, 2) of `count` items spread along a run from `first` on."""
        span = length - first
        return [[half(first + span * (i + 1) / (count + 1)), self.rng.pick([-2, 0, 2])] for i in range(count)]

    def run(self, length, **extra):
        seg = {"kind": "run", "length": half(length)}
        seg.update(extra)
        self.segments.append(seg)
        return seg

    def terrain(self, kind, d, width=8.0):
        r = self.rng
        if kind == "gap":
            self.segments.append({"kind": "gap", "length": half(3 + 2 * d + r.unit()), "drop": half(1 + d)})
        elif kind == "ramp":
            self.segments.append({"kind": "ramp", "length": 10, "rise": half(2 + r.unit())})
            self.run(12)
            self.segments.append({"kind": "gap", "length": half(3 + d), "drop": half(2 + r.unit())})
        elif kind == "bridge":
            self.segments.append({"kind": "bridge", "length": half(14 + 10 * d + 4 * r.unit()),
                                  "width": max(RACE_WIDTH, width - 2)})
        elif kind == "turn":
            a = r.pick([45, -45])
            self.segments.append({"kind": "turn", "angle": a})
            self.run(14 + 6 * d)
            self.segments.append({"kind": "turn", "angle": -a})
        return self.segments[-1]


def race(number, d, rng):
    """A race: a clear start, terrain stretches of every kind at full width (bridges 6 wide), coins
    on the runs between them, checkpoints, the end run under the finish glide. No danger: the race
    is against the rivals."""
    m = Maker(rng)
    if number == 1:
        # The sprint: the first course's ground (without its key), which its swipes finish.
        m.run(28, name="Start", coins=[14, 20], checkpoint=22)
        m.segments.append({"kind": "ramp", "name": "Ramp", "length": 10, "rise": 3})
        m.run(16, name="Upper")
        m.segments.append({"kind": "gap", "length": 4, "drop": 2})
        m.run(54, name="Lower", zones=[[8, "slow"], [20, "fix"], [32, "normal"]])
        return m.segments, "The sprint: a ramp and a drop on the first course's ground."
    m.run(30, name="Start", coins=m.lanes(30, 3, RACE_CLEAR + 2), checkpoint=29)
    count = 3 + int(round(3 * d))
    kinds = ["gap", "ramp", "turn", "bridge"]
    order = []
    for i in range(count):
        kind = kinds[(number + i) % 4] if i < 4 else rng.pick(kinds)
        order.append(kind)
        m.terrain(kind, d)
        length = 16 + rng.below(6)
        extra = {"checkpoint": 4} if i % 2 == 0 else {}
        m.run(length, coins=m.lanes(length, 3, 6), **extra)
    m.run(26, coins=m.lanes(18, 2))
    return m.segments, "A race of %d stretches: %s." % (count, ", ".join(order))


def banana(number, d, rng):
    """A banana map: a road of runs, turns and small steps with bananas along it on the centre line
    and the lanes beside it, closed at its far end by a wall; there is no gate."""
    m = Maker(rng)
    if number == 1:
        # The straight: bananas on the centre line every 8, which the straight swipes collect.
        m.run(170, name="Road", bananas=[10 + 8 * i for i in range(18)])
        m.segments.append({"kind": "wall"})
        return m.segments, "The straight: eighteen bananas on the centre line."
    m.run(24, name="Start", bananas=[[8, 0], [14, 0], [20, 0]])
    order = []
    kinds = ["turn", "ramp", "step", "turn"]
    for i in range(3 + (number % 2)):
        kind = kinds[(number + i) % 4]
        order.append(kind)
        if kind == "step":
            m.segments.append({"kind": "gap", "length": 3, "drop": 1})
        elif kind == "ramp":
            m.segments.append({"kind": "ramp", "length": 10, "rise": 2})
        else:
            a = rng.pick([45, -45])
            m.segments.append({"kind": "turn", "angle": a})
            m.run(14, bananas=m.lanes(14, 2, 2))
            m.segments.append({"kind": "turn", "angle": -a})
        length = 20 + rng.below(6)
        m.run(length, bananas=m.lanes(length, 3, 2))
    m.run(30, bananas=m.lanes(16, 2))
    m.segments.append({"kind": "wall"})
    return m.segments, "Bananas along %s." % ", ".join(order)


def superbonus(number, d, rng):
    """A super-bonus map: rows of coins on a road without danger, then a straight run that the
    ball leaves at its far edge to drop onto the roulette."""
    m = Maker(rng)
    if number == 1:
        m.run(50, name="Start", coins=[10, 18, 26, 34])
        m.segments.append({"kind": "roulette"})
        return m.segments, "The straight: four coins, then the roulette."
    m.run(24, name="Start", coins=m.lanes(24, 3, 4))
    order = []
    kinds = ["turn", "gap", "ramp", "turn", "bridge"]
    for i in range(1 + (number + 1) % 3):
        kind = kinds[(number + i) % 5]
        order.append(kind)
        m.terrain(kind, d)
        length = 16 + rng.below(6)
        m.run(length, coins=m.lanes(length, 3, 2))
    m.run(24, name="Approach", coins=m.lanes(16, 2))
    m.segments.append({"kind": "roulette"})
    return m.segments, "Coins along %s, then the roulette." % ", ".join(order)


SHAPES = {"race": race, "banana": banana, "superbonus": superbonus}


def expand(plan_set):
    """Fills a mode set's numbers and courses from its rules."""
    rules = plan_set["modes"]
    if "courses" in plan_set:
        return plan_set  # segments written by hand (the validator's fixtures)
    shape = SHAPES[rules["shape"]]
    numbers = numbers_of(rules["numbers"])
    variants = {int(k): int(v) for k, v in rules.get("variants", {}).items()}
    seed = int(plan_set.get("seed", 0))
    courses = []
    for n in numbers:
        d = (n - numbers[0]) / float(max(1, numbers[-1] - numbers[0]))
        rng = Rng(seed * 1000003 + n * 7919 + variants.get(n, 0) * 104729)
        segments, note = shape(n, d, rng)
        courses.append({"number": n, "note": note, "segments": segments})
    plan_set["numbers"] = numbers
    plan_set["courses"] = courses
    return plan_set


def course_class(base, cg):
    """The course builder of the mode sets: the base builder with the roulette and the wall, and
    the route's end as each mode has it."""

    class ModeCourse(base):
        def seg_roulette(self, seg):
            # The last run's far edge: the ball rolls off it and drops onto the wheel, whose centre
            # lies ROULETTE_AHEAD further on. The end anchor stands 2.5 past the wheel, so the open
            # gate closes the far side of what the ball lands on.
            c = self.cursor
            if cg.num(c.yaw) != 0:
                raise cg.PlanError("%s: the roulette ends a stretch heading +Z; this one heads %g" % (self.path, c.yaw))
            ahead = float(seg.get("ahead", ROULETTE_AHEAD))
            drop = float(seg.get("drop", ROULETTE_DROP))
            self.point(seg.get("speed", 9), jump=True)
            self.add("Roulette", "Prefabs/Roulette", c.at(ahead, 0, -drop))
            c.advance(ahead)
            c.y -= drop
            self.point(seg.get("speed", 9))
            self.route_end = len(self.route)
            c.advance(WHEEL_RADIUS + 2.5 + cg.RUN_OFF)

        def seg_wall(self, seg):
            # A wall across the far end of the last run, standing on the ground beside its end (not
            # on it): a ball that rolls to the end stays on the map.
            c = self.cursor
            w = c.width
            self.add(self.unique("Wall"), "Prefabs/Platform", c.at(0.5, 0, WALL_HEIGHT), c.yaw,
                     (w, WALL_HEIGHT + 1, 1))

        def build(self):
            self.route_end = None
            base.build(self)
            shape = self.set["modes"]["shape"]
            if shape == "superbonus":
                # The route ends on the wheel: the ball goes no further.
                self.route = self.route[: self.route_end]
            elif shape == "banana":
                # No gate: the ball comes to rest at the end anchor and waits for the clock.
                self.route = [p for p in self.route if not p.get("finish")]
                self.route[-1]["speed"] = 0

    return ModeCourse


def _route_length(route):
    return sum(math.dist(a["p"], b["p"]) for a, b in zip(route, route[1:]))


def _along(route, p):
    """Distance along the route to the point nearest `p` (horizontally), the time the route's speeds
    take to get there, and how far `p` lies beside the route."""
    best = None
    run = 0.0
    time = 0.0
    for a, b in zip(route, route[1:]):
        (ax, _, az), (bx, _, bz) = a["p"], b["p"]
        dx, dz = bx - ax, bz - az
        L = math.hypot(dx, dz) or 1e-9
        t = max(0.0, min(1.0, ((p[0] - ax) * dx + (p[2] - az) * dz) / (L * L)))
        side = math.hypot(ax + t * dx - p[0], az + t * dz - p[2])
        speed = max(float(a["speed"]), 1.0)
        if best is None or side < best[2] - 1e-9:
            best = (run + t * L, time + t * L / speed, side)
        run += L
        time += L / speed
    return best


def validate(plan_set, docs, cg):
    """The rules of each mode, after the common validator."""
    shape = plan_set["modes"]["shape"]
    for doc in docs:
        course = doc["_path"]
        fields = doc["components"][0]["fields"]
        kids = {c["name"]: c for c in doc["children"]}
        route = doc["_route"]["points"]
        pos = lambda n: kids[n].get("transform", {}).get("position", [0, 0, 0])
        if shape == "race":
            for node in doc["children"]:
                fp = cg.footprint(node)
                if fp and fp[3][0] < RACE_WIDTH:
                    raise cg.ValidationError("%s: %s is %g wide, too narrow for six balls (at least %g)" %
                                             (course, node["name"], fp[3][0], RACE_WIDTH))
            for lst in cg.LISTS:
                if lst != "objectCheckPoints" and fields[lst]:
                    raise cg.ValidationError("%s: a race map holds no obstacle (%s)" % (course, lst))
            start = pos(fields["posStart"])
            for node in doc["children"]:
                if node.get("template") and not cg.footprint(node):
                    p = node.get("transform", {}).get("position", [0, 0, 0])
                    if math.hypot(p[0] - start[0], p[2] - start[2]) < RACE_CLEAR:
                        raise cg.ValidationError("%s: %s stands within %g of the start, where the rivals wait" %
                                                 (course, node["name"], RACE_CLEAR))
        elif shape == "banana":
            bananas = [n for n in doc["children"] if n.get("template") == "Prefabs/Banana"]
            if len(bananas) < 8:
                raise cg.ValidationError("%s: a banana map holds at least 8 bananas, not %d" % (course, len(bananas)))
            if not any(n["name"].startswith("Wall") for n in doc["children"]):
                raise cg.ValidationError("%s: a banana map is closed by a wall at its end" % course)
            if any(p.get("finish") for p in route):
                raise cg.ValidationError("%s: a banana map has no gate to finish at" % course)
            for n in bananas:
                _, seconds, side = _along(route, n["transform"]["position"])
                if side > BANANA_LANE:
                    raise cg.ValidationError("%s: %s lies %.1f beside the route (at most %g)" %
                                             (course, n["name"], side, BANANA_LANE))
                if seconds > BANANA_REACH:
                    raise cg.ValidationError("%s: %s is reached after %.1f s (at most %g)" %
                                             (course, n["name"], seconds, BANANA_REACH))
        elif shape == "superbonus":
            if not any(n.get("template") == "Prefabs/Coin" for n in doc["children"]):
                raise cg.ValidationError("%s: a super-bonus map carries coins" % course)
            wheels = [n for n in doc["children"] if n.get("template") == "Prefabs/Roulette"]
            if len(wheels) != 1:
                raise cg.ValidationError("%s: a super-bonus map ends on one roulette" % course)
            check_roulette(course, doc, wheels[0], cg)


def check_roulette(course, doc, wheel, cg):
    """A ball rolling off the last platform's far edge, anywhere across it and at any speed up to the
    top speed, lands on the wheel: its landing point lies within the circle that the turning square
    always covers."""
    solids = [n for n in doc["children"] if cg.footprint(n)]
    last = solids[-1]
    t = last["transform"]
    px, py, pz = t["position"]
    width, _, length = t["scale"]
    if cg.num(t.get("rotation", [0, 0, 0])[1]) != 0:
        raise cg.ValidationError("%s: the platform before the roulette does not head +Z" % course)
    wx, wy, wz = wheel["transform"]["position"]
    drop = py - wy
    if drop <= 0:
        raise cg.ValidationError("%s: the roulette is not below the platform before it" % course)
    fall = math.sqrt(2 * drop / cg.GRAVITY)
    edge = pz + length / 2
    reach = WHEEL_RADIUS - BALL_RADIUS
    for i in range(11):
        speed = TOP_SPEED * i / 10.0
        for side in (-(width / 2 - BALL_RADIUS), 0.0, width / 2 - BALL_RADIUS):
            # A slow ball tips over the edge and lands just past it; a fast one flies on.
            land_z = edge + BALL_RADIUS + speed * fall
            if math.hypot(px + side - wx, land_z - wz) > reach:
                raise cg.ValidationError("%s: a ball leaving the last platform at %.1f can miss the roulette" %
                                         (course, speed))
