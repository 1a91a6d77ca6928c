"""The ground surfaces of map 0 that the wheels feel, and the loading ramp.

The wheels read a surface from the physics material of the collider under
them; the gameplay scene's PhysicMaterials gives each material its grip,
rolling and static friction (tools/gameplay_machines.py). Here the map's
ground colliders get their materials: the grass everywhere ("grass"), the
roads ("track"), the farm yard's gravel ("sand") and the fields ("offRoad",
from tools/gen_map0_fields.py through `field_surface`), and the loading
ramp south-west of the farm yard, a 10 degree slope of road surface where a
machine can be parked on a hill.

Used by tools/gen_map0.py (`dress`) and tools/gen_map0_fields.py
(`field_surface`); not a generator of its own.
"""
import math

TRACK, GRASS, SAND, OFF_ROAD = "track", "grass", "sand", "offRoad"

# The loading ramp: its foot at (x, z), rising along +z.
RAMP_FOOT = (-85.0, -128.0)
RAMP_SLOPE = 10.0      # degrees
RAMP_WIDTH = 6.0
RAMP_LENGTH = 16.0
RAMP_THICKNESS = 1.0
RAMP_COLOR = "#6f6f73"


def _r(v):
    return round(v, 3)


def solid(material, size=(1.0, 1.0, 1.0), center=None):
    """A solid box collider of a ground surface (unit size: the object's own scaled box)."""
    c = {"type": "BoxCollider", "size": [_r(s) for s in size], "material": material}
    if center is not None:
        c["center"] = [_r(x) for x in center]
    return c


def field_surface(size):
    """The worked ground of a field: a thin slab just proud of the grass,
    under the field's ground picture (the field's corner at its origin)."""
    return {"name": "Surface", "components": [
        solid(OFF_ROAD, (size, 0.02, size), (size / 2, 0.0, size / 2))]}


def ramp():
    """The loading ramp: a slab tilted RAMP_SLOPE degrees up the +z axis whose
    top meets the grass at its foot."""
    a = math.radians(RAMP_SLOPE)
    x, z0 = RAMP_FOOT
    # Centre of the slab: half way up the top face, half the thickness below it.
    cy = math.sin(a) * RAMP_LENGTH / 2 - math.cos(a) * RAMP_THICKNESS / 2
    cz = z0 + math.cos(a) * RAMP_LENGTH / 2 + math.sin(a) * RAMP_THICKNESS / 2
    return {"name": "LoadingRamp", "position": [_r(x), _r(cy), _r(cz)], "rotation": [_r(-RAMP_SLOPE), 0.0, 0.0],
            "scale": [RAMP_WIDTH, RAMP_THICKNESS, RAMP_LENGTH],
            "components": [{"type": "MeshRenderer", "mesh": "cube", "color": RAMP_COLOR}, solid(TRACK)]}


def _find(children, name):
    return next(c for c in children if c.get("name") == name)


def dress(children):
    """Gives the map's ground colliders their surfaces and adds the ramp.
    Call after the minimap's footprints are taken (the surfaces are no
    buildings)."""
    ground = _find(children, "Ground")
    for c in ground["components"]:
        if c["type"] == "BoxCollider":
            c["material"] = GRASS
    for slab in _find(children, "Roads")["children"]:
        slab.setdefault("components", []).append(solid(TRACK))
    pad = _find(_find(children, "FarmYard")["children"], "Pad")
    pad.setdefault("components", []).append(solid(SAND))
    children.append(ramp())
    return children
