"""The animal pens of map 0 and the spawn point of each kind's models.

Five pens side by side behind the animal market (north of its hall and its
trigger), one per kind, each fenced on all four sides so the kinds never
mix. A kind's models are put down up to 19 whole metres east and north of
its spawn point (AnimalsManagement), which sits 2 m inside its pen's
south-west corner, so every model stands in its own pen with room to turn.

Called from tools/gen_map0.py: `pens(market, fence_line)` are children of the
market's group (coordinates from the market), `spawn_points(market)` a group
of the map in world coordinates.
"""

KINDS = ["chicken", "cow", "pig", "sheep", "turkey"]
PEN_W = 23.0       # along x, fence to fence
PEN_D = 24.0       # along z
PEN_Z0 = 18.0      # the south fences, north of the market's point
INSET = 2.0        # from the pen's corner to its spawn point
SPREAD = 19.0      # how far the models are put down from the spawn point


def pen_x0(i):
    """West fence of pen i, from the market."""
    return -PEN_W * len(KINDS) / 2 + PEN_W * i


def pens(market, fence_line):
    del market  # the pens are laid out from the market's own place
    out = []
    z0, z1 = PEN_Z0, PEN_Z0 + PEN_D
    for i, kind in enumerate(KINDS):
        x0, x1 = pen_x0(i), pen_x0(i) + PEN_W
        out.append(fence_line("PenS_" + kind, (x0, z0), (x1, z0), 4))
        out.append(fence_line("PenN_" + kind, (x0, z1), (x1, z1), 4))
        out.append(fence_line("PenW_" + kind, (x0, z0), (x0, z1), 4))
    last = pen_x0(len(KINDS))
    out.append(fence_line("PenE", (last, z0), (last, z1), 4))
    return out


def spawn_points(market):
    ax, az = market
    pts = [{"name": "AnimalSpawn_" + kind,
            "position": [round(ax + pen_x0(i) + INSET, 2), 0.0, round(az + PEN_Z0 + INSET, 2)]}
           for i, kind in enumerate(KINDS)]
    return {"name": "AnimalSpawnPoints", "children": pts}
