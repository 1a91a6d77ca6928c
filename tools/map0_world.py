"""The world of map 0 between its roads and fields: hedges and the grass
margins along the fields' edges, rows of trees behind the farm yard and
along the main road, the village's houses dressed as houses (windows, a
chimney, a tree in each garden), the machine dealer's shop by the yard's
road, the railway station, and road signs at the junctions and before the
level crossing. gen_map0.py adds `world()` to the map's root, hands its
scenery to `settle()` and its detail scene to `detail()`.

Everything here is scenery that never moves: its objects carry the static
flag, so that the renderer's culling grid places them once; parts share
their mesh and the default material (a colour each), so that the renderer
draws each kind in one instanced call. Nothing here has a collider but the
buildings: hedges, signs and trees stand off the roads and the headlands.
"""
import math
import random

import map0_regulators
import map0_roads
from contentgen import shape, span

HEDGE = ["#2d6a2a", "#336f2c", "#2a6330"]
MARGIN = "#8fae4a"
TRUNK = "#6b4423"
BIRCH = "#e8e4da"
CROWN = ["#3a8a2e", "#2f7d32", "#4a9a34", "#5a8f2a"]
WINDOW = "#9fc4de"
FRAME = "#f2f2f2"
CHIMNEY = "#8d4a3a"
ROOF = "#3c3c46"
POST = "#9ea3a8"
SIGN_BLUE = "#1f5fb4"
SIGN_WHITE = "#f4f4f4"
SIGN_RED = "#d32f2f"
SIGN_YELLOW = "#f2c230"

VEGETATION_LAYER = 16   # trees, drawn to the tier's vegetation distance
BUSH_LAYER = 9          # hedges
FLAT_LAYER = 11         # with the roads: the fields' margins
BUILDING_LAYER = 4
SIGN_LAYER = 15         # with the fences: street objects

HEADLAND = 22.0         # hedges stand this far out from a field's ground (its headland turns reach 16 m)
# The dealer's shop by the main road south of the yard's road, the station
# north of the railway west of the level crossing.
DEALER_AT = (map0_roads.ROAD_X + map0_roads.ROAD_W / 2 + 11.0, map0_roads.YARD_GATE_Z - 24.0)
STATION_AT = (map0_roads.ROAD_X - 60.0, map0_regulators.RAILWAY_Z)


def r(v):
    return round(v, 2)


def part(name, pos, size, color, mesh="cube", rot=None, layer=None, shadows=True):
    e = shape(name, pos, size, color, mesh=mesh, rot=rot, layer=layer, shadows=shadows, places=2)
    e["static"] = True
    return e


def node(name, pos, children, yaw=0.0, layer=None, components=None):
    e = {"name": name, "position": [r(pos[0]), 0.0, r(pos[1])], "static": True}
    if yaw:
        e["rotation"] = [0.0, r(yaw), 0.0]
    if layer is not None:
        e["layer"] = layer
    if components:
        e["components"] = components
    e["children"] = children
    return e


def settled(e):
    """The static flag on an object and all below it (not into prefabs)."""
    if "prefab" not in e:
        e["static"] = True
        for c in e.get("children", []):
            settled(c)
    return e


# ------------------------------------------------------------------ places

class Ground:
    """Where things may stand: off the roads (by `verge` beyond the road's
    edge), the fields with their headlands, the service points, the yard,
    the water, the tram's loop and the railway."""

    def __init__(self, fields, points, water, yard):
        self.fields, self.points, self.water, self.yard = fields, points, water, yard
        self.roads = [rd.segment() for rd in map0_roads.roads(points)]
        self.pads = map0_roads.pads(points) + map0_roads.junction_pads(points)
        # The world's own buildings: (x, z, reach).
        self.buildings = [DEALER_AT + (14.0,), (STATION_AT[0], STATION_AT[1] + 12.0, 34.0)]

    def road_gap(self, x, z):
        """Distance from the nearest road's edge (negative on a road)."""
        best = 1e9
        for _, a, b, w in self.roads:
            dx, dz = b[0] - a[0], b[1] - a[1]
            t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz)))
            best = min(best, math.hypot(x - a[0] - t * dx, z - a[1] - t * dz) - w / 2)
        for _, (px, pz), rad in self.pads:
            best = min(best, math.hypot(x - px, z - pz) - rad)
        return best

    def free(self, x, z, verge=6.0, headland=HEADLAND, points=40.0):
        half = map0_roads.HALF - 15
        if abs(x) > half or abs(z) > half:
            return False
        if self.road_gap(x, z) < verge:
            return False
        if abs(z - map0_regulators.RAILWAY_Z) < 8 or map0_regulators.keep_clear(x, z):
            return False
        for fx0, fz0, fx1, fz1 in self.fields:
            if fx0 - headland < x < fx1 + headland and fz0 - headland < z < fz1 + headland:
                return False
        for bx, bz, reach in self.buildings:
            if math.hypot(x - bx, z - bz) < reach:
                return False
        for px, pz in self.points.values():
            if abs(x - px) < points and abs(z - pz) < points:
                return False
        for wx, wz, sx, sz in self.water:
            if abs(x - wx) < sx / 2 + 12 and abs(z - wz) < sz / 2 + 12:
                return False
        (x0, z0), (x1, z1) = self.yard
        return not (x0 - 4 < x < x1 + 4 and z0 - 4 < z < z1 + 4)


# ------------------------------------------------------------------ trees

def tree(name, x, z, h, kind):
    """A broadleaf (a round crown over a trunk), a conifer (two cones) or a
    birch (a pale trunk, a narrow crown)."""
    if kind == 0:
        ch = [part("Trunk", (0, h * 0.22, 0), (0.45, h * 0.44, 0.45), TRUNK, mesh="cylinder", layer=VEGETATION_LAYER),
              part("Crown", (0, h * 0.62, 0), (h * 0.55, h * 0.5, h * 0.55), CROWN[0], mesh="sphere",
                   layer=VEGETATION_LAYER),
              part("CrownTop", (h * 0.08, h * 0.82, -h * 0.05), (h * 0.38, h * 0.32, h * 0.38), CROWN[2],
                   mesh="sphere", layer=VEGETATION_LAYER)]
    elif kind == 1:
        ch = [part("Trunk", (0, h * 0.15, 0), (0.4, h * 0.3, 0.4), TRUNK, mesh="cylinder", layer=VEGETATION_LAYER),
              part("Crown", (0, h * 0.45, 0), (h * 0.42, h * 0.5, h * 0.42), CROWN[1], mesh="cone",
                   layer=VEGETATION_LAYER),
              part("CrownTop", (0, h * 0.78, 0), (h * 0.3, h * 0.4, h * 0.3), CROWN[1], mesh="cone",
                   layer=VEGETATION_LAYER)]
    else:
        ch = [part("Trunk", (0, h * 0.3, 0), (0.3, h * 0.6, 0.3), BIRCH, mesh="cylinder", layer=VEGETATION_LAYER),
              part("Crown", (0, h * 0.68, 0), (h * 0.3, h * 0.55, h * 0.3), CROWN[3], mesh="sphere",
                   layer=VEGETATION_LAYER)]
    return node(name, (x, z), ch, layer=VEGETATION_LAYER)


def tree_row(prefix, a, b, step, ground, rnd, kinds=(0, 1, 2), tall=(8.0, 13.0), verge=6.0, headland=HEADLAND):
    """Trees every `step` metres from a to b, a little off the line, only
    where the ground is free."""
    length, _, _ = span(a, b)
    n = max(1, int(length // step))
    out = []
    for i in range(n + 1):
        t = i / n
        x = a[0] + (b[0] - a[0]) * t + rnd.uniform(-1.2, 1.2)
        z = a[1] + (b[1] - a[1]) * t + rnd.uniform(-1.2, 1.2)
        if not ground.free(x, z, verge=verge, headland=headland, points=25.0):
            continue
        out.append(tree("%s%d" % (prefix, len(out)), x, z, rnd.uniform(*tall), kinds[rnd.randrange(len(kinds))]))
    return out


def trees(ground, rnd):
    """A windbreak north of the farm yard (behind its barn, shed and house,
    seen from the yard over their roofs) and east of it, and an avenue
    along the main road between the yard and the village."""
    (x0, z0), (x1, z1) = ground.yard
    rows = []
    rows += tree_row("YardNorth", (x0 - 10, z1 + 14), (x1 + 8, z1 + 14), 7.0, ground, rnd, tall=(10.0, 15.0),
                     headland=18.0)
    rows += tree_row("YardNorthBack", (x0 - 6, z1 + 22), (x1 + 4, z1 + 22), 9.0, ground, rnd, kinds=(1,),
                     tall=(12.0, 17.0), headland=18.0)
    rows += tree_row("YardSouth", (x0 - 10, z0 - 38), (x1, z0 - 38), 8.0, ground, rnd, headland=18.0)
    x = map0_roads.ROAD_X
    for side in (-1, 1):
        rows += tree_row("Avenue%s" % ("W" if side < 0 else "E"), (x + side * 12, -560.0), (x + side * 12, 560.0),
                         24.0, ground, rnd, kinds=(0, 2), tall=(9.0, 13.0), verge=7.0)
    return node("WorldTrees", (0, 0), rows, layer=VEGETATION_LAYER)


# ------------------------------------------------------------------ fields

def hedges(ground):
    """Hedges round the fields beyond their headlands, in pieces of 6 m
    with gaps where a road, a point, the yard or another field is near; and
    each field's margin: a strip of paler grass along its ground's edge."""
    out = []
    margins = []
    for fi, (fx0, fz0, fx1, fz1) in enumerate(ground.fields):
        d = HEADLAND + 1.0
        sides = [((fx0 - d, fz0 - d), (fx1 + d, fz0 - d)), ((fx1 + d, fz0 - d), (fx1 + d, fz1 + d)),
                 ((fx1 + d, fz1 + d), (fx0 - d, fz1 + d)), ((fx0 - d, fz1 + d), (fx0 - d, fz0 - d))]
        k = 0
        for a, b in sides:
            length, yaw, _ = span(a, b)
            n = int(length // 6.0)
            for i in range(n):
                t = (i + 0.5) / n
                x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                # A gap in the middle of each side to drive through.
                if abs(t - 0.5) * length < 8.0:
                    continue
                # The other fields' headlands and the rest keep the hedge out.
                if not ground.free(x, z, verge=5.0, headland=HEADLAND, points=30.0):
                    continue
                h = 1.5 + 0.3 * ((i * 7 + fi) % 3)
                out.append(part("Hedge%d_%d" % (fi, k), (x, h / 2, z), (1.6, h, length / n + 0.4), HEDGE[(i + fi) % 3],
                                rot=(0, yaw, 0), layer=BUSH_LAYER))
                k += 1
        w = 1.5
        cx, cz, sx, sz = (fx0 + fx1) / 2, (fz0 + fz1) / 2, fx1 - fx0, fz1 - fz0
        for name, pos, size in (("S", (cx, fz0 - w / 2), (sx + 2 * w, w)), ("N", (cx, fz1 + w / 2), (sx + 2 * w, w)),
                                ("W", (fx0 - w / 2, cz), (w, sz)), ("E", (fx1 + w / 2, cz), (w, sz))):
            margins.append(part("Margin%d%s" % (fi, name), (pos[0], 0.012, pos[1]), (size[0], 1.0, size[1]), MARGIN,
                                mesh="plane", layer=FLAT_LAYER, shadows=False))
    return [node("Hedges", (0, 0), out, layer=BUSH_LAYER), node("FieldMargins", (0, 0), margins, layer=FLAT_LAYER)]


# ------------------------------------------------------------------ buildings

def house_front(w, h, d):
    """Windows either side of the door on the front (+z), two upstairs when
    the house is tall enough, and a chimney on the roof."""
    ch = []
    zf = d / 2 + 0.06
    for i, x in enumerate((-w * 0.32, w * 0.32)):
        ch.append(part("Window%d" % i, (x, h * 0.42, zf), (1.3, 1.2, 0.1), WINDOW, layer=BUILDING_LAYER))
        ch.append(part("Sill%d" % i, (x, h * 0.42 - 0.66, zf + 0.04), (1.5, 0.12, 0.16), FRAME, layer=BUILDING_LAYER))
    if h >= 6.0:
        for i, x in enumerate((-w * 0.25, 0.0, w * 0.25)):
            ch.append(part("Upper%d" % i, (x, h * 0.8, zf), (1.1, 1.0, 0.1), WINDOW, layer=BUILDING_LAYER))
    for i, x in enumerate((-w * 0.3, w * 0.3)):
        ch.append(part("Back%d" % i, (x, h * 0.45, -zf), (1.2, 1.1, 0.1), WINDOW, layer=BUILDING_LAYER))
    ch.append(part("Chimney", (w * 0.28, h * 1.3, -d * 0.15), (0.8, h * 0.5, 0.8), CHIMNEY, layer=BUILDING_LAYER))
    return ch


def dress_houses(group, rnd):
    """The village's houses (barns of the map's own shape) get windows and a
    chimney, and a tree in the garden behind each."""
    gardens = []
    for house in group["children"]:
        w, h, d = next(k["size"] for k in house["components"] if k["type"] == "BoxCollider")
        house["children"] += house_front(w, h, d)
        # The garden: behind the house (its -z), turned with it.
        yaw = math.radians(house.get("rotation", [0, 0, 0])[1])
        back = d / 2 + 5.0
        gx = house["position"][0] - math.sin(yaw) * back + math.cos(yaw) * w * 0.25
        gz = house["position"][2] - math.cos(yaw) * back - math.sin(yaw) * w * 0.25
        gardens.append(tree("Garden%d" % len(gardens), gx, gz, rnd.uniform(6.0, 10.0), len(gardens) % 3))
    settled(group)
    return node("VillageGardens", (0, 0), gardens, layer=VEGETATION_LAYER)


def building(name, pos, size, wall, yaw, roof=ROOF, extra=()):
    w, h, d = size
    return node(name, pos, [
        part("Walls", (0, h / 2, 0), (w, h, d), wall, layer=BUILDING_LAYER),
        part("Roof", (0, h + 0.2, 0), (w + 0.6, 0.4, d + 0.6), roof, layer=BUILDING_LAYER),
    ] + list(extra), yaw=yaw, layer=BUILDING_LAYER,
        components=[{"type": "BoxCollider", "size": [w, h, d], "center": [0, h / 2, 0]}])


def dealer_shop():
    """The machine dealer: a showroom with a glass front facing the main
    road at the yard's road, a red tractor-red band and a sign on a mast."""
    x, z = DEALER_AT
    w, h, d = 16.0, 5.0, 10.0
    front = [
        part("Glass", (0, 2.0, d / 2 + 0.06), (w * 0.8, 3.0, 0.1), WINDOW, layer=BUILDING_LAYER),
        part("Band", (0, h - 0.6, d / 2 + 0.08), (w, 0.9, 0.12), SIGN_RED, layer=BUILDING_LAYER),
        part("Door", (0, 1.2, d / 2 + 0.1), (2.2, 2.4, 0.1), FRAME, layer=BUILDING_LAYER),
        part("Mast", (w / 2 + 2.0, 3.5, d / 2 + 1.0), (0.25, 7.0, 0.25), POST, mesh="cylinder", layer=BUILDING_LAYER),
        part("Board", (w / 2 + 2.0, 6.6, d / 2 + 1.0), (2.6, 1.4, 0.2), SIGN_RED, layer=BUILDING_LAYER),
        part("BoardMark", (w / 2 + 2.0, 6.6, d / 2 + 1.12), (1.6, 0.5, 0.05), SIGN_WHITE, layer=BUILDING_LAYER),
    ]
    # Door (+z) to the road, west: yaw -90.
    return building("DealerShop", (x, z), (w, h, d), "#eceff1", -90.0, extra=front)


def station():
    """The railway station north of the line, west of the level crossing:
    its hall, a platform along the track and a canopy over it."""
    x, z = STATION_AT
    w, h, d = 20.0, 6.0, 9.0
    hall = building("StationHall", (x, z + 16.0), (w, h, d), "#e8c9a0", 180.0, roof="#8d3b2f", extra=[
        part("Door", (0, 1.3, d / 2 + 0.06), (2.4, 2.6, 0.1), "#6d4c41", layer=BUILDING_LAYER),
        part("Clock", (0, h - 1.0, d / 2 + 0.08), (1.0, 1.0, 0.1), SIGN_WHITE, mesh="cylinder", rot=(90, 0, 0),
             layer=BUILDING_LAYER),
    ] + [part("Window%d" % i, (xx, 2.0, d / 2 + 0.06), (1.4, 1.6, 0.1), WINDOW, layer=BUILDING_LAYER)
         for i, xx in enumerate((-7.0, -4.0, 4.0, 7.0))])
    platform = [part("Platform", (0, 0.3, 0), (60.0, 0.6, 4.0), "#b9b5aa", layer=BUILDING_LAYER),
                part("Edge", (0, 0.61, -1.8), (60.0, 0.02, 0.3), SIGN_YELLOW, layer=BUILDING_LAYER, shadows=False),
                part("Canopy", (0, 3.6, 0.5), (24.0, 0.25, 3.4), "#5d6d7e", layer=BUILDING_LAYER)]
    platform += [part("Pillar%d" % i, (xx, 1.95, 1.6), (0.22, 3.3, 0.22), POST, mesh="cylinder", layer=BUILDING_LAYER)
                 for i, xx in enumerate((-11.0, -3.7, 3.7, 11.0))]
    return [hall, node("StationPlatform", (x, z + 5.5), platform, layer=BUILDING_LAYER)]


def sell_intake(name, at, sign_at, sign_yaw, pad=True):
    """What makes a sell point read as the grain buyer's: a concrete pad
    under the point's trigger with the intake's grate where a trailer tips,
    the elevator's leg between the station's two silos (they stand 14 m
    east of the point) with a gallery across their tops, and a board by
    the way in. Where the point's road ends in a turning circle on the
    point, the circle is the pad (`pad` False)."""
    x, z = at
    leg = [part("Leg", (0, 12.0, 0), (1.4, 24.0, 1.4), "#c9ccd0", layer=BUILDING_LAYER),
           part("Head", (0, 24.6, 0), (2.0, 1.2, 2.0), "#9ea3a8", layer=BUILDING_LAYER),
           part("Arm", (1.75, 19.6, 0), (3.5, 0.6, 0.6), "#9ea3a8", layer=BUILDING_LAYER),
           part("Gallery", (3.5, 19.4, 0), (1.0, 0.5, 10.0), "#9ea3a8", layer=BUILDING_LAYER)]
    board = [part("PostL", (-1.0, 1.1, 0), (0.12, 2.2, 0.12), POST, mesh="cylinder", layer=SIGN_LAYER),
             part("PostR", (1.0, 1.1, 0), (0.12, 2.2, 0.12), POST, mesh="cylinder", layer=SIGN_LAYER),
             part("Board", (0, 2.4, 0.08), (2.6, 1.2, 0.08), SIGN_YELLOW, layer=SIGN_LAYER),
             part("Grain", (0, 2.4, 0.13), (1.8, 0.3, 0.03), "#b5832a", layer=SIGN_LAYER, shadows=False)]
    ground = [part("IntakePad", (0, 0.0125, 0), (12.0, 0.025, 12.0), "#a8a49a", layer=FLAT_LAYER, shadows=False),
              part("Grate", (0, 0.03, 0), (3.0, 0.015, 4.0), "#2b2b2e", layer=FLAT_LAYER, shadows=False)]
    return node(name, at, (ground if pad else []) + [
        node("Elevator", (10.5, 4.5), leg, layer=BUILDING_LAYER,
             components=[{"type": "BoxCollider", "size": [1.4, 24.0, 1.4], "center": [0, 12.0, 0]}]),
        node("SellBoard", (sign_at[0] - x, sign_at[1] - z), board, yaw=sign_yaw, layer=SIGN_LAYER),
    ])


# ------------------------------------------------------------------ signs

def sign(name, pos, yaw, plate):
    """A post with its plate, facing `yaw` (the plate's face to +z)."""
    return node(name, pos, [part("Post", (0, 1.25, 0), (0.09, 2.5, 0.09), POST, mesh="cylinder", layer=SIGN_LAYER)] + plate,
                yaw=yaw, layer=SIGN_LAYER)


def direction_plate(color, side):
    """A plate with a white arrow pointing to the plate's +x (`side` 1) or
    -x (-1), as a driver facing it sees its right or left."""
    return [part("Plate", (0, 2.35, 0.06), (1.6, 0.55, 0.06), color, layer=SIGN_LAYER),
            part("Arrow", (0.35 * side, 2.35, 0.1), (0.6, 0.14, 0.02), SIGN_WHITE, layer=SIGN_LAYER, shadows=False),
            part("Tip", (0.65 * side, 2.35, 0.1), (0.22, 0.22, 0.02), SIGN_WHITE, rot=(0, 0, 45), layer=SIGN_LAYER,
                 shadows=False)]


def warning_plate():
    """A red-rimmed triangle, point up."""
    return [part("Rim", (0, 2.3, 0.06), (0.9, 0.8, 0.05), SIGN_RED, mesh="pyramid", rot=(90, 0, 0), layer=SIGN_LAYER),
            part("Face", (0, 2.28, 0.09), (0.62, 0.55, 0.03), SIGN_WHITE, mesh="pyramid", rot=(90, 0, 0),
                 layer=SIGN_LAYER, shadows=False)]


def name_plate():
    return [part("Plate", (0, 2.3, 0.06), (1.4, 0.7, 0.06), SIGN_YELLOW, layer=SIGN_LAYER),
            part("Line", (0, 2.3, 0.1), (1.1, 0.1, 0.02), "#222226", layer=SIGN_LAYER, shadows=False)]


def signs(ground, points, colors, lamps):
    """A direction sign in the point's colour where each spur leaves its
    road, warning triangles on the main road before the level crossing, and
    the village's name where its streets come in."""
    out = []

    def spot_ok(p):
        return ground.road_gap(*p) > 0.8 and all(math.hypot(p[0] - q[0], p[1] - q[1]) > 3.0 for q in lamps)

    def facing(d):
        # The plate's face (+z) turned toward a driver coming along -d.
        return math.degrees(math.atan2(-d[0], -d[1]))

    ends = {"ToSell0": "SellPoint", "ToSell1": "SellPoint2", "ToWoodSell": "WoodSellPoint", "ToWoodYard": "WoodYard",
            "ToHayYard": "HayYard", "ToFuel": "FuelPoint", "ToAnimals": "AnimalsPoint", "ToYard": None}
    for rd in map0_roads.roads(points):
        if rd.name not in ends:
            continue
        d = map0_roads.direction(rd.a, rd.b)
        rt = map0_roads.right_of(d)
        # On the verge of the road it leaves, on the spur's side, a little
        # before the junction for a driver coming either way.
        spot = None
        for back in (10.0, 14.0, 18.0, 22.0):
            for s in (1, -1):
                p = (rd.a[0] + d[0] * 6.5 + rt[0] * s * back, rd.a[1] + d[1] * 6.5 + rt[1] * s * back)
                if spot_ok(p):
                    spot = p, s
                    break
            if spot:
                break
        if not spot:
            continue
        p, s = spot
        color = colors.get(ends[rd.name]) if ends[rd.name] else "#7b4a3a"
        yaw = facing((-rt[0] * s, -rt[1] * s))
        # The plate's +x in the world, against the way the spur goes.
        plus_x = (math.cos(math.radians(yaw)), -math.sin(math.radians(yaw)))
        side = 1 if plus_x[0] * d[0] + plus_x[1] * d[1] > 0 else -1
        out.append(sign("Sign_" + rd.name, p, yaw, direction_plate(color or SIGN_BLUE, side)))
    # Before the level crossing, both ways on the main road.
    x, z = map0_regulators.LEVEL_CROSSING
    w = map0_roads.ROAD_W / 2 + 1.2
    # On the right of the way in, as the village's name plates.
    for name, p, d in (("Sign_CrossingS", (x + w, z - 60.0), (0.0, 1.0)), ("Sign_CrossingN", (x - w, z + 60.0), (0.0, -1.0))):
        if spot_ok(p):
            out.append(sign(name, p, facing(d), warning_plate()))
    vx, vz = map0_roads.VILLAGE
    for name, p, d in (("Sign_VillageW", (vx - 150.0, vz - 5.5 - map0_roads.PAVEMENT_W), (1.0, 0.0)),
                       ("Sign_VillageE", (vx + 150.0, vz + 5.5 + map0_roads.PAVEMENT_W), (-1.0, 0.0)),
                       ("Sign_VillageS", (vx + 5.5, 140.0), (0.0, 1.0))):
        if spot_ok(p):
            out.append(sign(name, p, facing(d), name_plate()))
    return node("RoadSigns", (0, 0), out, layer=SIGN_LAYER)


# ------------------------------------------------------------------ the map

def lamp_spots(points):
    nodes, _ = map0_roads.network(points)
    lamps = map0_regulators.street_lamps(points, nodes)
    return [(c["position"][0], c["position"][2]) for c in lamps.get("children", [])]


def world(fields, points, colors, water, yard):
    """The map's root gets these: hedges and margins, trees, the dealer,
    the station, the signs and the sell points' intakes."""
    ground = Ground(fields, points, water, yard)
    rnd = random.Random(44)
    out = hedges(ground)
    out.append(trees(ground, rnd))
    out.append(dealer_shop())
    out += station()
    out.append(signs(ground, points, colors, lamp_spots(points)))
    (x0, z0), (x1, z1) = points["SellPoint"], points["SellPoint2"]
    out.append(sell_intake("SellIntake0", (x0, z0), (x0 - 8.0, z0 + 7.0), -90.0))
    out.append(sell_intake("SellIntake1", (x1, z1), (x1 - 12.0, z1 + 12.0), 0.0, pad=False))
    return [node("World", (0, 0), out)]


def settle(children, names=("Ground", "Roads", "FarmYard", "Yards", "Railway")):
    """The map's own scenery that never moves (by group name) takes the
    static flag."""
    for c in children:
        if c.get("name") in names:
            settled(c)


def detail(root):
    """The detail scene's trees, rocks and bushes take the static flag."""
    return settled(root)
