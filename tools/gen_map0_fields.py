#!/usr/bin/env python3
"""Writes assets/Maps/Map0_fields.json: the fields of map 0 with their
auto-drive routes (tools/map0_routes.py), and the service points (sell, wood, hay, fuel, animals)
with the water area.

Run from the repository root:  python3 tools/gen_map0_fields.py [--check]
The output is committed; tests/fieldwork checks its layout and routes.
tools/gen_map0.py builds the roads and the scenery around what this writes:
after a change here, run both.
"""
from contentgen import generated_by, mesh_renderer, run, trigger
from map0_surfaces import field_surface
import map0_routes

SMALL = 82.0    # metres covered by a small field's ground texture
LARGE = 123.0   # a large field's
TRIGGER_MARGIN = 12.0

# (x, z of the ground's corner, big, price). Fields 0 and 1 lie beside the
# farm yard, east of the map's centre.
# The fields keep clear of the roads of tools/gen_map0.py (the main roads
# run at x = -10 and z = 120) and of each other, headlands included.
FIELDS = [
    (40.0, -100.0, False, 50000),
    (40.0, 10.0, False, 50000),
    (160.0, 10.0, False, 60000),
    (160.0, -150.0, True, 95000),
    (320.0, -150.0, True, 110000),
    (320.0, 10.0, False, 70000),
    (40.0, -320.0, True, 125000),
    (-220.0, -200.0, False, 80000),
]

# name, tag, position, trigger size
POINTS = [
    ("SellPoint", "point_sell", (0.0, 0.0, -220.0), (12.0, 4.0, 12.0)),
    ("SellPoint2", "point_sell", (-300.0, 0.0, 40.0), (12.0, 4.0, 12.0)),
    ("WoodSellPoint", "point_sell_wood", (-120.0, 0.0, -300.0), (12.0, 4.0, 12.0)),
    ("WoodYard", "point_wood", (-420.0, 0.0, -60.0), (14.0, 4.0, 14.0)),
    ("HayYard", "point_hay", (280.0, 0.0, 240.0), (14.0, 4.0, 14.0)),
    ("FuelPoint", "point_gas", (-70.0, 0.0, 70.0), (10.0, 4.0, 10.0)),
    ("AnimalsPoint", "point_animals", (60.0, 0.0, 230.0), (12.0, 4.0, 12.0)),
]
POINT_COLORS = {
    "point_sell": "#f2c230", "point_sell_wood": "#b07a3a", "point_wood": "#8a5a2b",
    "point_hay": "#e8d27a", "point_gas": "#d83a2e", "point_animals": "#5fbf4f",
}
WATER = ("Water", (-480.0, 0.0, -480.0), (80.0, 3.0, 60.0))


def r(v):
    return round(v, 2)


MARKER_LAYER = 12   # the minimap's marker layer
# The field's ground lies on the map's ground layer, which no cull distance
# covers: a field is seen as far as the view reaches at every tier (on the
# roads' layer it went at 100 m on the lowest).
GROUND_LAYER = 0
# Looks of a field on the minimap: unploughed, ploughed, sown or sprayed, ready.
MARKER_LOOKS = ["#9aa35a", "#7a5634", "#5b8f3a", "#e0b640"]


def marker(path, size):
    """The field's minimap marker: one flat look per status and a lock."""
    def flat(name, color, active, y=0.0, scale=1.0):
        return {"name": name, "active": active, "layer": MARKER_LAYER, "position": [0.0, y, 0.0],
                "scale": [r(size * scale), 1.0, r(size * scale)],
                "components": [mesh_renderer("plane", color, {"shader": "Unlit"}, shadows=False)]}
    children = [flat("Status%d" % i, c, i == 0) for i, c in enumerate(MARKER_LOOKS)]
    children.append(flat("Locked", "#5a5a5a", True, 0.2, 0.6))
    return {"name": "MinimapMarker", "layer": MARKER_LAYER, "position": [r(size / 2), 1004.0, r(size / 2)],
            "components": [{"type": "MinimapFarm", "status0": path + "/Status0", "status1": path + "/Status1",
                            "status2": path + "/Status2", "status3": path + "/Status3",
                            "locked": path + "/Locked"}],
            "children": children}


def field_entry(i, x, z, big, price):
    size = LARGE if big else SMALL
    name = "Field%d" % i
    base = "Map0_fields/" + name
    pts = map0_routes.route(size)
    waypoints = [{"name": "W%03d" % k, "position": [r(px), 0.0, r(pz)]} for k, (px, pz) in enumerate(pts)]
    return {
        "name": name,
        "tag": "farm",
        "position": [x, 0.0, z],
        "components": [
            trigger((r(size + 2 * TRIGGER_MARGIN), 4.0, r(size + 2 * TRIGGER_MARGIN)),
                    center=(r(size / 2), 2.0, r(size / 2))),
            {
                "type": "Farm",
                "farm_id": i,
                "farm_price": price,
                "big_farm": big,
                "field": base + "/Ground",
                "auto_drive_waypoints": base + "/AutoDrive",
                "wheat_parent_pos": base + "/WheatParent",
                "corn_parent_pos": base + "/CornParent",
                "sunflower_parent_pos": base + "/SunflowerParent",
                "oat_parent_pos": base + "/OatParent",
                "start_point": base + "/StartPoint",
                "minimap_farm": base + "/MinimapMarker",
            },
        ],
        "children": [
            {"name": "Ground", "position": [r(size / 2), 0.02, r(size / 2)], "scale": [size, 1.0, size],
             "layer": GROUND_LAYER,
             "components": [{"type": "MeshRenderer", "mesh": "plane", "receiveShadows": True,
                             "material": {"shader": "FieldGround", "look0": "#8d9a55", "look1": "#6b4a2b",
                                          "look2": "#54402a", "look3": "#9bbf4a", "lookScale": 4}}]},
            field_surface(size),
            {"name": "WheatParent"},
            {"name": "CornParent"},
            {"name": "SunflowerParent"},
            {"name": "OatParent"},
            {"name": "StartPoint", "position": [r((size - (46 if big else 37) * (2.5 if big else 2.0)) / 2), 0.0,
                                                 r((size - (46 if big else 37) * (2.5 if big else 2.0)) / 2)]},
            {"name": "AutoDrive", "children": waypoints},
            marker(base + "/MinimapMarker", size),
        ],
    }


def point_entry(name, tag, pos, size):
    base = "Map0_fields/" + name
    return {
        "name": name,
        "tag": tag,
        "position": list(pos),
        "components": [
            trigger(size, center=(0.0, size[1] / 2, 0.0)),
            {"type": "Point", "to_hide": base + "/Marker", "rotable": base + "/Marker/Sign"},
        ],
        "children": [
            {"name": "Marker", "position": [0.0, 4.0, 0.0], "children": [
                {"name": "Ring", "scale": [3.0, 0.1, 3.0],
                 "components": [mesh_renderer("cylinder", POINT_COLORS[tag], {"shader": "Unlit"}, shadows=False)]},
                {"name": "Sign", "position": [0.0, 1.2, 0.0], "children": [
                    {"name": "Arrow", "rotation": [180.0, 0.0, 0.0], "scale": [1.2, 1.6, 0.3],
                     "components": [mesh_renderer("pyramid", POINT_COLORS[tag], {"shader": "Unlit"},
                                                  shadows=False)]}]},
            ]},
        ],
    }


def build():
    children = [field_entry(i, *f) for i, f in enumerate(FIELDS)]
    children += [point_entry(*p) for p in POINTS]
    name, pos, size = WATER
    children.append({"name": name, "tag": "Water", "position": list(pos),
                     "components": [trigger(size, center=(0.0, 0.0, 0.0))],
                     "children": [{"name": "Surface", "position": [0.0, 0.05, 0.0], "scale": [size[0], 1.0, size[2]],
                                   "components": [mesh_renderer("plane", "#3d7fb8", shadows=False)]}]})
    return {
        "name": "Map0_fields",
        "comment": generated_by(__file__),
        "children": children,
    }


OUTPUT = "assets/Maps/Map0_fields.json"


def outputs():
    return {OUTPUT: build()}


if __name__ == "__main__":
    run(outputs, __doc__)
