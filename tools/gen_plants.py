#!/usr/bin/env python3
"""Writes the four plant templates assets/Plante/{wheat,corn,sun,oat}.json.

A plant is one object with its crop component and four child models: small,
medium, big (ripe) and cut stubble. The ripe model carries a trigger collider
tagged with the crop (what the headers and the plough hit), the stubble one
tagged "cut_plant". Growth raises the crop's parent under the whole grid, so
the models sit low in the plant object: the parent ends at 1.7 when ripe.

Run from the repository root: python3 tools/gen_plants.py [--check]
"""
from contentgen import mesh_renderer, run, trigger

# file, component, tag, (small, medium, ripe colours), ripe height, width, ripe head colour
CROPS = [
    ("wheat", "Wheat", "Wheat", ("#7fae48", "#a6b84a", "#d9b44a"), 1.1, 1.3, None),
    ("corn", "Corn", "Corn", ("#5f9e3c", "#6fa83f", "#9aa548"), 2.2, 1.1, "#e6c34a"),
    ("sun", "Sunflower", "Sunflower", ("#5d9a3a", "#6ba03c", "#6f8a32"), 1.9, 1.0, "#f2c230"),
    ("oat", "Oat", "Oat", ("#8fb85a", "#b7c070", "#d8cf8a"), 1.0, 1.3, None),
]
STUBBLE = "#b59a5a"


def model(name, y, scale, color, mesh="cross", children=None, collider=None, tag=None, active=False):
    e = {"name": name, "active": active, "position": [0.0, y, 0.0], "scale": list(scale),
         "components": [mesh_renderer(mesh, color, shadows=False)]}
    if tag:
        e["tag"] = tag
    if collider:
        e["components"].append(trigger(collider, center=(0.0, 0.0, 0.0)))
    if children:
        e["children"] = children
    return e


def plant(fname, comp, tag, colors, h, w, head):
    root = fname
    small, medium, ripe = colors
    # Ripe plant: the plant object stands at -1 + 1.7 = 0.7 above the field,
    # so the model's centre goes to h/2 - 0.7 to put its foot on the ground.
    ripe_children = None
    if head:
        ripe_children = [{"name": "Head", "position": [0.0, 0.45, 0.0], "scale": [0.5, 0.12, 0.5],
                          "components": [mesh_renderer("cylinder", head, shadows=False)]}]
    # The collider is 1 m wide and 2 m high in the world whatever the model's scale.
    big = model("Big", h / 2 - 0.7, (w, h, w), ripe, children=ripe_children,
                collider=(1.0 / w, 2.0 / h, 1.0 / w), tag=tag)
    return {
        "name": root,
        "components": [{"type": comp, "planta_mica": root + "/Small", "planta_medie": root + "/Medium",
                        "planta_mare": root + "/Big", "planta_taiata": root + "/Cut"}],
        "children": [
            # Small and medium rise with the parent from 0 to 1.0 and 1.5.
            model("Small", 0.75, (w * 0.5, 0.5, w * 0.5), small),
            model("Medium", 0.55 + h * 0.35, (w * 0.8, h * 0.7, w * 0.8), medium),
            big,
            model("Cut", -0.55, (w * 0.9, 0.3, w * 0.9), STUBBLE, mesh="cylinder",
                  collider=(1.0 / (w * 0.9), 2.0 / 0.3, 1.0 / (w * 0.9)), tag="cut_plant"),
        ],
    }


def outputs():
    return {"assets/Plante/%s.json" % c[0]: plant(*c) for c in CROPS}


if __name__ == "__main__":
    run(outputs, __doc__)
