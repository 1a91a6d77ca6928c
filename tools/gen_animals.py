#!/usr/bin/env python3
"""Writes the five animal models of the farm (assets/Animals/<kind>.json):
cow, sheep, chicken, pig and turkey, low-poly from the engine's primitive
meshes in the machines' flat, strong colours, each recognisable at a glance
by its shape: the cow black and white with horns and an udder, the sheep a
round fleece with a dark face, the chicken small and white with a red comb,
the pig pink with a snout and a curled tail, the turkey brown with a fanned
tail and a red wattle.

A model faces +z with its feet on the ground at the root; it has no
collider (the animals stand in their pens for show) and a small
AnimalWander behaviour that lets it amble about inside its pen.

Run from the repository root:  python3 tools/gen_animals.py [--check]
The output is committed; the suite checks it against this generator.
"""
from contentgen import generated_by, run, shape

# The layer of small scenery the main camera drops first far away.
LAYER = 9


def part(name, pos, size, color, mesh="cube", rot=None):
    return shape(name, pos, size, color, mesh=mesh, rot=rot, layer=LAYER)


def legs(color, half_w, front_z, back_z, height, thick):
    out = []
    for side, x in (("L", -half_w), ("R", half_w)):
        for end, z in (("F", front_z), ("B", back_z)):
            out.append(part("Leg" + end + side, (x, height / 2, z), (thick, height, thick), color, mesh="cylinder"))
    return out


def cow():
    white, black, pink, horn = "#f4f1ea", "#1f1f22", "#f2a7b4", "#e8dcc0"
    return [
        part("Body", (0, 1.15, 0), (1.0, 0.9, 2.0), white),
        part("Patch0", (0.3, 1.45, 0.3), (0.45, 0.32, 0.7), black),
        part("Patch1", (-0.51, 1.1, -0.4), (0.02, 0.5, 0.6), black),
        part("Patch2", (0.51, 1.0, 0.45), (0.02, 0.45, 0.5), black),
        part("Neck", (0, 1.45, 1.05), (0.5, 0.5, 0.4), white),
        part("Head", (0, 1.6, 1.35), (0.5, 0.5, 0.6), black),
        part("Muzzle", (0, 1.45, 1.7), (0.42, 0.3, 0.2), pink),
        part("HornL", (-0.3, 1.95, 1.25), (0.08, 0.3, 0.08), horn, mesh="cone", rot=(0, 0, 30)),
        part("HornR", (0.3, 1.95, 1.25), (0.08, 0.3, 0.08), horn, mesh="cone", rot=(0, 0, -30)),
        part("EarL", (-0.33, 1.72, 1.2), (0.2, 0.08, 0.14), black),
        part("EarR", (0.33, 1.72, 1.2), (0.2, 0.08, 0.14), black),
        part("Udder", (0, 0.65, -0.45), (0.4, 0.2, 0.4), pink, mesh="sphere"),
        part("Tail", (0, 1.1, -1.05), (0.06, 0.7, 0.06), black, mesh="cylinder", rot=(20, 0, 0)),
    ] + legs(white, 0.35, 0.75, -0.75, 0.75, 0.2)


def sheep():
    wool, face = "#f1ece0", "#2b2724"
    return [
        part("Fleece", (0, 0.85, 0), (0.95, 0.8, 1.25), wool, mesh="sphere"),
        part("FleeceTop", (0, 1.1, -0.1), (0.7, 0.45, 0.9), wool, mesh="sphere"),
        part("Head", (0, 1.0, 0.72), (0.34, 0.36, 0.44), face),
        part("Wool", (0, 1.2, 0.62), (0.4, 0.2, 0.3), wool, mesh="sphere"),
        part("EarL", (-0.23, 1.06, 0.66), (0.16, 0.06, 0.1), face),
        part("EarR", (0.23, 1.06, 0.66), (0.16, 0.06, 0.1), face),
    ] + legs(face, 0.25, 0.35, -0.35, 0.5, 0.1)


def chicken():
    white, red, yellow = "#fbfbf6", "#d9261c", "#f2b31b"
    return [
        part("Body", (0, 0.32, 0), (0.3, 0.3, 0.42), white, mesh="sphere"),
        part("Tail", (0, 0.46, -0.2), (0.12, 0.24, 0.16), white, mesh="sphere", rot=(-30, 0, 0)),
        part("Head", (0, 0.58, 0.17), (0.17, 0.17, 0.17), white, mesh="sphere"),
        part("Comb", (0, 0.69, 0.17), (0.04, 0.09, 0.14), red),
        part("Wattle", (0, 0.5, 0.25), (0.04, 0.07, 0.04), red),
        part("Beak", (0, 0.57, 0.28), (0.06, 0.06, 0.1), yellow, mesh="pyramid", rot=(90, 0, 0)),
        part("LegL", (-0.07, 0.1, 0), (0.03, 0.2, 0.03), yellow, mesh="cylinder"),
        part("LegR", (0.07, 0.1, 0), (0.03, 0.2, 0.03), yellow, mesh="cylinder"),
    ]


def pig():
    pink, dark = "#f0a3a8", "#c96b75"
    return [
        part("Body", (0, 0.62, 0), (0.75, 0.65, 1.3), pink, mesh="capsule", rot=(90, 0, 0)),
        part("Head", (0, 0.7, 0.72), (0.5, 0.46, 0.4), pink),
        part("Snout", (0, 0.64, 0.96), (0.26, 0.2, 0.1), dark, mesh="cylinder", rot=(90, 0, 0)),
        part("EarL", (-0.17, 0.98, 0.7), (0.16, 0.14, 0.06), dark, mesh="pyramid"),
        part("EarR", (0.17, 0.98, 0.7), (0.16, 0.14, 0.06), dark, mesh="pyramid"),
        part("Tail", (0, 0.8, -0.7), (0.12, 0.12, 0.12), dark, mesh="sphere"),
    ] + legs(pink, 0.22, 0.4, -0.4, 0.35, 0.15)


def turkey():
    brown, fan, red, grey = "#6b4226", "#8a5a2e", "#c8231c", "#9aa0a6"
    out = [
        part("Body", (0, 0.62, 0), (0.55, 0.55, 0.7), brown, mesh="sphere"),
        part("Neck", (0, 0.92, 0.25), (0.1, 0.35, 0.1), grey, mesh="cylinder", rot=(20, 0, 0)),
        part("Head", (0, 1.12, 0.33), (0.15, 0.15, 0.17), grey, mesh="sphere"),
        part("Wattle", (0, 1.02, 0.4), (0.05, 0.14, 0.05), red),
        part("Beak", (0, 1.12, 0.44), (0.05, 0.05, 0.08), "#e0b040", mesh="pyramid", rot=(90, 0, 0)),
        part("LegL", (-0.1, 0.18, 0), (0.05, 0.36, 0.05), "#c89a5a", mesh="cylinder"),
        part("LegR", (0.1, 0.18, 0), (0.05, 0.36, 0.05), "#c89a5a", mesh="cylinder"),
    ]
    # The fanned tail: seven feathers spread behind, banded at the tips.
    for i in range(7):
        a = -60 + i * 20
        out.append(part("Feather%d" % i, (0, 0.95, -0.38), (0.16, 0.75, 0.04), fan if i % 2 else brown,
                        rot=(-15, 0, a)))
    return out


KINDS = {"cow": cow, "sheep": sheep, "chicken": chicken, "pig": pig, "turkey": turkey}
# How far an animal ambles each step, in metres per second.
WALK_SPEED = {"cow": 0.6, "sheep": 0.5, "chicken": 0.8, "pig": 0.5, "turkey": 0.6}


def model(kind):
    return {"comment": generated_by(__file__),
            "name": kind, "layer": LAYER,
            "components": [{"type": "AnimalWander", "speed": WALK_SPEED[kind]}],
            "children": [{"name": "Model", "layer": LAYER, "children": KINDS[kind]()}]}


def outputs():
    return {"assets/Animals/%s.json" % k: model(k) for k in KINDS}


if __name__ == "__main__":
    run(outputs, __doc__)
