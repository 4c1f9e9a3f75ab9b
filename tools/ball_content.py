#!/usr/bin/env python3
"""Makes the packaged balls: the ball catalogue and the five templates of every ball.

One table below is the whole catalogue: id, price kind and price, folder, name, class and three
colours. From it the tool writes

    content/Prefabs/BallCatalogue.json     the catalogue manager with its table (set with the scene)
    content/Ball/<folder>/Ball.json        the whole ball, given as a prize on checkpoints
    content/Ball/<folder>/Ball-UI.json     the ball shown in menus (layer UI3D)
    content/Ball/<folder>/Body_5.json      the three parts that dress the rolling ball:
    content/Ball/<folder>/Core_5.json        a shell, a smaller core inside it and a tire band
    content/Ball/<folder>/Tire_5.json        around the rolling axis
    content/Materials/Ball/<folder>/{Shell,Core,Tire}.mat.json   the three colours

Every ball is built of coloured primitives only. The output depends on the table alone.

    python3 tools/ball_content.py           # rewrite the files
    python3 tools/ball_content.py --check   # exit 1 when a committed file is not current
"""

import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

# id, price kind, price, folder, name, class, shell, core, tire
BALLS = [
    (0, "coin", 0, "Classic", "Classic", "classic", "#E8ECF2", "#3A7BD5", "#2B3A55"),
    (1, "coin", 500, "Ember", "Ember", "classic", "#F26B38", "#FFD166", "#7A2E12"),
    (2, "coin", 1000, "Lagoon", "Lagoon", "classic", "#2EC4B6", "#CBF3F0", "#125E66"),
    (3, "coin", 1500, "Meadow", "Meadow", "classic", "#7BC950", "#F4F1BB", "#3B6E22"),
    (4, "ads", 3, "Dusk", "Dusk", "classic", "#6C5B7B", "#F8B195", "#355C7D"),
    (5, "ads", 5, "Candy", "Candy", "adorable", "#FF9ECD", "#FFFFFF", "#D6336C"),
    (6, "coin", 2500, "Frost", "Frost", "classic", "#BDE0FE", "#FFFFFF", "#5A8DB8"),
    (7, "ads", 7, "Honey", "Honey", "adorable", "#FFC93C", "#FF8C42", "#8A5A00"),
    (8, "iap", 0, "Comet", "Comet", "legendary", "#1B1B3A", "#F5F5F5", "#FFB400"),
    (9, "iap", 0, "Nebula", "Nebula", "legendary", "#5F0F40", "#FB8B24", "#0F4C5C"),
    (10, "limit", 0, "Aurora", "Aurora", "legendary", "#3DDC97", "#7B2CBF", "#E0F7FA"),
    (11, "coin", 4000, "Ruby", "Ruby", "classic", "#C1121F", "#FDF0D5", "#4A0A0F"),
    # The seasonal event's ball: it comes only with the winter event.
    (36, "limit", 0, "Snowflake", "Snowflake", "legendary", "#F1F8FF", "#9AD1F5", "#C8102E"),
]

# The parts, shared by every ball: (object name, primitive, local scale, local rotation, colour slot).
SHELL = ("Shell", "Sphere", [1.0, 1.0, 1.0], [0, 0, 0], 0)
CORE = ("Core", "Sphere", [0.55, 0.55, 0.55], [0, 0, 0], 1)
# A flat cylinder whose axis lies along the part's Z, which the visual turns onto the rolling axis.
TIRE = ("Tire", "Cylinder", [1.04, 0.06, 1.04], [90, 0, 0], 2)


def avatar(folder):
    return "BallAvatar" + folder


def material_path(folder, spec):
    return "Materials/Ball/" + folder + "/" + spec[0]


def part(spec, folder, layer=None):
    name, primitive, scale, rotation, _slot = spec
    node = {"name": name}
    if layer:
        node["layer"] = layer
    node["transform"] = {"scale": scale, "rotation": rotation}
    node["components"] = [
        {"type": "MeshFilter", "fields": {"mesh": primitive}},
        {"type": "MeshRenderer", "fields": {"materials": [material_path(folder, spec)]}},
    ]
    return node


def part_template(root, spec, folder):
    """A part: its root at the anchor's origin, the shape on a child."""
    return {"name": root, "children": [part(spec, folder)]}


def whole_ball(root, folder, layer=None):
    node = {"name": root}
    if layer:
        node["layer"] = layer
    node["children"] = [part(s, folder, layer) for s in (SHELL, CORE, TIRE)]
    return node


def material(colour):
    return {"colors": {"_Color": colour}}


def catalogue():
    entries = []
    for ball_id, kind, price, folder, name, klass, *_ in BALLS:
        entries.append({"id": ball_id, "currency": kind, "value": price, "namePath": folder,
                        "imgAvatar": avatar(folder), "nameBall": name, "typeBall": klass})
    return {
        "name": "DataBallManager",
        "// note": "Made by tools/ball_content.py: edit the table there.",
        "components": [{"type": "DataBallManager", "fields": {"baseBalls": entries}}],
    }


def compact(value):
    return json.dumps(value, ensure_ascii=True, separators=(", ", ": "))


def layout(value, indent=0, width=110):
    """JSON with every value that fits the line on one line, and the rest spread out."""
    one_line = compact(value)
    if len(one_line) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return one_line
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + layout(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + layout(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def render(doc):
    return layout(doc) + "\n"


def outputs():
    files = {CONTENT / "Prefabs" / "BallCatalogue.json": render(catalogue())}
    for _id, _kind, _price, folder, _name, _klass, shell, core, tire in BALLS:
        colours = (shell, core, tire)
        base = CONTENT / "Ball" / folder
        files[base / "Ball.json"] = render(whole_ball("Ball", folder))
        files[base / "Ball-UI.json"] = render(whole_ball("Ball-UI", folder, "UI3D"))
        files[base / "Body_5.json"] = render(part_template("Body_5", SHELL, folder))
        files[base / "Core_5.json"] = render(part_template("Core_5", CORE, folder))
        files[base / "Tire_5.json"] = render(part_template("Tire_5", TIRE, folder))
        for spec in (SHELL, CORE, TIRE):
            path = CONTENT / (material_path(folder, spec) + ".mat.json")
            files[path] = render(material(colours[spec[4]]))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = parser.parse_args()
    stale = []
    for path, text in outputs().items():
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == text:
            continue
        if args.check:
            stale.append(path.relative_to(ROOT))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    if stale:
        print("not current (run python3 tools/ball_content.py):", *stale, sep="\n  ", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
