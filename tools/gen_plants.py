#!/usr/bin/env python3
"""Writes the four plant templates assets/Plante/{wheat,corn,sun,oat}.json,
their models assets/Meshes/Plante/*.json and the plants' material
assets/Materials/Plants.json.

A plant is one object with its crop component and four child models: small,
medium, big (ripe) and cut stubble. The ripe model carries a trigger collider
tagged with the crop (what the headers and the plough hit), the stubble one
tagged "cut_plant". Growth raises the crop's parent under the whole grid (to
1.0 for the small plants, 1.5 for the medium ones, 1.7 when ripe, from a
plant object 1 m below the ground), so each model stands with its foot where
the ground is once its rise has ended and grows out of the ground meanwhile.

The four crops read apart at a glance, up close and from the yard:
- wheat: dense golden clumps, 1.1 m, upright ears; stubble short and gold;
- oat: pale cream-green clumps, 1.1 m, loose drooping sprays; stubble pale
  grey-beige;
- corn: tall olive plants, 2.3 m, broad arching leaves, a yellow cob in its
  husk and a tan tassel on top; stubble a few thick olive-tan stumps;
- sunflower: 1.9 m green stalks with broad leaves under a big yellow flower
  with a brown heart; stubble one thick dark stump.
Every model is a few dozen triangles of thin blades, leaves and small heads
with their colours in the vertices, drawn from both sides. Each model is a
crop detail (drawn out to the quality tier's crop distance), with a
low-detail shape for the far band where it has one, and a cover: the colour
and height that the field's ground shows where it stands, and beyond the
distance where plants are drawn.

Run from the repository root: python3 tools/gen_plants.py [--check]
"""
import json
import math
import random

from contentgen import run, trigger

MATERIAL = "Materials/Plants"
MESHES = "Meshes/Plante/"
# Where a model's foot goes below the plant object, by stage: the plant
# object stands at -1 + the parent's height at the end of the stage's rise.
FOOT = {"small": 0.0, "medium": -0.5, "ripe": -0.7, "cut": -0.7}


def hexc(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]


def shade(c, k):
    return [min(1.0, x * k) for x in c]


class Mesh:
    """Triangles with a colour at each corner."""

    def __init__(self):
        self.p, self.c, self.t = [], [], []

    def vert(self, p, c):
        self.p.append([round(v, 3) for v in p])
        self.c.append([round(v, 3) for v in c])
        return len(self.p) - 1

    def tri(self, a, b, c, ca, cb=None, cc=None):
        i = self.vert(a, ca)
        j = self.vert(b, cb or ca)
        k = self.vert(c, cc or ca)
        self.t += [i, j, k]

    def quad(self, a, b, c, d, ca, cb=None, cc=None, cd=None):
        cb, cc, cd = cb or ca, cc or ca, cd or ca
        self.tri(a, b, c, ca, cb, cc)
        self.tri(a, c, d, ca, cc, cd)

    def triangles(self):
        return len(self.t) // 3

    def doc(self):
        return {"positions": self.p, "colors": self.c, "triangles": self.t}


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def scale(v, k):
    return [v[0] * k, v[1] * k, v[2] * k]


def around(yaw):
    """The horizontal unit vector at a yaw (degrees) and the one across it."""
    a = math.radians(yaw)
    return [math.sin(a), 0.0, math.cos(a)], [math.cos(a), 0.0, -math.sin(a)]


def blade(m, base, yaw, lean, length, width, low, high, tip=0.25):
    """A flat blade from `base`, leaning `lean` degrees towards `yaw`,
    `width` across at its foot and `tip` of that at its end."""
    out, side = around(yaw)
    l = math.radians(lean)
    top = add(base, add(scale(out, math.sin(l) * length), [0.0, math.cos(l) * length, 0.0]))
    hw, tw = width / 2, width * tip / 2
    m.quad(add(base, scale(side, -hw)), add(base, scale(side, hw)), add(top, scale(side, tw)),
           add(top, scale(side, -tw)), low, low, high, high)
    return top


def arched_leaf(m, base, yaw, rise, reach, droop, width, low, high):
    """A leaf that rises from the stalk and bends down towards its tip."""
    out, side = around(yaw)
    mid = add(base, add(scale(out, reach * 0.5), [0.0, rise, 0.0]))
    tip = add(base, add(scale(out, reach), [0.0, rise - droop, 0.0]))
    hw = width / 2
    m.quad(add(base, scale(side, -hw * 0.4)), add(base, scale(side, hw * 0.4)), add(mid, scale(side, hw)),
           add(mid, scale(side, -hw)), low, low, high, high)
    m.tri(add(mid, scale(side, -hw)), add(mid, scale(side, hw)), tip, high, high, shade(high, 0.9))


def diamond(m, centre, yaw, length, width, colour, tilt=0.0, crossed=True):
    """Two crossed flat diamonds (or one): an ear or a bud, `length` long and
    leaning `tilt` degrees from upright towards `yaw`."""
    out, side = around(yaw)
    t = math.radians(tilt)
    axis = add(scale(out, math.sin(t)), [0.0, math.cos(t), 0.0])
    top, bottom = add(centre, scale(axis, length / 2)), add(centre, scale(axis, -length / 2))
    lo = shade(colour, 0.8)
    for across in ((side, out) if crossed else (side,)):
        a, b = add(centre, scale(across, width / 2)), add(centre, scale(across, -width / 2))
        m.tri(bottom, a, top, lo, colour, colour)
        m.tri(bottom, top, b, lo, colour, colour)


def stalk(m, base, height, radius, low, high, sides=3):
    """A thin upright prism."""
    for k in range(sides):
        a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
        p0 = [base[0] + math.cos(a0) * radius, base[1], base[2] + math.sin(a0) * radius]
        p1 = [base[0] + math.cos(a1) * radius, base[1], base[2] + math.sin(a1) * radius]
        q0 = [p0[0] * 0.7 + base[0] * 0.3, base[1] + height, p0[2] * 0.7 + base[2] * 0.3]
        q1 = [p1[0] * 0.7 + base[0] * 0.3, base[1] + height, p1[2] * 0.7 + base[2] * 0.3]
        m.quad(p0, p1, q1, q0, low, low, high, high)
    return [base[0], base[1] + height, base[2]]


def flower(m, centre, yaw, radius, petals, heart, tilt=25.0, n=8):
    """A flat flower facing out along `yaw`, tipped `tilt` degrees down: a
    ring of petals round a heart."""
    out, side = around(yaw)
    t = math.radians(tilt)
    normal = add(scale(out, math.cos(t)), [0.0, -math.sin(t), 0.0])
    up = add(scale(out, math.sin(t)), [0.0, math.cos(t), 0.0])
    inner = radius * 0.5
    ring = []
    for k in range(n):
        a = 2 * math.pi * k / n
        ring.append(add(centre, add(scale(side, math.cos(a)), scale(up, math.sin(a)))))
    hub = add(centre, scale(normal, 0.02))
    for k in range(n):
        a0, a1 = ring[k], ring[(k + 1) % n]
        mid = 2 * math.pi * (k + 0.5) / n
        petal = add(centre, add(scale(side, math.cos(mid) * radius), scale(up, math.sin(mid) * radius)))
        i0 = add(centre, scale(add(a0, scale(centre, -1)), inner))
        i1 = add(centre, scale(add(a1, scale(centre, -1)), inner))
        m.tri(add(i0, scale(normal, 0.01)), add(i1, scale(normal, 0.01)), hub, heart)
        m.tri(i0, petal, i1, petals, petals, shade(petals, 0.92))


def sheaf(m, centre, yaw, width, height, low, high, head, drooping, teeth=4):
    """A band of stalks `width` across with a row of ears along its top."""
    _, side = around(yaw)
    out = around(yaw + 90)[0]
    a, b = add(centre, scale(side, -width / 2)), add(centre, scale(side, width / 2))
    up = [0.0, height, 0.0]
    m.quad(a, b, add(b, up), add(a, up), low, low, high, high)
    for k in range(teeth):
        t0, t1, tm = k / teeth, (k + 1) / teeth, (k + 0.5) / teeth
        p0 = add(add(scale(a, 1 - t0), scale(b, t0)), scale(up, 0.93))
        p1 = add(add(scale(a, 1 - t1), scale(b, t1)), scale(up, 0.93))
        mid = add(add(scale(a, 1 - tm), scale(b, tm)), up)
        if drooping:
            # A spikelet hangs out and down on a thin stem.
            tip = add(mid, add(scale(out, 0.12 if k % 2 else -0.12), [0.0, -0.1, 0.0]))
            m.tri(p0, p1, tip, shade(head, 0.9), shade(head, 0.9), head)
            m.tri(add(mid, [0.0, 0.1, 0.0]), p0, p1, shade(high, 1.05))
        else:
            m.tri(p0, p1, add(mid, [0.0, 0.16, 0.0]), shade(head, 0.85), shade(head, 0.85), shade(head, 1.1))


def cross(m, width, height, low, high, bands=None):
    """The far shape: two crossed upright quads, coloured from `low` at the
    foot to `high` at the top (or by height bands [(upto, colour), ...])."""
    hw = width / 2
    for a, b in (([-hw, 0, 0], [hw, 0, 0]), ([0, 0, -hw], [0, 0, hw])):
        if not bands:
            m.quad(a, b, [b[0], height, b[2]], [a[0], height, a[2]], low, low, high, high)
            continue
        y0, c0 = 0.0, low
        for y1, c1 in bands:
            m.quad([a[0], y0, a[2]], [b[0], y0, b[2]], [b[0], y1, b[2]], [a[0], y1, a[2]], c0, c0, c1, c1)
            y0, c0 = y1, c1


def clump(rng, count, spread):
    """Stalk feet of a clump: a disc `spread` across."""
    feet = []
    for k in range(count):
        a = 2 * math.pi * (k + rng.random() * 0.6) / count
        r = spread / 2 * math.sqrt(0.15 + 0.85 * rng.random())
        feet.append(([math.sin(a) * r, 0.0, math.cos(a) * r], math.degrees(a)))
    return feet


# ------------------------------------------------------------------ crops

def grain(name, ripe_stalk, ripe_head, height, drooping, rng):
    """Wheat and oat: clumps of stalks with ears (wheat) or sprays (oat)."""
    green, young = ("#7fae48", "#8fae4a") if not drooping else ("#8cbf5c", "#a3c266")
    models = {}
    small = Mesh()
    for foot, yaw in clump(rng, 6, 0.7):
        blade(small, foot, yaw, 18 + rng.random() * 14, 0.28 + rng.random() * 0.1, 0.05,
              shade(hexc(green), 0.7), hexc(green), 0.2)
    models["small"] = small
    medium = Mesh()
    for foot, yaw in clump(rng, 8, 1.1):
        blade(medium, foot, yaw, 10 + rng.random() * 12, height * (0.55 + rng.random() * 0.12), 0.05,
              shade(hexc(young), 0.65), hexc(young), 0.3)
    models["medium"] = medium
    ripe = Mesh()
    stalk_c, head_c = hexc(ripe_stalk), hexc(ripe_head)
    # Sheaves of stalks crossing in a clump, with the ears along their tops:
    # upright spikes on wheat, loose spikelets hanging out on oat.
    for k in range(6):
        yaw = k * 61 + rng.random() * 25
        out, side = around(yaw + 90)
        centre = scale(out, (rng.random() - 0.5) * 0.6)
        sheaf(ripe, centre, yaw, 0.5 + rng.random() * 0.15, height * (0.82 + rng.random() * 0.1),
              shade(stalk_c, 0.72), stalk_c, head_c, drooping)
    models["ripe"] = ripe
    far = Mesh()
    cross(far, 2.0, height * 0.95, shade(stalk_c, 0.9), shade(head_c, 1.05))
    models["ripe_far"] = far
    cut = Mesh()
    stub = hexc("#d6bf6c") if not drooping else hexc("#c9c5a2")
    for foot, yaw in clump(rng, 8, 1.2):
        blade(cut, foot, yaw, 4, 0.12 + rng.random() * 0.05, 0.05, shade(stub, 0.75), stub, 0.9)
    # Straw lying on the ground.
    out, side = around(rng.random() * 360)
    lie = shade(stub, 0.9)
    cut.quad(add(scale(side, -0.5), [0, 0.02, 0]), add(scale(side, 0.5), [0, 0.02, 0]),
             add(add(scale(side, 0.4), scale(out, 0.25)), [0, 0.02, 0]),
             add(add(scale(side, -0.4), scale(out, 0.25)), [0, 0.02, 0]), lie)
    models["cut"] = cut
    return models


def corn(rng):
    leaf, stem, husk, cob, tassel = hexc("#6f8f3a"), hexc("#7d9a42"), hexc("#a9b263"), hexc("#f0c43c"), hexc("#d8c27c")
    models = {}
    small = Mesh()
    for k in range(3):
        arched_leaf(small, [0, 0.02, 0], k * 120 + rng.random() * 30, 0.28, 0.32, 0.12, 0.09,
                    shade(hexc("#5f9e3c"), 0.7), hexc("#5f9e3c"))
    models["small"] = small
    medium = Mesh()
    top = stalk(medium, [0, 0, 0], 1.2, 0.04, shade(hexc("#5f9a3a"), 0.7), hexc("#5f9a3a"))
    for k in range(4):
        arched_leaf(medium, [0, 0.25 + 0.22 * k, 0], k * 95, 0.25, 0.5, 0.25, 0.1,
                    shade(hexc("#5f9a3a"), 0.75), hexc("#6aa840"))
    models["medium"] = medium
    ripe = Mesh()
    for dx, dz, yaw0 in ((-0.3, 0.12, 0.0), (0.3, -0.12, 60.0)):
        foot = [dx, 0.0, dz]
        h = 2.15 + rng.random() * 0.2
        top = stalk(ripe, foot, h, 0.045, shade(stem, 0.6), stem)
        for k in range(4):
            arched_leaf(ripe, add(foot, [0, 0.45 + 0.32 * k, 0]), yaw0 + k * 100, 0.3, 0.8, 0.45, 0.2,
                        shade(leaf, 0.7), leaf)
        # The cob in its husk, half way up, and the tassel on top.
        out, _ = around(yaw0 + 40)
        at = add(foot, add(scale(out, 0.08), [0, h * 0.52, 0]))
        diamond(ripe, at, yaw0 + 40, 0.38, 0.16, husk, tilt=20)
        diamond(ripe, add(at, add(scale(out, 0.04), [0, 0.12, 0])), yaw0 + 40, 0.2, 0.13, cob, tilt=20)
        for k in range(3):
            blade(ripe, top, yaw0 + k * 120, 28, 0.4, 0.07, tassel, shade(tassel, 1.1), 0.2)
    models["ripe"] = ripe
    far = Mesh()
    cross(far, 0.9, 2.3, shade(leaf, 0.6), tassel, bands=[(1.1, leaf), (1.9, shade(leaf, 1.1)), (2.3, tassel)])
    models["ripe_far"] = far
    cut = Mesh()
    stump = hexc("#8e7d4c")
    for k in range(3):
        a = 2 * math.pi * k / 3 + rng.random()
        foot = [math.sin(a) * 0.3, 0.0, math.cos(a) * 0.3]
        stalk(cut, foot, 0.3 + rng.random() * 0.1, 0.05, shade(stump, 0.7), stump, sides=4)
        arched_leaf(cut, add(foot, [0, 0.05, 0]), math.degrees(a) + 40, 0.05, 0.45, 0.05, 0.1,
                    shade(hexc("#9d8c58"), 0.8), hexc("#9d8c58"))
    models["cut"] = cut
    return models


def sunflower(rng):
    stem, leaf, petals, heart = hexc("#5f8a32"), hexc("#4f7a2a"), hexc("#f4c21e"), hexc("#5a3a18")
    models = {}
    small = Mesh()
    stalk(small, [0, 0, 0], 0.14, 0.015, shade(hexc("#5d9a3a"), 0.7), hexc("#5d9a3a"))
    for yaw in (0, 180):
        arched_leaf(small, [0, 0.14, 0], yaw, 0.04, 0.2, 0.02, 0.15, hexc("#5d9a3a"), hexc("#6aab42"))
    models["small"] = small
    medium = Mesh()
    top = stalk(medium, [0, 0, 0], 1.1, 0.04, shade(hexc("#5a9636"), 0.7), hexc("#5a9636"))
    for k in range(4):
        arched_leaf(medium, [0, 0.3 + 0.2 * k, 0], k * 90 + 30, 0.1, 0.4, 0.2, 0.24,
                    shade(hexc("#5a9636"), 0.75), hexc("#62a03a"))
    diamond(medium, add(top, [0, 0.06, 0]), 0, 0.14, 0.12, hexc("#4f8a2e"))
    models["medium"] = medium
    ripe = Mesh()
    h = 1.8 + rng.random() * 0.1
    top = stalk(ripe, [0, 0, 0], h, 0.05, shade(stem, 0.6), stem)
    for k in range(3):
        arched_leaf(ripe, [0, 0.45 + 0.35 * k, 0], k * 130 + 20, 0.12, 0.45, 0.3, 0.3, shade(leaf, 0.7), leaf)
    flower(ripe, add(top, [0, -0.05, 0.14]), 0.0, 0.34, petals, heart)
    models["ripe"] = ripe
    far = Mesh()
    cross(far, 0.8, 1.6, shade(leaf, 0.6), leaf)
    flower(far, [0, 1.75, 0.12], 0.0, 0.36, petals, heart, n=5)
    models["ripe_far"] = far
    cut = Mesh()
    stump = hexc("#5c522a")
    stalk(cut, [0, 0, 0], 0.42, 0.06, shade(stump, 0.7), stump, sides=4)
    arched_leaf(cut, [0, 0.35, 0], 70, 0.0, 0.35, 0.3, 0.22, hexc("#6b5a2a"), hexc("#7a6634"))
    models["cut"] = cut
    return models


# name, component, tag, models, cover colours (small, medium, ripe, cut) and heights
CROPS = [
    ("wheat", "Wheat", "Wheat", lambda rng: grain("wheat", "#c9a13c", "#d59f2e", 1.1, False, rng),
     ("#7fae48", "#8fae4a", "#c9a040", "#cbb56a"), (0.3, 0.7, 1.1, 0.15)),
    ("corn", "Corn", "Corn", corn,
     ("#5f9e3c", "#5f9a3a", "#6f8a3c", "#8f8050"), (0.35, 1.2, 2.3, 0.35)),
    ("sun", "Sunflower", "Sunflower", sunflower,
     ("#5d9a3a", "#5a9636", "#a89a2a", "#6b5f33"), (0.2, 1.1, 1.9, 0.42)),
    ("oat", "Oat", "Oat", lambda rng: grain("oat", "#cdd583", "#f5e9a6", 1.1, True, rng),
     ("#8cbf5c", "#a3c266", "#d8d79c", "#c8c29c"), (0.3, 0.7, 1.1, 0.12)),
]


def renderer(mesh, lod, cover, height):
    r = {"type": "MeshRenderer", "mesh": MESHES + mesh, "material": MATERIAL, "castShadows": False,
         "detail": "crop"}
    if lod:
        r["lod"] = MESHES + lod
    r["cover"] = [round(v, 3) for v in hexc(cover)] + [height]
    return r


def plant(fname, comp, tag, covers, heights):
    root = fname

    def model(name, stage, lod, cover, height, collider=None, model_tag=None, collider_centre=0.0):
        e = {"name": name, "active": False, "position": [0.0, FOOT[stage], 0.0],
             "components": [renderer("%s_%s" % (fname, stage), lod, cover, height)]}
        if model_tag:
            e["tag"] = model_tag
        if collider:
            # 1 m wide and 2 m high in the world, round the middle of the standing crop.
            e["components"].append(trigger((1.0, 2.0, 1.0), center=(0.0, collider_centre, 0.0)))
        return e

    return {
        "name": root,
        "components": [{"type": comp, "planta_mica": root + "/Small", "planta_medie": root + "/Medium",
                        "planta_mare": root + "/Big", "planta_taiata": root + "/Cut"}],
        "children": [
            model("Small", "small", None, covers[0], heights[0]),
            model("Medium", "medium", None, covers[1], heights[1]),
            model("Big", "ripe", "%s_ripe_far" % fname, covers[2], heights[2], collider=True, model_tag=tag,
                  collider_centre=round(heights[2] / 2, 3)),
            model("Cut", "cut", None, covers[3], heights[3], collider=True, model_tag="cut_plant",
                  collider_centre=0.15),
        ],
    }


def compact(doc):
    return (json.dumps(doc, separators=(",", ":")) + "\n").encode()


def outputs():
    out = {"assets/Materials/Plants.json": {"shader": "Standard", "doubleSided": True}}
    for fname, comp, tag, make, covers, heights in CROPS:
        # The same shapes at every run: each crop has its own seeded source.
        models = make(random.Random("furrow-" + fname))
        for stage, m in models.items():
            out["assets/%s%s_%s.json" % (MESHES, fname, stage)] = compact(m.doc())
        out["assets/Plante/%s.json" % fname] = plant(fname, comp, tag, covers, heights)
    return out


def triangle_counts():
    """Triangles of every model, for a look at the budget."""
    counts = {}
    for fname, _, _, make, _, _ in CROPS:
        for stage, m in make(random.Random("furrow-" + fname)).items():
            counts["%s_%s" % (fname, stage)] = m.triangles()
    return counts


if __name__ == "__main__":
    run(outputs, __doc__)
