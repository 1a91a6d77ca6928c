#!/usr/bin/env python3
"""Writes the world of map 0: assets/Maps/Map0.json (ground, roads, farm yard,
village, yards, fuel station, animal market, the spawn, purchase, rescue and
animal points, the farm-level buildings, the traffic prefab, the fields
prefab and the minimap's flat copy of the map on the marker plane) and
assets/Scenes/Map0_B.json (the detail layer: trees, bushes and rocks; the
street lamps come with the traffic's regulators, tools/map0_regulators.py;
hedges, tree rows, the dealer, the station and road signs with
tools/map0_world.py). It takes where the fields, service points and water are from
tools/gen_map0_fields.py, as that generator writes them to
assets/Maps/Map0_fields.json (built here again, not read from the file, so
that --check also fails when the fields generator has changed and the map
was not rebuilt): after a change there, run both.

Run from the repository root:  python3 tools/gen_map0.py [--check]
The output is committed; tests/gameplay checks it against this generator.
The map is 2 x 2 km, centred on the origin; y is up, z is north.
"""
import math
import random

import gen_map0_fields
import map0_decor
import map0_livestock
import map0_regulators
import map0_roads
import map0_surfaces
import map0_world
from contentgen import generated_by, load, mesh_renderer, run, shape, span
from map0_roads import HALF, RING, ROAD_W, ROAD_X, VILLAGE, YARD_GATE_Z
# Flat things on the ground keep a few centimetres apart so that they do not
# flicker against each other far away: grass at 0, the yard's gravel up to
# 0.03, roads 0.02 to 0.06 (their tops clear of the gravel), road paint above.
ROAD_Y = 0.04          # centre of a road's slab
ROAD_H = 0.04
ROAD_TOP = ROAD_Y + ROAD_H / 2
PAD_TOP = 0.03
PAVEMENT_H = 0.12      # a kerb's height above the grass

# Strong, flat colours.
GRASS = "#5d9b3a"
ROAD = "#3b3b3f"
PAVEMENT = "#b9b5aa"
LINE = "#f2f2f2"
YARD = "#bcaa84"
BARN = "#b3261e"
ROOF = "#3c3c46"
SILO = "#d7d7d2"
WALL = ["#f4e3b5", "#e8b48a", "#cfe0f0", "#f7f3ea", "#e8d36a"]
TRUNK = "#6b4423"
LEAVES = ["#2f7d32", "#3f8f2a", "#1f6a3a"]
FENCE = "#8a5a2b"
FENCE_POST = "#6e4522"
HAY = "#e3c04a"
LOGS = "#8b5a2b"
FUEL = "#e53935"
MARKET = "#2b6cb0"
RAIL = "#5b4636"
STEEL = "#9ea3a8"

# The fields prefab (tools/gen_map0_fields.py writes it) places the fields,
# the service points and the water; the roads reach each point, and nothing
# of the scenery stands on a field.
def read_fields_prefab():
    doc = load(gen_map0_fields.build())
    fields, points, looks, water = [], {}, {}, []
    for c in doc["children"]:
        pos = c.get("position", [0.0, 0.0, 0.0])
        if c.get("tag") == "farm":
            ground = next(ch for ch in c.get("children", []) if ch["name"] == "Ground")
            gx, _, gz = ground["position"]
            sx, _, sz = ground["scale"]
            x, z = pos[0] + gx, pos[2] + gz
            fields.append((x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2))
        elif c.get("tag") == "Water":
            size = next(k["size"] for k in c["components"] if k["type"] == "BoxCollider")
            water.append((pos[0], pos[2], size[0], size[2]))
        elif c.get("tag"):
            points[c["name"]] = (pos[0], pos[2])
            looks[c["name"]] = first_color(c)
    return fields, points, looks, water


def first_color(o):
    """The colour of the first renderer in an object's tree (a service
    point's sign), white without one."""
    for k in o.get("components", []):
        if k["type"] == "MeshRenderer" and "color" in k:
            return k["color"]
    for ch in o.get("children", []):
        c = first_color(ch)
        if c:
            return c
    return None


FIELDS, POINTS, POINT_COLORS, WATER = read_fields_prefab()
SELL = [POINTS["SellPoint"], POINTS["SellPoint2"]]
WOOD_SELL = POINTS["WoodSellPoint"]
WOOD_YARD = POINTS["WoodYard"]
HAY_YARD = POINTS["HayYard"]
FUEL_POINT = POINTS["FuelPoint"]
ANIMALS = POINTS["AnimalsPoint"]

# Farm yard, west of fields 0 and 1 (which start at x = 40). The start
# points fill its middle (x -62..-14, z -60..4), the purchase points stand
# along its east side (x 18) and the rescue points south of it; the open
# ground east of the start points (x -8..10) is kept free for parking.
# The road from the main road comes in at YARD_GATE_Z, on the west side.
YARD_MIN = (map0_roads.YARD_WEST, -95.0)
YARD_MAX = (30.0, 45.0)
FARM_LEVEL_AT = (-6.0, 30.0)  # the stable of the farm level, on the north side

N_START = 25
N_PURCHASE = 4
N_RESCUE = 26


def r(v):
    return round(v, 2)


def box(name, pos, size, color, mesh="cube", rot=None, layer=None, tag=None):
    return shape(name, pos, size, color, mesh=mesh, rot=rot, layer=layer, tag=tag, places=2)


def group(name, children, pos=(0.0, 0.0, 0.0), layer=None):
    e = {"name": name, "position": [r(p) for p in pos], "children": children}
    if layer is not None:
        e["layer"] = layer
    return e


def road(name, a, b, width=ROAD_W):
    """A straight stretch from a to b (x, z), with a centre line."""
    length, yaw, (mx, mz) = span(a, b)
    e = box(name, (mx, ROAD_Y, mz), (width, ROAD_H, length + width), ROAD, rot=(0, yaw, 0), layer=11)
    # The paint: 15 cm wide, 1 cm proud of the road (in the slab's own scale).
    e["children"] = [{"name": "Line", "position": [0, 0.5 + 0.005 / ROAD_H, 0],
                      "scale": [r(0.15 / width), r(0.01 / ROAD_H), 0.97], "layer": 11,
                      "components": [mesh_renderer("cube", LINE, shadows=False)]}]
    return e


def road_segments():
    """Every stretch of road: (name, from, to, width), from the roads' one
    description (tools/map0_roads.py), which the traffic graph is laid on too."""
    return [rd.segment() for rd in map0_roads.roads(POINTS)]


def disc(name, centre, radius):
    """A round patch of road (a turning circle, a junction's corners): its
    top a centimetre under the slabs', so that their paint stays on top."""
    return box(name, (centre[0], ROAD_Y - 0.005, centre[1]), (2 * radius, ROAD_H - 0.01, 2 * radius), ROAD,
               mesh="cylinder", layer=11)


def pavement(name, a, b):
    length, yaw, (mx, mz) = span(a, b)
    return box(name, (mx, PAVEMENT_H / 2, mz), (map0_roads.PAVEMENT_W, PAVEMENT_H, length), PAVEMENT,
               rot=(0, yaw, 0), layer=11)


def road_network():
    ch = [road(n, a, b, w) for n, a, b, w in road_segments()]
    ch += [disc(n, c, rad) for n, c, rad in map0_roads.pads(POINTS) + map0_roads.junction_pads(POINTS)]
    ch += [pavement(n, a, b) for n, a, b in map0_roads.pavements(POINTS)]
    return group("Roads", ch, layer=11)


def barn(name, pos, size, color=BARN, yaw=0.0):
    """Walls, a roof and a door on the +z side (yaw 180 puts the door south)."""
    w, h, d = size
    return {"name": name, "position": [r(p) for p in pos], "rotation": [0, yaw, 0], "layer": 4,
            "components": [{"type": "BoxCollider", "size": [w, h, d], "center": [0, h / 2, 0]}],
            "children": [
                box("Walls", (0, h / 2, 0), (w, h, d), color, layer=4),
                box("Roof", (0, h + h * 0.25, 0), (w * 1.05, h * 0.5, d * 1.05), ROOF, mesh="pyramid", layer=4),
                box("Door", (0, h * 0.35, d / 2 + 0.05), (w * 0.4, h * 0.7, 0.1), "#f2f2f2", layer=4),
            ]}


def silo(name, pos, radius, height):
    return {"name": name, "position": [r(p) for p in pos], "layer": 4,
            "components": [{"type": "BoxCollider", "size": [radius * 2, height, radius * 2], "center": [0, height / 2, 0]}],
            "children": [
                box("Body", (0, height / 2, 0), (radius * 2, height, radius * 2), SILO, mesh="cylinder", layer=4),
                box("Cap", (0, height + radius * 0.4, 0), (radius * 2, radius * 0.8, radius * 2), STEEL, mesh="cone", layer=4),
            ]}


def fence_line(name, a, b, layer=15):
    """A wooden fence from a to b: two rails on posts about 3 m apart (a
    solid board would read as a wall from the yard)."""
    length, yaw, (mx, mz) = span(a, b)
    ch = [box("RailLow", (0, 0.5, 0), (0.08, 0.12, length), FENCE, layer=layer),
          box("RailHigh", (0, 1.0, 0), (0.08, 0.12, length), FENCE, layer=layer)]
    n = max(1, int(round(length / 3.0)))
    for i in range(n + 1):
        ch.append(box("Post%d" % i, (0, 0.6, -length / 2 + length * i / n), (0.14, 1.2, 0.14), FENCE_POST, layer=layer))
    return {"name": name, "position": [r(mx), 0.0, r(mz)], "rotation": [0, r(yaw), 0],
            "layer": layer, "children": ch}


def farm_yard():
    (x0, z0), (x1, z1) = YARD_MIN, YARD_MAX
    ch = [box("Pad", ((x0 + x1) / 2, PAD_TOP / 2, (z0 + z1) / 2), (x1 - x0, PAD_TOP, z1 - z0), YARD, layer=11)]
    # The buildings line the north side with their doors to the yard.
    ch.append(barn("Barn", (-60.0, 0.0, 30.0), (18.0, 8.0, 12.0), yaw=180.0))
    ch.append(barn("Shed", (-30.0, 0.0, 36.0), (24.0, 6.0, 8.0), color="#7a8a99", yaw=180.0))
    ch.append(barn("House", (10.0, 0.0, 34.0), (10.0, 6.0, 8.0), color=WALL[0], yaw=180.0))
    ch.append(silo("Silo0", (20.0, 0.0, -80.0), 3.0, 14.0))
    ch.append(silo("Silo1", (27.0, 0.0, -80.0), 3.0, 14.0))
    gate = ROAD_W / 2 + 4
    ch.append(fence_line("FenceW0", (x0, z0), (x0, YARD_GATE_Z - gate)))
    ch.append(fence_line("FenceW1", (x0, YARD_GATE_Z + gate), (x0, z1)))
    ch.append(fence_line("FenceN", (x0, z1), (x1, z1)))
    ch.append(fence_line("FenceS", (x0, z0), (x1 - 20, z0)))
    return group("FarmYard", ch)


def spawn_points():
    """25 start points in five rows of five, facing east across the open yard
    towards fields 0 and 1 (a machine's length fits the 12 m between columns);
    the starting set uses 0, 2, 4, 7, 10, 15 and 24."""
    pts = []
    for i in range(N_START):
        row, col = divmod(i, 5)
        x = -62.0 + col * 12.0
        z = -60.0 + row * 16.0
        pts.append({"name": "Start%d" % i, "position": [r(x), 0.0, r(z)], "rotation": [0.0, 90.0, 0.0]})
    return group("SpawnPointsStart", pts)


def purchase_points():
    pts = []
    for i in range(N_PURCHASE):
        pts.append({"name": "Buy%d" % i, "position": [18.0, 0.0, r(-50.0 + i * 18.0)],
                    "components": [{"type": "BuyPosition"},
                                   {"type": "BoxCollider", "isTrigger": True, "size": [6.0, 4.0, 10.0],
                                    "center": [0.0, 2.0, 0.0]}]})
    return group("SpawnPointsPurchased", pts)


def rescue_points():
    pts = []
    for i in range(N_RESCUE):
        row, col = divmod(i, 13)
        pts.append({"name": "Rescue%d" % i, "position": [r(-72.0 + col * 8.0), 0.0, r(-110.0 - row * 14.0)],
                    "rotation": [0, 0, 0]})
    return group("RescuePoints", pts)


def animal_points():
    return map0_livestock.spawn_points(ANIMALS)


def farm_levels():
    """One building set per farm-yard level, all on the same spot on the
    north side of the yard; the pause menu shows the one of the current
    level, and a new game starts at level 0 (the other two hidden)."""
    x, z = FARM_LEVEL_AT
    lv = []
    lv.append(group("FarmLevel0", [barn("Stable", (x, 0.0, z), (8.0, 4.0, 10.0), color="#9c6b3c", yaw=180.0)]))
    lv.append(group("FarmLevel1", [barn("Stable", (x, 0.0, z), (12.0, 6.0, 16.0), color="#c0392b", yaw=180.0),
                                   silo("Silo", (24.0, 0.0, 26.0), 2.5, 10.0)]))
    lv.append(group("FarmLevel2", [barn("Stable", (x, 0.0, z), (14.0, 8.0, 22.0), color="#8e44ad", yaw=180.0),
                                   silo("Silo", (24.0, 0.0, 26.0), 3.0, 16.0),
                                   silo("Silo2", (24.0, 0.0, 36.0), 3.0, 16.0)]))
    lv[1]["active"] = False
    lv[2]["active"] = False
    return group("FarmLevels", lv)


def village():
    vx, vz = VILLAGE
    rnd = random.Random(7)
    houses = []
    k = 0
    for side in (-1, 1):
        for i in range(6):
            x = vx - 150 + i * 28.0
            z = vz + side * 18.0
            w, h, d = 9.0 + rnd.random() * 4, 5.0 + rnd.random() * 4, 8.0
            houses.append(barn("House%d" % k, (x, 0.0, z), (w, h, d), color=WALL[k % len(WALL)],
                               yaw=0.0 if side < 0 else 180.0))
            k += 1
        for i in range(4):
            x = vx + side * 18.0
            z = vz + 40 + i * 30.0
            houses.append(barn("House%d" % k, (x, 0.0, z), (8.0, 6.0, 9.0), color=WALL[k % len(WALL)],
                               yaw=90.0 if side < 0 else -90.0))
            k += 1
    # The junction's lights and the pedestrian crossing come with the
    # traffic's regulators (map0_regulators.py).
    g = group("VillageHouses", houses)
    return [g, map0_world.dress_houses(g, rnd)]


def yards():
    ch = []
    wx, wz = WOOD_YARD
    for i in range(6):
        ch.append(box("LogStack%d" % i, (wx + 20 + (i % 3) * 6, 0.6, wz - 12 + (i // 3) * 24), (1.2, 5.0, 1.2), LOGS,
                      mesh="cylinder", rot=(90, 0, 0), layer=14))
    ch.append(barn("WoodShed", (wx, 0.0, wz + 22), (16.0, 6.0, 8.0), color="#6d4c41"))
    hx, hz = HAY_YARD
    for i in range(8):
        ch.append(box("Bale%d" % i, (hx - 18 + (i % 4) * 3, 0.8, hz + 14 + (i // 4) * 3), (1.6, 1.6, 1.6), HAY,
                      mesh="cylinder", rot=(0, 0, 90), layer=14))
    ch.append(barn("HayBarn", (hx + 22, 0.0, hz), (14.0, 7.0, 10.0), color="#d4a017"))
    fx, fz = FUEL_POINT
    ch.append({"name": "FuelStation", "position": [fx, 0.0, fz], "layer": 4, "children": [
        box("Canopy", (0, 5.0, 0), (12.0, 0.4, 8.0), FUEL, layer=4),
        box("PostA", (-5, 2.5, 0), (0.4, 5.0, 0.4), STEEL, mesh="cylinder", layer=4),
        box("PostB", (5, 2.5, 0), (0.4, 5.0, 0.4), STEEL, mesh="cylinder", layer=4),
        box("Pump0", (-2, 0.8, 0), (0.8, 1.6, 0.6), "#fbc02d", layer=4),
        box("Pump1", (2, 0.8, 0), (0.8, 1.6, 0.6), "#fbc02d", layer=4),
        barn("Shop", (-14.0, 0.0, 0.0), (8.0, 4.0, 6.0), color="#eeeeee")]})
    ax, az = ANIMALS
    pen = map0_livestock.pens(ANIMALS, fence_line)
    ch.append({"name": "AnimalMarket", "position": [ax, 0.0, az], "children": pen + [
        barn("MarketHall", (0.0, 0.0, -20.0), (20.0, 7.0, 10.0), color=MARKET)]})
    for i, (sx, sz) in enumerate(SELL):
        ch.append({"name": "SellStation%d" % i, "position": [sx, 0.0, sz], "children": [
            silo("SiloA", (14.0, 0.0, 0.0), 4.0, 18.0), silo("SiloB", (14.0, 0.0, 9.0), 4.0, 18.0),
            barn("Office", (-14.0, 0.0, 0.0), (8.0, 4.0, 6.0), color="#90a4ae")]})
    ch.append({"name": "WoodSellStation", "position": [WOOD_SELL[0], 0.0, WOOD_SELL[1]], "children": [
        barn("Sawmill", (0.0, 0.0, -18.0), (22.0, 8.0, 12.0), color="#795548")]})
    return group("Yards", ch)


def railway():
    """A railway line across the north of the map, with a level crossing on
    the main north-south road."""
    z = 420.0
    ch = [box("Bed", (0.0, 0.04, z), (2 * HALF, 0.08, 4.0), RAIL, layer=11),
          box("RailL", (0.0, 0.11, z - 0.75), (2 * HALF, 0.06, 0.1), STEEL, layer=11),
          box("RailR", (0.0, 0.11, z + 0.75), (2 * HALF, 0.06, 0.1), STEEL, layer=11)]
    # The main road crosses on a deck a hair above the rails' tops; the
    # level crossing's barriers, lights and train come with the traffic's
    # regulators (map0_regulators.py).
    ch.append(box("CrossingDeck", (ROAD_X, 0.075, z), (ROAD_W, 0.15, 6.0), ROAD, layer=11))
    return group("Railway", ch)


# ------------------------------------------------------------------ minimap

# The minimap camera of the gameplay scene looks down on a plane high above
# the world where the map is drawn again in flat colours on the marker layer:
# the farm yard, the roads (wider than they are, so that they read on a small
# picture), the buildings and the water. The fields' markers (1004), the
# machines' icons (1005) and the destination (1010) lie above it.
MARKER_LAYER = 12
MINIMAP_Y = 1001.0
MINIMAP_MATERIAL = "Materials/Minimap"
MM_ROAD = "#e6e2d6"
MM_YARD = "#c2a878"
MM_BUILDING = "#7b4a3a"
MM_WATER = "#3f86d0"
MM_RAIL = "#9a9a9a"


def flat(name, x, z, w, d, color, lift=0.0, yaw=0.0):
    e = {"name": name, "layer": MARKER_LAYER, "position": [r(x), r(MINIMAP_Y + lift), r(z)],
         "scale": [r(w), 1.0, r(d)],
         "components": [mesh_renderer("plane", color, MINIMAP_MATERIAL, shadows=False, receive=False)]}
    if yaw:
        e["rotation"] = [0.0, r(yaw), 0.0]
    return e


def minimap_layer():
    ch = []
    (x0, z0), (x1, z1) = YARD_MIN, YARD_MAX
    ch.append(flat("Yard", (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0, MM_YARD))
    ch.append(flat("Railway", 0.0, 420.0, 2 * HALF, 5.0, MM_RAIL, lift=0.1))
    for name, a, b, w in road_segments():
        length, yaw, (mx, mz) = span(a, b)
        ww = w * 1.6
        ch.append(flat("Road_" + name, mx, mz, ww, length + ww, MM_ROAD, lift=0.2, yaw=yaw))
    for name, (px, pz), rad in map0_roads.pads(POINTS):
        e = flat("Road_" + name, px, pz, rad * 2.4, rad * 2.4, MM_ROAD, lift=0.2)
        e["components"][0]["mesh"] = "cylinder"
        e["scale"][1] = 0.05
        ch.append(e)
    for i, (wx, wz, sx, sz) in enumerate(WATER):
        ch.append(flat("Water%d" % i, wx, wz, sx, sz, MM_WATER, lift=0.1))
    # The service points as round signs in their own colours, white-rimmed.
    for name, (px, pz) in POINTS.items():
        for part, size, color, lift in (("Rim", 22.0, "#ffffff", 0.6), ("Dot", 16.0, POINT_COLORS[name] or "#ffffff", 0.7)):
            e = flat("Point_%s_%s" % (name, part), px, pz, size, size, color, lift=lift)
            e["components"][0]["mesh"] = "cylinder"
            e["scale"][1] = 0.05
            ch.append(e)
    return group("Minimap", ch, layer=MARKER_LAYER)


def building_footprints(root):
    """Every barn-like building of the world (walls with a box collider),
    as flat shapes on the minimap."""
    out = []

    def walk(o, ox, oz, oyaw):
        pos = o.get("position", [0.0, 0.0, 0.0])
        yaw = oyaw + (o.get("rotation", [0, 0, 0])[1] if "rotation" in o else 0.0)
        c, sn = math.cos(math.radians(oyaw)), math.sin(math.radians(oyaw))
        x = ox + pos[0] * c + pos[2] * sn
        z = oz - pos[0] * sn + pos[2] * c
        if o.get("active", True) is False:
            return
        col = next((k for k in o.get("components", []) if k["type"] == "BoxCollider" and not k.get("isTrigger")), None)
        if col and o.get("layer") == 4 and "size" in col:
            out.append((o["name"], x, z, col["size"][0], col["size"][2], yaw))
            return
        for ch in o.get("children", []):
            walk(ch, x, z, yaw)

    walk(root, 0.0, 0.0, 0.0)
    return [flat("Building%d" % i, x, z, w, d, MM_BUILDING, lift=0.4, yaw=yaw)
            for i, (_, x, z, w, d, yaw) in enumerate(out)]


def traffic():
    """The road graph, the traffic's triggers and walks, the pool and the
    spawners: the prefab tools/gen_map0_traffic.py lays on the same roads."""
    return {"prefab": "Maps/Map0_traffic"}


def ground():
    return {"name": "Ground", "layer": 0,
            "components": [{"type": "BoxCollider", "size": [2 * HALF, 2.0, 2 * HALF], "center": [0.0, -1.0, 0.0]}],
            "children": [box("Grass", (0, 0, 0), (2 * HALF, 1.0, 2 * HALF), GRASS, mesh="plane")]}


def descriptor():
    root = "Map0/"
    return {
        "type": "Map",
        "spawnpoints_start": [root + "SpawnPointsStart/Start%d" % i for i in range(N_START)],
        "spawnpoints_new_purchased": [root + "SpawnPointsPurchased/Buy%d" % i for i in range(N_PURCHASE)],
        "rescue_points": [root + "RescuePoints/Rescue%d" % i for i in range(N_RESCUE)],
        "farms": [root + "Map0_fields/Field%d#Farm" % i for i in range(8)],
        "sellpoints": [root + "Map0_fields/SellPoint", root + "Map0_fields/SellPoint2",
                       root + "Map0_fields/WoodSellPoint"],
        "farm_levels": [root + "FarmLevels/FarmLevel%d" % i for i in range(3)],
        "animalspawn_chicken": root + "AnimalSpawnPoints/AnimalSpawn_chicken",
        "animalspawn_cow": root + "AnimalSpawnPoints/AnimalSpawn_cow",
        "animalspawn_pig": root + "AnimalSpawnPoints/AnimalSpawn_pig",
        "animalspawn_sheep": root + "AnimalSpawnPoints/AnimalSpawn_sheep",
        "animalspawn_turkey": root + "AnimalSpawnPoints/AnimalSpawn_turkey",
    }


def build_map():
    children = [ground(), road_network(), farm_yard(), spawn_points(), purchase_points(), rescue_points(),
                animal_points(), farm_levels()] + village() + [yards(), railway(),
                {"prefab": "Maps/Map0_fields"}]
    children.append(traffic())
    children += map0_decor.decor()
    children += map0_world.world(FIELDS, POINTS, POINT_COLORS, WATER, (YARD_MIN, YARD_MAX))
    map0_world.settle(children)
    mm = minimap_layer()
    mm["children"] += building_footprints({"children": children})
    children.append(mm)
    map0_surfaces.dress(children)
    return {"comment": generated_by(__file__),
            "objects": [{"name": "Map0", "components": [descriptor()], "children": children}]}


def on_road(x, z):
    """True near any road, the yard, the fields or a service point (no trees there)."""
    for _, a, b, w in road_segments():
        # Distance to the stretch, beyond its half width and a verge.
        dx, dz = b[0] - a[0], b[1] - a[1]
        t = max(0.0, min(1.0, ((x - a[0]) * dx + (z - a[1]) * dz) / (dx * dx + dz * dz)))
        if math.hypot(x - a[0] - t * dx, z - a[1] - t * dz) < w / 2 + 10:
            return True
    if abs(z - 420) < 10 or map0_regulators.keep_clear(x, z):
        return True
    for _, (px, pz), rad in map0_roads.pads(POINTS):
        if math.hypot(x - px, z - pz) < rad + 8:
            return True
    if YARD_MIN[0] - 35 < x < YARD_MAX[0] + 30 and YARD_MIN[1] - 45 < z < YARD_MAX[1] + 15:
        return True
    for fx0, fz0, fx1, fz1 in FIELDS:
        if fx0 - 20 < x < fx1 + 20 and fz0 - 20 < z < fz1 + 20:
            return True
    for px, pz in list(POINTS.values()) + [VILLAGE]:
        if abs(x - px) < 60 and abs(z - pz) < 60:
            return True
    for wx, wz, sx, sz in WATER:
        if abs(x - wx) < sx / 2 + 20 and abs(z - wz) < sz / 2 + 20:
            return True
    return False


def build_detail():
    rnd = random.Random(20)
    trees = []
    n = 0
    while n < 420:
        x = rnd.uniform(-HALF + 20, HALF - 20)
        z = rnd.uniform(-HALF + 20, HALF - 20)
        if on_road(x, z):
            continue
        h = rnd.uniform(5.0, 11.0)
        trees.append({"name": "Tree%d" % n, "position": [r(x), 0.0, r(z)], "layer": 16, "children": [
            box("Trunk", (0, h * 0.2, 0), (0.5, h * 0.4, 0.5), TRUNK, mesh="cylinder", layer=16),
            box("Crown", (0, h * 0.65, 0), (h * 0.45, h * 0.7, h * 0.45), LEAVES[n % 3], mesh="cone", layer=16)]})
        n += 1
    def free_spot():
        while True:
            x = rnd.uniform(-HALF + 20, HALF - 20)
            z = rnd.uniform(-HALF + 20, HALF - 20)
            if not on_road(x, z):
                return x, z

    rocks = []
    for i in range(60):
        x, z = free_spot()
        s = rnd.uniform(0.6, 2.2)
        rocks.append(box("Rock%d" % i, (x, s * 0.3, z), (s, s * 0.6, s * 0.8), "#8d8d8d", mesh="sphere", layer=9))
    bushes = []
    for i in range(80):
        x, z = free_spot()
        s = rnd.uniform(1.0, 2.5)
        bushes.append(box("Bush%d" % i, (x, s * 0.4, z), (s, s * 0.8, s), LEAVES[i % 3], mesh="sphere", layer=9))
    return {"comment": generated_by(__file__),
            "objects": [map0_world.detail({"name": "Map0_B", "children": [
                group("Trees", trees, layer=16), group("Rocks", rocks), group("Bushes", bushes)]})]}


def outputs():
    """Every file the generator writes, with its content."""
    return {"assets/Maps/Map0.json": build_map(), "assets/Scenes/Map0_B.json": build_detail()}


if __name__ == "__main__":
    run(outputs, __doc__)
