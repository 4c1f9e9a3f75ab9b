"""Courses made by rules: the plan of a set gives a seed and the rules of its ramp, and this module
turns each number of the set into the segment list a hand-written plan would hold, so that the
many courses of the road come from a few rules instead of a hundred segment lists.

A rule set (the "rules" of a plan file) holds:

    "numbers": {"from": 13, "to": 83, "skipMultiplesOf": 4}   the set's numbers
    "shape": "designed" | "bonus" | "piece"                     what a course is made of
    "ramp": {"from": 13, "to": 83}                              difficulty 0 at the first number,
                                                                1 at the last (a piece: "difficulty")
    "variants": {"45": 1}                                       a course drawn again with another
                                                                draw of its own, to mend it in its plan

Every course draws from its own generator (the set's seed, its number and its variant), so mending
one course never changes another. The difficulty d (0 to 1) sets the ramp: the length and the
cruise speed grow, bridges narrow from 5 to 3, gaps lengthen from 4 to 8 and drop further, movers
sway further and faster, and the obstacles come in phases: each kind alone in its own level first,
then two kinds to a level, then three.
"""

from rng import Rng

# The obstacle kinds in the order the road brings them in alone.
KINDS = ["debris", "mover", "hammer", "boulders", "bullets", "seesaw", "hinged", "rocking", "vanishing",
         "trampoline"]
TERRAIN = ["gap", "ramp", "bridge", "turn"]


def half(v):
    """Plans hold lengths in half units."""
    return round(v * 2) / 2


def numbers_of(rule):
    skip = int(rule.get("skipMultiplesOf", 0))
    return [n for n in range(int(rule["from"]), int(rule["to"]) + 1) if not skip or n % skip]


class Maker:
    def __init__(self, number, d, rng):
        self.number = number
        self.d = d
        self.rng = rng
        self.segments = []

    def coins(self, length, count):
        """A row of coins along a run, each on the centre line or a lane beside it."""
        return [[half(length * (i + 1) / (count + 1)), self.rng.pick([-2, 0, 0, 2])] for i in range(count)]

    def run(self, length, checkpoint=None, coins=2, **extra):
        seg = {"kind": "run", "length": half(length)}
        if checkpoint is not None:
            seg["checkpoint"] = checkpoint
        if coins:
            seg["coins"] = self.coins(length, coins)
        seg.update(extra)
        self.segments.append(seg)
        return seg

    # One stretch of each kind, on a heading of +Z; each leaves the course heading +Z again.

    def terrain(self, kind):
        d, r = self.d, self.rng
        if kind == "gap":
            self.segments.append({"kind": "gap", "length": half(4 + 3 * d + r.unit()), "drop": half(1 + 1.5 * d)})
        elif kind == "ramp":
            self.segments.append({"kind": "ramp", "length": 10, "rise": half(2 + r.unit())})
            self.run(10 + 4 * d, coins=1)
            self.segments.append({"kind": "gap", "length": half(3 + 2 * d), "drop": half(2 + r.unit())})
        elif kind == "bridge":
            self.segments.append({"kind": "bridge", "length": half(14 + 16 * d + 4 * r.unit()),
                                  "width": max(3, half(5 - 2 * d))})
        elif kind == "turn":
            a = r.pick([45, -45])
            self.segments.append({"kind": "turn", "angle": a})
            self.run(12 + 6 * d, coins=2)
            self.segments.append({"kind": "turn", "angle": -a})

    def obstacle(self, kind):
        d, r = self.d, self.rng
        if kind == "debris":
            self.run(24, coins=1, debris=[[8, -2.5], [14, 2.5], [20, -2.5]])
        elif kind == "mover":
            self.segments.append({"kind": "mover", "length": half(10 + 2 * d), "width": 6,
                                  "sway": half(1.5 + 0.5 * d), "time": half(2.5 - 0.5 * d)})
        elif kind == "hammer":
            n = 1 + (d > 0.5)
            self.run(14 + 10 * n, coins=1,
                     hammers=[{"at": 10 + 10 * i, "delay": half(r.unit()) / 2 + 0.2 * i} for i in range(n)])
        elif kind == "boulders":
            self.run(26, coins=1, boulders=[{"at": 14, "delay": half(r.unit()), "interval": 3}])
        elif kind == "bullets":
            self.run(26, coins=1, bullets=[{"at": 14, "delay": half(r.unit()) / 2, "interval": 2}])
        elif kind == "seesaw":
            self.segments.append({"kind": "element", "prefab": "Prefabs/SeeSaw", "length": 12})
        elif kind == "rocking":
            self.segments.append({"kind": "element", "prefab": "Prefabs/SeeSawRocking", "length": 12})
        elif kind == "hinged":
            self.segments.append({"kind": "element", "prefab": "Prefabs/HingedPlatform", "length": 8})
        elif kind == "vanishing":
            self.segments.append({"kind": "element", "prefab": "Prefabs/VanishingPlatform", "length": 10})
        elif kind == "trampoline":
            self.run(30, coins=2, trampolines=[8])

    def stretch(self, kind):
        (self.obstacle if kind in KINDS else self.terrain)(kind)

    def key_on_a_run(self):
        runs = [s for s in self.segments[1:-1] if s["kind"] == "run" and s["length"] >= 10 and
                not any(k in s for k in ("hammers", "boulders", "bullets", "debris", "trampolines"))]
        if runs:
            seg = self.rng.pick(runs)
            seg["key"] = half(seg["length"] / 2)
            seg["coins"] = [c for c in seg.get("coins", []) if abs(c[0] - seg["key"]) > 2 or c[1] != 0]


def designed(number, d, rng, index):
    """A designed level: a start with its checkpoint, stretches that grow in number and size with
    the difficulty, each danger followed by a run with a checkpoint, coins on every run, a key on
    the odd-numbered levels, and the end run under the finish glide."""
    m = Maker(number, d, rng)
    m.run(20 + 4 * d, checkpoint=10, coins=2)
    # The obstacles: one kind alone in each of the first levels, in order; then two kinds, then three.
    if index < len(KINDS):
        kinds = [KINDS[index]]
    else:
        many = 2 if d < 0.6 else 3
        kinds = []
        while len(kinds) < many:
            k = rng.pick(KINDS)
            if k not in kinds:
                kinds.append(k)
    terrain_count = 1 + int(round(2 * d))
    stretches = [k for k in kinds]
    if d > 0.3:
        stretches.append(rng.pick(kinds))
    for _ in range(terrain_count):
        stretches.append(rng.pick(TERRAIN))
    order = []
    while stretches:
        order.append(stretches.pop(rng.below(len(stretches))))
    for kind in order:
        m.stretch(kind)
        m.run(12 + 4 * d + rng.below(4), checkpoint=4, coins=2)
    m.run(26, coins=3)
    if number % 2:
        m.key_on_a_run()
    return m.segments, "Difficulty %.2f: %s." % (d, ", ".join(order))


def bonus(number, d, rng, index):
    """A bonus map: short, 8 wide all along, rich in coins, no danger."""
    m = Maker(number, d, rng)
    m.run(24, checkpoint=6, coins=4)
    order = []
    for _ in range(2):
        kind = rng.pick(["gap", "ramp", "turn"])
        order.append(kind)
        if kind == "gap":
            m.segments.append({"kind": "gap", "length": 4, "drop": 1})
        else:
            m.terrain(kind)
        m.run(18, coins=4)
    m.run(26, coins=5)
    return m.segments, "Coins on every run: %s." % ", ".join(order)


def piece(number, d, rng, index):
    """A random piece at the difficulty of the last designed levels: the joint platform with a
    checkpoint, one or two stretches each followed by a run with a checkpoint, the joint run."""
    m = Maker(number, d, rng)
    m.run(16, checkpoint=6, coins=2)
    first = KINDS[index % len(KINDS)]
    order = [first]
    if rng.below(2):
        order.append(rng.pick(TERRAIN))
    for kind in order:
        m.stretch(kind)
        m.run(12, checkpoint=4, coins=2)
    m.run(18, coins=2)
    return m.segments, "Difficulty %.2f: %s." % (d, ", ".join(order))


SHAPES = {"designed": designed, "bonus": bonus, "piece": piece}


def expand(plan_set):
    """Fills a rule-made set's numbers and courses from its rules."""
    rules = plan_set["rules"]
    shape = SHAPES[rules["shape"]]
    numbers = numbers_of(rules["numbers"])
    ramp = rules.get("ramp")
    variants = {int(k): int(v) for k, v in rules.get("variants", {}).items()}
    seed = int(plan_set.get("seed", 0))
    courses = []
    for index, n in enumerate(numbers):
        if ramp:
            d = min(1.0, max(0.0, (n - ramp["from"]) / float(ramp["to"] - ramp["from"])))
        else:
            d = float(rules.get("difficulty", 0))
        rng = Rng(seed * 1000003 + n * 7919 + variants.get(n, 0) * 104729)
        segments, note = shape(n, d, rng, index)
        course = {"number": n, "note": note, "segments": segments,
                  "cruise": round(float(plan_set.get("cruise", 11)) + float(rules.get("cruiseGrowth", 0)) * d, 2)}
        courses.append(course)
    plan_set["numbers"] = numbers
    plan_set["courses"] = courses
    return plan_set
