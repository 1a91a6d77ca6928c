"""What the machines add to the gameplay scene (tools/gen_gameplay_scene.py
calls these): the surfaces' grip table (PhysicMaterials).

Not a generator of its own.
"""
import map0_surfaces as surfaces


def physic_materials():
    """The grip table of the ground surfaces the map's colliders carry
    (tools/map0_surfaces.py); the grip, rolling and static friction of each
    keep their defaults."""
    return {"name": "PhysicMaterials", "components": [{
        "type": "PhysicMaterials", "track": surfaces.TRACK, "grass": surfaces.GRASS, "sand": surfaces.SAND,
        "offRoad": surfaces.OFF_ROAD}]}
