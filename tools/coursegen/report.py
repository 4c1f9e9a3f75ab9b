"""What each generated course puts to work while it is the current level, and the busiest of them.

For every course the report counts, over its elements and the prefabs they are made of (nested
prefabs and an instance's own children included):

    bodies      rigid bodies: the movers', hammers', see-saws' and loose blocks' own, the body a
                hinged platform makes for itself, and the projectiles its launchers keep in flight
    colliders   every collider, triggers included (pickups, checkpoints, zones), and those of the
                projectiles in flight
    running     the behaviours that act every frame (spinning pickups, checkpoints, movers,
                hammers, see-saws, vanishing platforms, launchers, falling blocks, decorations) or
                move by physics (hinged platforms), and the projectiles in flight

A launcher keeps in flight as many projectiles as are made during one's life: a projectile crosses
its line at its speed; a boulder slides out, rolls across a course at most 8 wide at its push and
falls its fall distance before it is removed.

The busiest course has the most bodies, then the most colliders, then the most running elements
(bodies cost the physics step most); among the random pieces, which are only ever played three to a
level, the busiest start, middle and end piece together make the busiest composed level (named
START+MIDDLE+END), which stands against the other courses with the sum of its pieces' figures.
"""

import json
import math
import pathlib

GRAVITY = 9.81
COURSE_WIDTH = 8.0
BOULDER_SLIDE = 0.3  # seconds a boulder takes to slide out of its launcher

RUNNING = {
    "CoinObject", "KeyObjectControl", "ObjectCheckPoint", "Rotate", "RotateControl", "SkinableRotate",
    "HammerControl", "MoveingPlatform", "PlatformBalance", "PlatformHinge", "PlatformTemporary",
    "RollingBallSpawner", "BulletBallSpawner2", "DestroyFollowVelocity", "SoundEmitter",
    "CollisionSoundEmitter", "PortalEnviroment",
}
COLLIDERS = {"BoxCollider", "SphereCollider", "CapsuleCollider", "WedgeCollider", "MeshCollider"}
# The random pieces' kinds, in the order they are laid in a composed level.
PIECES = ("start", "middle", "end")


class Figures:
    def __init__(self, bodies=0, colliders=0, running=0):
        self.bodies, self.colliders, self.running = bodies, colliders, running

    def __iadd__(self, other):
        self.bodies += other.bodies
        self.colliders += other.colliders
        self.running += other.running
        return self

    def key(self):
        return (self.bodies, self.colliders, self.running)

    def text(self):
        return "bodies=%d colliders=%d running=%d" % self.key()


class Counter:
    def __init__(self, content_dir):
        self.content = pathlib.Path(content_dir)
        self.prefabs = {}

    def prefab(self, path):
        if path not in self.prefabs:
            with open(self.content / (path + ".json"), encoding="utf-8") as f:
                self.prefabs[path] = json.load(f)
        return self.prefabs[path]

    def node(self, node, overrides, figures):
        """Counts one object of a template: its components (with the instance's overrides of the
        root, '.'), its children, and the prefab it instantiates."""
        if "template" in node:
            self.node(self.prefab(node["template"]), node.get("overrides", {}), figures)
        own = overrides.get(".", {})
        for c in node.get("components", []):
            kind = c["type"]
            fields = dict(c.get("fields", {}), **own.get(kind, {}))
            if kind == "Rigidbody":
                figures.bodies += 1
            elif kind in COLLIDERS:
                figures.colliders += 1
            if kind in RUNNING:
                figures.running += 1
            if kind == "PlatformHinge":
                figures.bodies += 1  # made when its piece becomes current
            elif kind in ("RollingBallSpawner", "BulletBallSpawner2"):
                n = self.in_flight(kind, fields)
                figures += Figures(n, n, n)
        for child in node.get("children", []):
            self.node(child, {}, figures)

    def in_flight(self, kind, fields):
        interval = max(float(fields.get("interval", 1)), 0.05)
        if kind == "BulletBallSpawner2":
            start, end = fields.get("bulletStartLocal", [0, 0, 0]), fields.get("bulletEndLocal", [0, 0, 0])
            life = math.dist(start, end) / max(float(fields.get("bulletSpeed", 1)), 0.1)
        else:
            roll = (COURSE_WIDTH + 1) / max(float(fields.get("speedMove", 1)), 0.1)
            life = BOULDER_SLIDE + roll + math.sqrt(2 * float(fields.get("fallDistance", 0)) / GRAVITY)
        return math.ceil(life / interval)

    def course(self, doc):
        figures = Figures()
        for child in doc.get("children", []):
            self.node(child, {}, figures)
        return figures


def report(files, kinds, content_dir):
    """`files`: (path, template text, ...) of every generated course; `kinds`: each path's kind of
    random piece ("start", "middle" or "end"; None for a course of its own). Returns the report's
    lines, the last naming the busiest course (or composed level)."""
    counter = Counter(content_dir)
    rows = []
    best_piece = {}
    for path, text, *_ in files:
        figures = counter.course(json.loads(text))
        kind = kinds(path)
        rows.append((path, figures, kind))
        if kind in PIECES and (kind not in best_piece or figures.key() > best_piece[kind][1].key()):
            best_piece[kind] = (path, figures)
    lines = ["%-44s %6s %9s %7s" % ("course", "bodies", "colliders", "running")]
    lines += ["%-44s %6d %9d %7d" % ((path,) + f.key()) for path, f, _ in rows]
    composable = len(best_piece) == len(PIECES)
    candidates = [(f.key(), path) for path, f, kind in rows if not (composable and kind in PIECES)]
    if composable:
        total = Figures()
        for kind in PIECES:
            total += best_piece[kind][1]
        composed = "+".join(best_piece[kind][0] for kind in PIECES)
        lines.append("%-44s %6d %9d %7d" % (("composed: " + composed,) + total.key()))
        candidates.append((total.key(), composed))
    key, busiest = max(candidates, key=lambda c: c[0])
    lines.append("busiest: %s %s" % (busiest, Figures(*key).text()))
    return lines
