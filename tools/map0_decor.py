"""The decorations of map 0 that carry the small scene behaviours, placed
from the prefabs the gameplay scene's loader keeps (assets/PrefabsLevels,
written by gen_frontend_scenes.py): swinging lamps at the farm-yard gate, a
sign by the fuel station that turns to the camera, roadworks with rotating
beacons on the ring road's east side, and hay stacks in the yard that only
the two upper quality tiers show. gen_map0.py adds them to the map's root.
"""


def placed_prefab(name, prefab, pos, yaw=0.0):
    e = {"prefab": "PrefabsLevels/" + prefab, "name": name, "position": [float(p) for p in pos]}
    if yaw:
        e["rotation"] = [0.0, float(yaw), 0.0]
    return e


def decor():
    gate = [placed_prefab("GateLamp%d" % i, "hanging_lamp", (-79.0, 0.0, z), yaw=180.0)
            for i, z in enumerate((-17.0, -33.0))]
    sign = [placed_prefab("FuelSign", "billboard", (-58.0, 0.0, 58.0))]
    roadworks = [placed_prefab("Roadworks%d" % i, "beacon_post", (607.0, 0.0, 90.0 + 8.0 * i)) for i in range(4)]
    detail = {"name": "YardDetail", "components": [{"type": "AutoDestroy"}], "children": [
        placed_prefab("HayStack%d" % i, "hay_stack", pos, yaw)
        for i, (pos, yaw) in enumerate((((24.0, 0.0, 41.0), 0.0), ((18.0, 0.0, 42.0), 90.0)))]}
    return [{"name": "Decor", "children": gate + sign + roadworks + [detail]}]
