#!/usr/bin/env python3
"""Writes the drivable vehicles of the roster (assets/Vehicles/<name>.json):
five tractors and "tractor5", two combines, two trucks and two pickups; the
wheel model "Wheels/wheel_1"; the vehicles' lamp and glass materials
(assets/Vehicles/Materials/), their effects (water splashes, the minimap
marker, assets/Vehicles/Effects/; the camera's water streaks' normal map,
assets/NormShower.png) and their sounds (assets/Vehicles/Sounds/,
small synthesised WAV files).

Every vehicle root carries the rigid body, the drivetrain, the axles, the
driver-input adapter (VehicleController), the engine sound, the skid-mark
hook, the Vehicle behaviour, AutoDrive and the camera mounts. Below it: the
solid body colliders (tag "Car"), the exterior model (all of it on layer 8,
the wheel models' layer), the cabin (interior mesh, dashboard gauges, driver
figure with its clip "steer" in assets/Driver/Clips/), the windscreen
wipers with their animator (assets/Vehicles/Animators/, clips in
assets/Vehicles/Clips/), four wheel colliders with
their model holders, the lamps of all six arrays, the headlight projector,
exhaust and wheel dust, the sounds, the rear-view cameras, the hitch (a
trigger tagged "Vehicle_Attach" at `trailer_attach`, and `vehicle_attach`
where a hitched machine's root is placed) and the mounts of the gameplay
cameras. Combines add the grain tank, the unloading auger with its grain
stream, a rotating beacon and the unloading point.

Conventions: the vehicle faces +z, the root sits on the ground between the
axles. Gearing is chosen so that the top gear just passes `init_maxSpeed`
near the engine's shift speed; the top-speed cap does the rest.

Run from the repository root:  python3 tools/gen_vehicles.py [--check]
The output is committed; tests/vehicles checks it against this generator.
"""
import math
import random
import struct

import vehicle_cabs
from contentgen import G, mesh_renderer, on_layer, placed, run, shape as part, vec, wheel_collider


def r(v):
    return round(v, 3)


# ---------------------------------------------------------------- helpers

# The exterior model's layer, on every part of it (a layer is an object's
# own, children do not take it from their parent): the main camera drops a
# far vehicle's body and its wheel models, which share the layer, together.
BODY_LAYER = 8


def group(name, pos=(0, 0, 0), children=None, rot=None, active=True, layer=None, components=None, tag=None):
    e = placed({"name": name, "position": vec(pos)}, rot, active, layer, tag)
    if components:
        e["components"] = components
    if children:
        e["children"] = children
    return e


LAMP_MATERIALS = {
    "white": ("#fff6d8", [1.0, 0.95, 0.8], "#8c8a80"),
    "red": ("#ff2a1a", [1.0, 0.15, 0.08], "#5a1410"),
    "amber": ("#ffa514", [1.0, 0.6, 0.05], "#6a4510"),
    "reverse": ("#ffffff", [0.9, 0.9, 0.9], "#6e6e6e"),
}


def lamp(root, path, name, pos, size, kind, double=False):
    """A lamp: a material swap on its own mesh plus a glow flare."""
    glow = {"name": "Flare", "active": False, "scale": [1.6, 1.6, 0.4],
            "components": [mesh_renderer("quad", LAMP_MATERIALS[kind][0], "Vehicles/Materials/flare_" + kind,
                                         shadows=False)]}
    # The flare (a quad seen from its -z side) faces the way the lamp
    # shines: forward for the lamps in front, not back at the driver.
    if pos[2] > 0:
        glow["rotation"] = [0, 180, 0]
    comp = {"type": "VehicleLight", "matOn": "Vehicles/Materials/lamp_%s_on" % kind,
            "matOff": "Vehicles/Materials/lamp_%s_off" % kind, "has_flares": True,
            "flares": ["%s/%s/%s/Flare" % (root, path, name)]}
    mr = mesh_renderer("cube", material="Vehicles/Materials/lamp_%s_off" % kind, shadows=False)
    if double:
        comp["doubleMat"] = True
        mr = {"type": "MeshRenderer", "mesh": "cube", "castShadows": False,
              "materials": ["Vehicles/Materials/lamp_%s_off" % kind, "Vehicles/Materials/lamp_%s_off" % kind]}
    return {"name": name, "position": vec(pos), "scale": vec(size), "components": [mr, comp], "children": [glow]}


def sound(name, clip, volume=1.0, loop=False, pitch=1.0):
    return {"name": name, "components": [{"type": "AudioSource", "clip": "Vehicles/Sounds/" + clip,
                                          "volume": volume, "loop": loop, "pitch": pitch,
                                          "spatialBlend": 1, "minDistance": 3, "maxDistance": 120}]}


def smoke(name, pos, color, rate=20, size=0.3, end=1.4, life=1.6, speed=1.6, rot=None, cone=12, rise=-0.08,
          maxp=50):
    return {"name": name, "position": vec(pos), **({"rotation": vec(rot)} if rot else {}),
            "components": [{"type": "ParticleSystem", "playOnAwake": False, "startLifetime": life,
                            "startSpeed": speed, "startSize": size, "endSize": end, "startColor": color,
                            "emissionRate": rate, "coneAngle": cone, "gravityModifier": rise,
                            "maxParticles": maxp}]}


def dust(name, pos):
    return smoke(name, pos, [0.62, 0.52, 0.36, 0.55], rate=18, size=0.5, end=2.2, life=1.4, speed=0.8,
                 rot=(-30, 180, 0), cone=35, rise=-0.02, maxp=40)


# Road feel: at speed the steering turns no tighter than this sideways
# acceleration (m/s^2) asks, well inside what tips the tallest of them; slow
# (a junction at 20 km/h) the full lock stays.
CORNERING_LIMIT = 4.5
CLUTCH_RELEASE = 1.6


# ------------------------------------------------------------ animations

DRIVER_CLIP = "Driver/Clips/steer"
WIPERS_ANIMATOR = "Vehicles/Animators/wipers"
UNLOAD_ANIMATOR = "Vehicles/Animators/combine_auger"
# Yaw of the combine's unloading auger folded along the body and swung out
# to the left over the unloading point.
AUGER_FOLDED, AUGER_OUT = 180, 270


def seated_driver(d):
    """The driver on the seat: body, head, cap and two arms that the clip
    "steer" reaches out to the wheel (they hang down at rest)."""
    def arm(side, x):
        return group("Arm" + side, (x, 0.7, 0), children=[
            part("Upper", (0, -0.2, 0), (0.1, 0.4, 0.1), d.shirt),
            group("Forearm", (0, -0.4, 0), children=[
                part("Lower", (0, -0.16, 0), (0.09, 0.32, 0.09), d.shirt),
                part("Hand", (0, -0.34, 0), (0.09, 0.09, 0.09), "#e0b48a", mesh="sphere")])])
    return group("Driver", d.seat, components=[
        {"type": "Animation", "clips": [DRIVER_CLIP], "clip": "steer", "playAutomatically": False}], children=[
        part("Torso", (0, 0.45, 0), (0.42, 0.6, 0.28), d.shirt),
        part("Head", (0, 0.92, 0.02), (0.24, 0.26, 0.24), "#e0b48a", mesh="sphere"),
        part("Cap", (0, 1.05, 0.04), (0.26, 0.08, 0.3), d.trim),
        arm("L", -0.26), arm("R", 0.26),
    ])


def windscreen(d):
    """Centre, tilt (degrees about x), width and height of the windscreen's
    outer face, in the vehicle's frame."""
    L, W, k = d.wheelbase, d.track, d.kind
    if k == "tractor":
        floor, cab_h = d.rr * 1.05 + 0.2, 1.5
        cab_w = max(1.2, W * 0.72)
        return (0, floor + cab_h / 2 + 0.1, -L * 0.5 + 0.55 + 0.6), 0, cab_w - 0.1, cab_h - 0.2
    if k == "combine":
        return (0, d.rf + 2.85, L / 2 + 0.4 + 0.76), 0, 1.5, 1.3
    if k == "truck":
        return (0, d.rf + 1.95, L / 2 + 0.6 + 0.94), 0, W * 0.9, 0.75
    return (0, d.rf + 1.05, 1.26), -25, W * 0.88, 0.55


def wipers(d):
    """Two blades at the foot of the windscreen, parked flat; the wiper
    animator sweeps them while they are switched on."""
    centre, tilt, w, h = windscreen(d)
    blade = min(h * 0.85, w * 0.42)
    pivots = [group("Pivot" + side, (x, -h / 2 + 0.04, 0.02), rot=(0, 0, WIPER_PARKED), children=[
        part("Arm", (0, blade * 0.45, 0.01), (0.025, blade * 0.9, 0.02), "#1c1c1c", shadows=False),
        part("Blade", (0, blade * 0.55, 0.025), (0.018, blade * 0.8, 0.012), "#333333", shadows=False)])
        for side, x in (("L", -w / 4), ("R", w / 4))]
    return group("Wipers", centre, rot=(tilt, 0, 0) if tilt else None,
                 components=[{"type": "Animator", "controller": WIPERS_ANIMATOR}], children=pivots)


# The wipers' angle about the windscreen's normal: parked flat along its foot,
# and the far end of a sweep.
WIPER_PARKED, WIPER_SWEPT = 82, -8


# The auger reaches out past the end of the widest header (12 m), so that a
# tractor pulling its trailer under the spout drives alongside clear of it.
AUGER_LENGTH = 6.5
AUGER_RISE = 10.0   # degrees above level
AUGER_SWING = 2.0   # seconds to swing out or back


def auger(d):
    """The unloading auger: a pipe on a pivot at the top of the tank's left
    side, folded back along the body (yaw AUGER_FOLDED); the unload animator
    swings it out over the unloading point on the left (yaw AUGER_OUT). The
    grain stream pours from the spout, straight down whatever the yaw."""
    W = d.track
    L = AUGER_LENGTH
    tilt = 90.0 - AUGER_RISE
    a = math.radians(tilt)
    spout = (0, L * math.cos(a) - 0.15, L * math.sin(a))
    return group("AugerPivot", (-W * 0.45, d.rf + 2.95, -0.9), rot=(0, AUGER_FOLDED, 0), components=[
        {"type": "Animator", "controller": UNLOAD_ANIMATOR}], children=[
        group("AugerTilt", rot=(tilt, 0, 0), children=[
            part("Auger", (0, L / 2, 0), (0.28, L, 0.28), d.trim, mesh="cylinder"),
            part("Spout", (0, L, 0), (0.34, 0.3, 0.34), "#2b2b2e", mesh="cylinder")]),
        group("GrainStream", spout, rot=(180, 0, 0), components=[
            {"type": "ParticleSystem", "playOnAwake": False, "startLifetime": 1.0, "startSpeed": 2.5,
             "startSize": 0.18, "endSize": 0.3, "gravityModifier": 1, "emissionRate": 90, "coneAngle": 8,
             "startColor": "#e0bb4f", "maxParticles": 120}])])


def auger_spout_x(d):
    """Where the spout stands out to the left, the auger swung out: the
    unloading trigger stands right under it."""
    return -d.track * 0.45 - AUGER_LENGTH * math.sin(math.radians(90.0 - AUGER_RISE))


def clip(name, length, curves, wrap="clamp"):
    return {"name": name, "length": length, "wrap": wrap,
            "curves": [{"path": p, "property": prop, "keys": keys} for p, prop, keys in curves]}


def animations():
    """The clips and animators of the vehicles (resource path -> document)."""
    rot = "localEulerAngles"
    arms = [("ArmL", rot, [[0, [-62, 8, 0]]]), ("ArmR", rot, [[0, [-62, -8, 0]]]),
            ("ArmL/Forearm", rot, [[0, [-38, 0, 0]]]), ("ArmR/Forearm", rot, [[0, [-38, 0, 0]]])]
    parked = [[0, [0, 0, WIPER_PARKED]]]
    sweep = [[0, [0, 0, WIPER_PARKED]], [0.6, [0, 0, WIPER_SWEPT]], [1.2, [0, 0, WIPER_PARKED]]]
    out = {
        DRIVER_CLIP: clip("steer", 0, arms),
        "Vehicles/Clips/wipers_parked": clip("wipers_parked", 0, [("PivotL", rot, parked), ("PivotR", rot, parked)]),
        "Vehicles/Clips/wipers_sweep": clip("wipers_sweep", 1.2, [("PivotL", rot, sweep), ("PivotR", rot, sweep)],
                                            wrap="loop"),
        WIPERS_ANIMATOR: {
            "name": "wipers",
            "parameters": [{"name": "ExitIdle", "type": "bool", "default": False},
                           {"name": "Move_Stop", "type": "bool", "default": True}],
            "states": [{"name": "Idle", "clip": "Vehicles/Clips/wipers_parked"},
                       {"name": "Move", "clip": "Vehicles/Clips/wipers_sweep"},
                       {"name": "Stop", "clip": "Vehicles/Clips/wipers_parked"}],
            "default": "Idle",
            "transitions": [
                {"from": "Idle", "to": "Move", "duration": 0.1,
                 "when": [["ExitIdle", "==", True], ["Move_Stop", "==", False]]},
                # A sweep under way finishes before the blades park.
                {"from": "Move", "to": "Stop", "duration": 0.15, "exitTime": 1, "when": [["Move_Stop", "==", True]]},
                {"from": "Stop", "to": "Move", "duration": 0.1, "when": [["Move_Stop", "==", False]]}]},
    }
    yaw = lambda y: [0, y, 0]
    out.update({
        "Vehicles/Clips/auger_folded": clip("auger_folded", 0, [("", rot, [[0, yaw(AUGER_FOLDED)]])]),
        "Vehicles/Clips/auger_unload": clip("auger_unload", AUGER_SWING, [
            ("", rot, [[0, yaw(AUGER_FOLDED)], [AUGER_SWING, yaw(AUGER_OUT)]])]),
        "Vehicles/Clips/auger_return": clip("auger_return", AUGER_SWING, [
            ("", rot, [[0, yaw(AUGER_OUT)], [AUGER_SWING, yaw(AUGER_FOLDED)]])]),
        UNLOAD_ANIMATOR: {
            "name": "combine_auger",
            "states": [{"name": "folded", "clip": "Vehicles/Clips/auger_folded"},
                       {"name": "unload", "clip": "Vehicles/Clips/auger_unload"},
                       {"name": "return", "clip": "Vehicles/Clips/auger_return"}],
            "default": "folded"},
    })
    return out


# ------------------------------------------------------------------ design

class Design:
    """Everything that makes one vehicle."""

    def __init__(self, **kw):
        self.__dict__.update(kw)


def gearing(d):
    """Gear ratios and final drive. The top gear reaches 1.08 x top speed at
    95 % of the engine's top speed; first gear pushes with at most three
    quarters of what the driven wheels can grip, so the tyres do not spin."""
    n = d.forward_gears
    top = d.top_gear
    wheel_rpm = d.init_maxSpeed * 1.08 / (2 * math.pi * d.r_drive) * 60
    final = 0.95 * d.max_rpm / (wheel_rpm * top)
    driven_share = {"all": 1.0, "front": d.front_share, "rear": 1 - d.front_share}[d.drive]
    grip_torque = d.mass * G * driven_share * 0.75 * d.r_drive
    # The clutch passes up to twice the engine's torque while it locks up.
    first = max(grip_torque / (2 * d.torque * final), top * 1.6)
    ratios = [first * (top / first) ** (i / (n - 1)) for i in range(n)]
    return [r(-first * 1.1), 0.0] + [r(x) for x in ratios], r(final)


def wheel_entry(root, name, pos, radius, width, reverse, mass_share, travel, wheel_mass):
    holder = {"name": "Holder", "components": [{"type": "VehicleWheel", "wheel_scale": r(radius * 2),
                                                "reverse_Y_wheel": reverse}]}
    return {"name": name, "position": vec(pos), "children": [holder],
            "components": [wheel_collider(radius, travel, wheel_mass, mass_share, 0.55)]}


def body_parts(d):
    """The exterior model: composed low-poly parts in the vehicle's colours."""
    c, dark, trim = d.color, "#2b2b2e", d.trim
    glass = "Vehicles/Materials/glass"
    L, W = d.wheelbase, d.track
    k = d.kind
    parts = []
    if k == "tractor":
        hood_l = L * 0.55 + 0.5
        hood_z = L * 0.5 - hood_l / 2 + 0.8
        parts += [
            part("Chassis", (0, d.rf + 0.05, 0.1), (0.7, 0.45, L + 1.0), dark),
            part("Hood", (0, d.rf + 0.55, hood_z), (0.95, 0.75, hood_l), c),
            part("HoodTop", (0, d.rf + 0.98, hood_z - 0.05), (0.8, 0.12, hood_l * 0.9), c, mesh="wedge",
                 rot=(0, 180, 0)),
            part("Grille", (0, d.rf + 0.5, hood_z + hood_l / 2 + 0.02), (0.8, 0.6, 0.05), dark),
            part("Weights", (0, d.rf + 0.05, L / 2 + 0.85), (1.0, 0.45, 0.35), trim),
            part("Exhaust", (0.32, d.rf + 1.45, hood_z + 0.35), (0.1, 0.9, 0.1), "#3a3a3a", mesh="cylinder"),
        ]
        cab_z = -L * 0.5 + 0.55
        cab_w = max(1.2, W * 0.72)
        floor = d.rr * 1.05 + 0.2
        cab_h = 1.5
        for sx in (-1, 1):
            for sz in (-1, 1):
                parts.append(part("Post%s%s" % ("L" if sx < 0 else "R", "F" if sz > 0 else "B"),
                                  (sx * cab_w / 2, floor + cab_h / 2, cab_z + sz * 0.6), (0.08, cab_h, 0.08), c))
            parts.append(part("Fender" + ("L" if sx < 0 else "R"), (sx * (W / 2), d.rr * 2 + 0.06, -L / 2),
                              (d.rr * 0.75, 0.1, d.rr * 2.1), c))
        parts += [
            part("Roof", (0, floor + cab_h + 0.06, cab_z), (cab_w + 0.2, 0.12, 1.45), trim),
            part("Floor", (0, floor, cab_z), (cab_w, 0.1, 1.3), dark),
            part("Glass", (0, floor + cab_h / 2 + 0.1, cab_z), (cab_w - 0.02, cab_h - 0.2, 1.18), "#ffffff",
                 material=glass, shadows=False),
        ]
    elif k == "combine":
        parts += [
            part("Body", (0, d.rf + 0.9, -0.3), (W * 0.95, 2.0, L + 2.4), c),
            part("Side", (0, d.rf + 0.2, -0.3), (W * 0.98, 0.25, L + 2.5), d.trim),
            part("Tank", (0, d.rf + 2.35, -0.4), (W * 0.85, 0.9, L * 0.6), c),
            part("TankRim", (0, d.rf + 2.85, -0.4), (W * 0.88, 0.12, L * 0.62), d.trim),
            part("Grain", (0, d.rf + 2.78, -0.4), (W * 0.8, 0.05, L * 0.56), "#d9b44a"),
            part("Engine", (0, d.rf + 2.0, -L / 2 - 0.6), (W * 0.8, 0.7, 1.2), dark),
            part("Exhaust", (0.5, d.rf + 2.9, -L / 2 - 0.5), (0.14, 1.0, 0.14), "#3a3a3a", mesh="cylinder"),
            part("Feeder", (0, d.rf + 0.2, L / 2 + 0.9), (1.4, 0.7, 1.6), d.trim, rot=(-12, 0, 0)),
            part("CabBase", (0, d.rf + 2.05, L / 2 + 0.35), (1.6, 0.3, 1.6), dark),
            part("Roof", (0, d.rf + 3.55, L / 2 + 0.35), (1.8, 0.12, 1.8), c),
            part("Glass", (0, d.rf + 2.85, L / 2 + 0.4), (1.55, 1.3, 1.5), "#ffffff", material=glass,
                 shadows=False),
            part("AugerBase", (-W * 0.45, d.rf + 2.6, -0.9), (0.35, 0.8, 0.35), d.trim, mesh="cylinder"),
            part("Ladder", (-W * 0.48, d.rf + 1.0, L / 2 - 0.1), (0.05, 1.8, 0.4), "#444444"),
        ]
    elif k == "truck":
        cab_z = L / 2 + 0.6
        parts += [
            part("Chassis", (0, d.rf + 0.35, -0.6), (0.95, 0.3, L + 3.0), dark),
            part("Cab", (0, d.rf + 1.45, cab_z), (W * 1.02, 1.9, 1.9), c),
            part("CabRoof", (0, d.rf + 2.55, cab_z - 0.1), (W * 0.98, 0.35, 1.6), c, mesh="wedge",
                 rot=(0, 180, 0)),
            part("Bumper", (0, d.rf + 0.2, cab_z + 1.0), (W * 1.02, 0.35, 0.15), d.trim),
            part("Grille", (0, d.rf + 0.95, cab_z + 0.97), (W * 0.6, 0.7, 0.05), dark),
            part("Windscreen", (0, d.rf + 1.95, cab_z + 0.9), (W * 0.92, 0.75, 0.06), "#ffffff",
                 material="Vehicles/Materials/glass", shadows=False),
            part("TankL", (-W / 2 + 0.2, d.rf + 0.35, 0.3), (0.55, 1.1, 0.55), "#bfc3c7", mesh="cylinder",
                 rot=(90, 0, 0)),
            part("Stack", (W / 2 - 0.1, d.rf + 2.3, cab_z - 1.05), (0.15, 1.6, 0.15), "#b8b8b8", mesh="cylinder"),
            part("FifthWheel", (0, d.rf + 0.6, -L / 2 + 0.2), (1.2, 0.12, 1.2), "#333333", mesh="cylinder"),
            part("MudflapL", (-W / 2, d.rf + 0.2, -L / 2 - 0.9), (0.5, 0.6, 0.04), dark),
            part("MudflapR", (W / 2, d.rf + 0.2, -L / 2 - 0.9), (0.5, 0.6, 0.04), dark),
        ]
    else:  # pickup
        parts += [
            part("Chassis", (0, d.rf + 0.15, 0), (W * 0.9, 0.25, L + 1.7), dark),
            part("Body", (0, d.rf + 0.45, 0.1), (W, 0.55, L + 1.8), c),
            part("Cab", (0, d.rf + 1.05, 0.35), (W * 0.96, 0.7, 1.7), c),
            part("Windscreen", (0, d.rf + 1.05, 1.23), (W * 0.9, 0.55, 0.05), "#ffffff",
                 material="Vehicles/Materials/glass", shadows=False, rot=(-25, 0, 0)),
            part("Bed", (0, d.rf + 0.76, -L / 2 - 0.1), (W * 0.9, 0.08, 1.7), dark),
            part("Bumper", (0, d.rf + 0.2, L / 2 + 0.95), (W, 0.2, 0.15), d.trim),
            part("RearBumper", (0, d.rf + 0.2, -L / 2 - 0.95), (W, 0.2, 0.15), d.trim),
            part("Grille", (0, d.rf + 0.5, L / 2 + 0.92), (W * 0.6, 0.3, 0.04), dark),
        ]
    return parts


def build(d):
    root = d.name
    L, W = d.wheelbase, d.track
    k = d.kind
    front_z, rear_z = L / 2, -L / 2
    cabin_floor = {"tractor": d.rr * 1.05 + 0.2, "combine": d.rf + 2.2, "truck": d.rf + 0.9,
                   "pickup": d.rf + 0.55}[k]
    cabin_z = {"tractor": -L * 0.5 + 0.55, "combine": L / 2 + 0.4, "truck": L / 2 + 0.6, "pickup": 0.35}[k]
    seat_x = -0.4 if k in ("truck", "pickup") else 0.0
    d.seat = (seat_x, cabin_floor + 0.45, cabin_z - 0.15)
    eye = vehicle_cabs.eye_point(d, seat_x, cabin_floor, cabin_z)
    front_end = {"tractor": L / 2 + 1.05, "combine": L / 2 + 1.7, "truck": L / 2 + 1.6, "pickup": L / 2 + 1.0}[k]
    rear_end = {"tractor": -L / 2 - 0.6, "combine": -L / 2 - 1.5, "truck": -L / 2 - 1.0, "pickup": -L / 2 - 1.0}[k]
    half_w = W / 2 + max(d.rf, d.rr) * 0.4
    top = {"tractor": cabin_floor + 1.6, "combine": d.rf + 3.6, "truck": d.rf + 2.7, "pickup": d.rf + 1.4}[k]

    # Wheels: the front axle steers (combines steer with the rear one).
    mass_front = d.mass * d.front_share / 2
    mass_rear = d.mass * (1 - d.front_share) / 2
    wheels = []
    for side, sx in (("L", -1), ("R", 1)):
        wheels.append(wheel_entry(root, "WheelF" + side, (sx * W / 2, d.rf + d.travel * 0.5, front_z), d.rf,
                                  0, side == "L", mass_front, d.travel, d.wheel_mass * (d.rf / d.rr)))
    for side, sx in (("L", -1), ("R", 1)):
        wheels.append(wheel_entry(root, "WheelR" + side, (sx * W / 2, d.rr + d.travel * 0.5, rear_z), d.rr,
                                  0, side == "L", mass_rear, d.travel, d.wheel_mass))
    wheel_group = group("Wheels", children=wheels)

    # Colliders: a lower body and a cab (tag "Car": the traffic sees the player).
    clear = min(d.rf, d.rr) * 0.9 + 0.15
    body_h = {"tractor": d.rf + 1.0, "combine": d.rf + 2.4, "truck": d.rf + 1.0, "pickup": d.rf + 0.5}[k] - clear
    colliders = group("Colliders", tag="Car", children=[
        {"name": "Lower", "tag": "Car", "position": vec((0, clear + body_h / 2, (front_end + rear_end) / 2)),
         "components": [{"type": "BoxCollider", "size": vec((W * 0.7, body_h, front_end - rear_end - 0.2)),
                         "material": "vehicle"}]},
        {"name": "Cab", "tag": "Car", "position": vec((0, (clear + body_h + top) / 2, cabin_z)),
         "components": [{"type": "BoxCollider", "size": vec((min(W, 1.9) * 0.9, top - clear - body_h, 1.6)),
                         "material": "vehicle"}]},
    ])

    # Lamps.
    lamp_y = {"tractor": d.rf + 0.85, "combine": d.rf + 2.1, "truck": d.rf + 0.45, "pickup": d.rf + 0.55}[k]
    rear_y = {"tractor": d.rr * 2 + 0.15, "combine": d.rf + 1.2, "truck": d.rf + 0.55, "pickup": d.rf + 0.6}[k]
    fx = min(W / 2 - 0.15, 0.9) if k != "tractor" else 0.38
    rx = half_w - 0.15
    lamp_path = "Lights"
    dbl = d.double_lamps
    lamps = [
        lamp(root, lamp_path, "LowL", (-fx, lamp_y, front_end - 0.02), (0.22, 0.14, 0.04), "white", dbl),
        lamp(root, lamp_path, "LowR", (fx, lamp_y, front_end - 0.02), (0.22, 0.14, 0.04), "white", dbl),
        lamp(root, lamp_path, "HighL", (-fx, lamp_y + 0.16, front_end - 0.02), (0.18, 0.12, 0.04), "white"),
        lamp(root, lamp_path, "HighR", (fx, lamp_y + 0.16, front_end - 0.02), (0.18, 0.12, 0.04), "white"),
        lamp(root, lamp_path, "StopL", (-rx, rear_y, rear_end - 0.02), (0.2, 0.12, 0.04), "red"),
        lamp(root, lamp_path, "StopR", (rx, rear_y, rear_end - 0.02), (0.2, 0.12, 0.04), "red"),
        lamp(root, lamp_path, "BlinkFL", (-fx - 0.22, lamp_y, front_end - 0.02), (0.12, 0.1, 0.04), "amber"),
        lamp(root, lamp_path, "BlinkRL", (-rx, rear_y + 0.16, rear_end - 0.02), (0.12, 0.1, 0.04), "amber"),
        lamp(root, lamp_path, "BlinkFR", (fx + 0.22, lamp_y, front_end - 0.02), (0.12, 0.1, 0.04), "amber"),
        lamp(root, lamp_path, "BlinkRR", (rx, rear_y + 0.16, rear_end - 0.02), (0.12, 0.1, 0.04), "amber"),
        lamp(root, lamp_path, "ReverseL", (-rx + 0.25, rear_y, rear_end - 0.02), (0.12, 0.1, 0.04), "reverse"),
        lamp(root, lamp_path, "ReverseR", (rx - 0.25, rear_y, rear_end - 0.02), (0.12, 0.1, 0.04), "reverse"),
    ]
    if k in ("tractor", "combine"):
        # Work lamps on the roof burn with the high beam.
        lamps.append(lamp(root, lamp_path, "WorkL", (-0.5, top - 0.05, cabin_z + 0.8), (0.16, 0.12, 0.04),
                          "white"))
        lamps.append(lamp(root, lamp_path, "WorkR", (0.5, top - 0.05, cabin_z + 0.8), (0.16, 0.12, 0.04),
                          "white"))

    def paths(*names):
        return ["%s/%s/%s" % (root, lamp_path, n) for n in names]

    high = ("HighL", "HighR") + (("WorkL", "WorkR") if k in ("tractor", "combine") else ())
    projector = vehicle_cabs.headlight_beam(lamp_y, front_end)

    # Exhaust and dust.
    stack = {"tractor": (0.32, d.rf + 1.95, L * 0.5 - (L * 0.55 + 0.5) / 2 + 1.15),
             "combine": (0.5, d.rf + 3.45, -L / 2 - 0.5),
             "truck": (W / 2 - 0.1, d.rf + 3.15, L / 2 - 0.45),
             "pickup": (0.5, d.rf + 0.1, -L / 2 - 1.0)}[k]
    effects = [smoke("Exhaust", stack, [0.25, 0.25, 0.27, 0.65],
                     rot=None if k != "pickup" else (-100, 0, 0))]
    if d.twin_stack:
        effects.append(smoke("Exhaust2", (-stack[0], stack[1], stack[2]), [0.25, 0.25, 0.27, 0.65]))
    effects += [dust("DustL", (-W / 2, 0.3, rear_z - d.rr)), dust("DustR", (W / 2, 0.3, rear_z - d.rr))]
    effect_group = group("Effects", children=effects)

    # Sounds.
    sounds = [
        sound("Blink", "blink", 0.6, loop=True),
        sound("Reverse", "reverse_beep", 0.5, loop=True),
        sound("Horn", d.horn, 1.0, loop=True),
        sound("StartEngine", "start_engine", 0.9),
        sound("StopEngine", "stop_engine", 0.8),
        sound("Suspension", "suspension", 0.7),
        sound("EngineBrake", "engine_brake", 0.7, loop=True),
    ]
    if d.handbrake_sounds:
        sounds += [sound("HandbrakeOn", "handbrake_on", 0.8), sound("HandbrakeOff", "handbrake_off", 0.8)]
    sound_group = group("Sounds", (0, 1.2, front_z), children=sounds)

    # Cabin: interior, gauges (tools/vehicle_cabs.py), driver.
    interior, dashboard = vehicle_cabs.cab(d, root, seat_x, cabin_floor, cabin_z, front_end, lamp_y)
    driver = seated_driver(d)

    # Mirrors.
    mirror_x = half_w + 0.15
    mirror_y = eye[1] + 0.05
    mirror_z = cabin_z + 0.55
    mirrors = [
        group("RearCamL", (-mirror_x, mirror_y, mirror_z), rot=(6, 195, 0), components=[
            {"type": "Camera", "fieldOfView": 38, "nearClipPlane": 0.3, "farClipPlane": 50, "enabled": False,
             "depth": -2},
            {"type": "RearCameraDelayer"}], children=[
            part("MirrorL", (0, 0, -0.05), (0.08, 0.28, 0.2), "#202020", rot=(0, 15, 0))]),
        group("RearCamR", (mirror_x, mirror_y, mirror_z), rot=(6, 165, 0), components=[
            {"type": "Camera", "fieldOfView": 38, "nearClipPlane": 0.3, "farClipPlane": 50, "enabled": False,
             "depth": -2},
            {"type": "RearCameraDelayer"}], children=[
            part("MirrorR", (0, 0, -0.05), (0.08, 0.28, 0.2), "#202020", rot=(0, -15, 0))]),
    ]
    if d.central_mirror:
        mirrors.append(group("CentralMirror", (seat_x + 0.35, eye[1] + 0.18, cabin_z + 0.45), children=[
            group("RearCamCentral", rot=(4, 180, 0), components=[
                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 50,
                 "enabled": False, "depth": -2},
                {"type": "RearCameraDelayer"}]),
            part("Glass", (0, 0, 0), (0.25, 0.08, 0.02), "#202020")]))

    # Hitch: the trigger a machine's hitch meets, and where its root goes.
    # A machine's root stands on the ground with its hitch trigger 0.7 m up
    # and `hitch_reach` ahead (behind, for headers): hitched, the root goes
    # to `vehicle_attach`, that far from the vehicle's own hitch.
    hitch_y = d.rf + 0.2 if k == "combine" else 0.7
    hitch_z = rear_end - 0.2 if k != "combine" else front_end + 0.2
    attach = group("TrailerAttach", (0, hitch_y, hitch_z), tag="Vehicle_Attach", components=[
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.45}], children=[
        part("Drawbar", (0, -0.1, 0), (0.18, 0.12, 0.5), "#333333")])
    reach = d.hitch_reach if k != "combine" else -d.hitch_reach
    vehicle_attach = group("VehicleAttach", (0, hitch_y - 0.7, hitch_z - reach))

    # Camera mounts.
    mounts = group("CameraMounts", children=[
        group("Interior", eye, rot=(vehicle_cabs.EYE_PITCH, 0, 0)),
        group("Top", (0, top + 9, rear_end - 7), rot=(45, 0, 0)),
        group("Left", (-half_w - 3.5, top * 0.6, 0), rot=(8, 90, 0)),
        group("Right", (half_w + 3.5, top * 0.6, 0), rot=(8, -90, 0)),
        group("Up", (0, top + 18, 0), rot=(90, 0, 0)),
        group("LookAt", (0, top * 0.55, (front_end + rear_end) / 2)),
    ])

    minimap_shadow = part("Shadow", (0, 0.03, (front_end + rear_end) / 2), (W + 0.6, 1, front_end - rear_end + 0.4),
                          "#000000", mesh="plane", material="Vehicles/Materials/blob_shadow", shadows=False)

    children = [
        colliders,
        on_layer(group("Model", children=body_parts(d) + [wipers(d)]), BODY_LAYER),
        interior, dashboard, driver, wheel_group,
        group(lamp_path, children=lamps), projector, effect_group, sound_group,
        group("Mirrors", children=mirrors), attach, vehicle_attach, mounts, minimap_shadow,
    ]
    # The cabin roof beacon turns about its own vertical axis.
    if k == "combine":
        children.append(group("Beacon", (0.7, d.rf + 3.7, L / 2 + 0.8), components=[
            {"type": "RotateHead", "speed": [0, 300, 0], "rotate": True}], children=[
            part("Dome", (0, 0, 0), (0.18, 0.2, 0.18), "#ff8c00", mesh="cylinder"),
            part("Reflector", (0.05, 0.02, 0), (0.02, 0.14, 0.14), "#ffffff")]))

    vehicle = {
        "type": "Vehicle", "veh_id": d.id, "vehicleController": root, "isTractor": k == "tractor",
        "isOther": k == "truck", "isPickup": k == "pickup",
        "trailer_attach": root + "/TrailerAttach", "vehicle_attach": root + "/VehicleAttach",
        "projection_light": root + "/Projector",
        "stops": paths("StopL", "StopR"), "blinkers_left": paths("BlinkFL", "BlinkRL"),
        "blinkers_right": paths("BlinkFR", "BlinkRR"), "low_beam": paths("LowL", "LowR"),
        "high_beam": paths(*high), "rear_lights": paths("ReverseL", "ReverseR"),
        "shadow": root + "/Shadow", "auto_drive_script": root,
        "driver_anim": root + "/Driver", "wipers_anim": root + "/Model/Wipers",
        "smokey_vehicle": d.smokey, "smoke_system": root + "/Effects/Exhaust",
        "wheels_smoke": [root + "/Effects/DustL", root + "/Effects/DustR"],
        "sound_blink": root + "/Sounds/Blink", "sound_reverse": root + "/Sounds/Reverse",
        "sound_horn": root + "/Sounds/Horn", "start_engine": root + "/Sounds/StartEngine",
        "stop_engine": root + "/Sounds/StopEngine", "sound_suspension": root + "/Sounds/Suspension",
        "sound_enginebrake": root + "/Sounds/EngineBrake",
        "RearCamL": root + "/Mirrors/RearCamL", "RearCamR": root + "/Mirrors/RearCamR",
        "axles": root, "fuel_tank_capacity": d.tank, "current_fuel_left": d.tank,
        "water_particles": "Vehicles/Effects/splash", "water_particles2": "Vehicles/Effects/splash_ring",
        "isOffroad": d.offroad, "icon_minimap": "Vehicles/Effects/icon_vehicle",
        "init_maxSpeed": r(d.init_maxSpeed),
    }
    if d.twin_stack:
        vehicle["smoke_system2"] = root + "/Effects/Exhaust2"
    if d.handbrake_sounds:
        vehicle["sound_handbrake_on"] = root + "/Sounds/HandbrakeOn"
        vehicle["sound_handbrake_off"] = root + "/Sounds/HandbrakeOff"
    if d.central_mirror:
        vehicle["RearCamCentral"] = root + "/Mirrors/CentralMirror/RearCamCentral"
        vehicle["central_cam_container"] = root + "/Mirrors/CentralMirror"
    if k == "combine":
        children.append({"prefab": "Vehicles/point_unload_combine", "position": vec((auger_spout_x(d), 1.5, -0.9))})
        children.append(on_layer(auger(d), BODY_LAYER))
        vehicle.update({"combine_capacity": d.capacity, "harvested_plant_type": d.plant_type,
                        "unload_particles": root + "/AugerPivot/GrainStream",
                        "animator_unload_combine": root + "/AugerPivot",
                        "combine_unload_point": root + "/UnloadPoint/Marker"})

    ratios, final = gearing(d)
    front_powered = d.drive in ("front", "all")
    rear_powered = d.drive in ("rear", "all")
    brake = d.mass * 6.0 * max(d.rf, d.rr) / 4
    comps = [
        {"type": "Rigidbody", "mass": d.mass, "drag": 0.02, "angularDrag": 0.3,
         "centerOfMass": vec((0, d.com_y, d.com_z))},
        {"type": "Drivetrain", "gearRatios": ratios, "finalDriveRatio": final, "shiftTime": d.shift_time,
         "maxPower": d.power, "maxPowerRPM": d.power_rpm, "maxTorque": d.torque, "maxTorqueRPM": d.torque_rpm,
         "minRPM": d.min_rpm, "maxRPM": d.max_rpm, "engineInertia": d.inertia, "gear": 1},
        {"type": "Axles", "frontLeftWheel": root + "/Wheels/WheelFL", "frontRightWheel": root + "/Wheels/WheelFR",
         "rearLeftWheel": root + "/Wheels/WheelRL", "rearRightWheel": root + "/Wheels/WheelRR",
         "frontMaxSteeringAngle": d.steer_front, "rearMaxSteeringAngle": d.steer_rear,
         "frontPowered": front_powered, "rearPowered": rear_powered,
         "frontBrakeTorque": r(brake * 1.1), "rearBrakeTorque": r(brake * 0.9),
         "frontHandbrakeTorque": 0, "rearHandbrakeTorque": r(brake * 1.5),
         "frontSuspensionTravel": r(d.travel), "rearSuspensionTravel": r(d.travel)},
        # Every vehicle has the real mode's clutch, gears and starter; the
        # clutch comes up over CLUTCH_RELEASE seconds when the pedal is let go.
        {"type": "VehicleController", "vehicle": root, "manual": d.manual, "realmode": True,
         "throttleResponseTime": d.throttle_response, "throttleReleaseTime": 0.3,
         "brakeResponseTime": 0.2, "brakeReleaseTime": 0.2, "clutchReleaseTime": CLUTCH_RELEASE,
         "corneringLimit": CORNERING_LIMIT},
        {"type": "SoundController", "interiorIntensity": 0.45, "exteriorIntensity": 1.0,
         "minPitch": d.min_pitch, "maxPitch": d.max_pitch},
        {"type": "CarDynamics", "skidThreshold": 0.3},
        vehicle,
        {"type": "AutoDrive", "max_speed": d.auto_speed},
        {"type": "VehicleCameras", "needs_interior_change": True, "interiorMesh": root + "/Interior",
         "exteriorMesh": root + "/Model", "needs_human_hide": True, "human_mesh": root + "/Driver",
         "interiorCamera": root + "/CameraMounts/Interior", "topCamera": root + "/CameraMounts/Top",
         "leftCamera": root + "/CameraMounts/Left", "rightCamera": root + "/CameraMounts/Right",
         "upCamera": root + "/CameraMounts/Up", "CameraLookAtPoint": root + "/CameraMounts/LookAt",
         "viewDistance": d.view_distance, "viewHeight": d.view_height, "viewMinDistance": d.view_min},
    ]
    return {"name": root, "tag": "Car", "components": comps, "children": children}


# -------------------------------------------------------------- the roster

COMMON = dict(steer_rear=0, shift_time=0.5, travel=0.2, smokey=False, twin_stack=False, handbrake_sounds=True,
              central_mirror=False, manual=False, auto_speed=5.0, double_lamps=False, top_gear=1.0)


def design(kind, defaults, kw):
    base = dict(COMMON, kind=kind)
    base.update(defaults)
    base.update(kw)
    base.setdefault("r_drive", base["rf"] if base["drive"] == "front" else base["rr"])
    return Design(**base)


def tractor(**kw):
    return design("tractor", dict(
        forward_gears=6, first_gear=6.0, min_rpm=800, max_rpm=2500, power_rpm=2200, torque_rpm=1500,
        inertia=0.6, shift_time=0.45, steer_front=38, drive="rear", front_share=0.4, travel=0.22, com_y=0.75,
        com_z=-0.2, offroad=True, horn="horn_low", view_height=20, throttle_response=0.4, min_pitch=0.55,
        max_pitch=1.7, shirt="#3d5a80", trim="#3a3a3a", hitch_reach=1.9), kw)


def combine(**kw):
    # Front wheels drive, the rear ones steer; the header hitches in front.
    return design("combine", dict(
        power_rpm=2100, min_rpm=900, inertia=1.0, forward_gears=4, first_gear=5.0, steer_front=0, drive="front",
        front_share=0.7, com_y=1.3, com_z=0.6, offroad=True, handbrake_sounds=False, auto_speed=3.5,
        plant_type=0, throttle_response=0.6, min_pitch=0.5, max_pitch=1.5, hitch_reach=1.4), kw)


def truck(**kw):
    return design("truck", dict(
        power_rpm=1900, torque_rpm=1200, min_rpm=600, forward_gears=8, drive="rear", front_share=0.45,
        com_y=0.9, com_z=0.4, offroad=False, horn="horn_truck", view_height=18, double_lamps=True,
        throttle_response=0.5, min_pitch=0.5, hitch_reach=4.5), kw)


def pickup(**kw):
    return design("pickup", dict(
        min_rpm=750, inertia=0.25, shift_time=0.3, steer_front=36, front_share=0.55, travel=0.25, com_y=0.55,
        com_z=0.2, handbrake_sounds=False, central_mirror=True, horn="horn_car", view_height=16,
        throttle_response=0.25, min_pitch=0.6, hitch_reach=3.9), kw)


ROSTER = [
    tractor(id=0, name="tractor0", color="#c62b22", trim="#e8e4d8", mass=3200, power=55, torque=290,
            init_maxSpeed=10.6, tank=1000, wheelbase=2.15, track=1.45, rf=0.42, rr=0.68, wheel_mass=45,
            forward_gears=5, first_gear=6.5, smokey=True, view_distance=8, view_min=3.8, double_lamps=True),
    tractor(id=1, name="tractor1", color="#2e8b2e", trim="#f2d22e", mass=4300, power=80, torque=420,
            init_maxSpeed=11.1, tank=1200, wheelbase=2.45, track=1.65, rf=0.5, rr=0.76, wheel_mass=60,
            view_distance=9, view_min=4.0),
    tractor(id=2, name="tractor2", color="#1f5fbf", trim="#d9d9d9", mass=5600, power=115, torque=620,
            init_maxSpeed=11.7, tank=1400, wheelbase=2.7, track=1.85, rf=0.55, rr=0.84, wheel_mass=75,
            view_distance=10, view_min=4.3),
    tractor(id=3, name="tractor3", color="#e8c21a", trim="#2a2a2a", mass=7200, power=160, torque=900,
            init_maxSpeed=12.5, tank=1800, wheelbase=2.9, track=1.95, rf=0.6, rr=0.9, wheel_mass=90,
            forward_gears=7, view_distance=11, view_min=4.6, twin_stack=True, horn="horn_high"),
    # Four equal wheels, all driven.
    tractor(id=4, name="tractor4", color="#e8731a", trim="#333333", mass=9800, power=220, torque=1300,
            init_maxSpeed=11.1, tank=2400, wheelbase=3.4, track=2.2, rf=0.95, rr=0.95, wheel_mass=120,
            forward_gears=7, front_share=0.55, view_distance=13, view_min=5.2, drive="all", twin_stack=True,
            steer_front=32, com_y=0.95, com_z=0.2, horn="horn_high", auto_speed=4.5),
    tractor(id=28, name="tractor5", color="#14a3a0", trim="#f0f0f0", mass=6400, power=140, torque=780,
            init_maxSpeed=13.9, tank=1600, wheelbase=2.8, track=1.9, rf=0.62, rr=0.82, wheel_mass=80,
            forward_gears=7, first_gear=5.5, view_distance=10.5, view_min=4.5, drive="all", central_mirror=True,
            auto_speed=5.5),
    combine(id=5, name="combina0", color="#8fbf2a", trim="#e6e6e6", shirt="#6b4f2a", mass=11000, power=120,
            torque=650, torque_rpm=1600, max_rpm=2400, init_maxSpeed=6.9, tank=1800, wheelbase=3.6, track=2.6,
            rf=0.85, rr=0.55, wheel_mass=110, top_gear=1.2, steer_rear=-32, horn="horn_low", view_distance=16,
            view_height=24, view_min=7, capacity=200),
    combine(id=6, name="combina1", color="#b8262f", trim="#dcdcdc", shirt="#2f4f6f", mass=14500, power=165,
            torque=850, torque_rpm=1500, max_rpm=2300, inertia=1.3, init_maxSpeed=7.8, tank=2200, wheelbase=4.0,
            track=2.9, rf=0.95, rr=0.6, wheel_mass=140, top_gear=1.1, steer_rear=-30, com_y=1.4,
            horn="horn_high", view_distance=18, view_height=25, view_min=8, capacity=300, max_pitch=1.45),
    truck(id=22, name="truck0", color="#ececec", trim="#9a9a9a", shirt="#a33a3a", mass=9000, power=260,
          torque=1500, max_rpm=2200, inertia=1.2, init_maxSpeed=25.0, tank=2000, wheelbase=4.2, track=2.0,
          rf=0.52, rr=0.52, wheel_mass=70, first_gear=9.0, steer_front=35, smokey=True, view_distance=14,
          view_min=6, max_pitch=1.6),
    truck(id=23, name="truck1", color="#223a78", trim="#c8c8c8", shirt="#3a3a3a", mass=11000, power=330,
          torque=1900, power_rpm=1800, torque_rpm=1100, max_rpm=2100, inertia=1.4, init_maxSpeed=23.6, tank=2600,
          wheelbase=4.6, track=2.05, rf=0.54, rr=0.54, wheel_mass=80, first_gear=10.0, steer_front=34,
          com_y=0.95, twin_stack=True, view_distance=15, view_min=6.5, max_pitch=1.5),
    pickup(id=26, name="pickup0", color="#9aa3ad", trim="#404040", shirt="#4a7a3a", mass=2200, power=120,
           torque=400, power_rpm=5000, torque_rpm=3000, max_rpm=5800, init_maxSpeed=36.1, tank=900,
           wheelbase=3.1, track=1.6, rf=0.38, rr=0.38, wheel_mass=25, forward_gears=5, first_gear=3.6,
           top_gear=0.8, drive="rear", offroad=False, view_distance=7.5, view_min=3.5, max_pitch=2.0),
    pickup(id=27, name="pickup1", color="#2a2a2e", trim="#c0c0c0", shirt="#9a6a2a", mass=2500, power=170,
           torque=550, power_rpm=4800, torque_rpm=2800, min_rpm=700, inertia=0.3, max_rpm=5600,
           init_maxSpeed=41.7, tank=1000, wheelbase=3.3, track=1.65, rf=0.4, rr=0.4, wheel_mass=28,
           forward_gears=6, first_gear=3.8, top_gear=0.75, drive="all", offroad=True, travel=0.27,
           view_distance=8, view_min=3.6, max_pitch=2.1),
]


# ------------------------------------------------------------ shared assets

def wheel_model():
    """Diameter 1 and width 0.45 at scale 1, the axle along x."""
    lugs = [part("Lug%d" % i, (0, 0.5 * math.cos(a), 0.5 * math.sin(a)), (0.42, 0.06, 0.12), "#1a1a1a",
                 rot=(-math.degrees(a), 0, 0)) for i, a in enumerate(2 * math.pi * j / 10 for j in range(10))]
    return {"name": "wheel_1", "children": [
        part("Tyre", (0, 0, 0), (0.95, 0.45, 0.95), "#242424", mesh="cylinder", rot=(0, 0, 90)),
        part("Rim", (0, 0, 0), (0.6, 0.47, 0.6), "#d8d2c0", mesh="cylinder", rot=(0, 0, 90)),
        part("Hub", (0, 0, 0), (0.22, 0.5, 0.22), "#5a5a5a", mesh="cylinder", rot=(0, 0, 90)),
    ] + lugs}


def materials():
    m = {"glass": {"shader": "Transparent", "color": [0.62, 0.78, 0.86, 0.35]},
         "blob_shadow": {"shader": "Transparent", "color": [0, 0, 0, 0.3]}}
    for kind, (color, emission, off) in LAMP_MATERIALS.items():
        m["lamp_%s_on" % kind] = {"shader": "Standard", "color": color, "emission": emission}
        m["lamp_%s_off" % kind] = {"shader": "Standard", "color": off}
        m["flare_%s" % kind] = {"shader": "Unlit", "color": color, "emission": emission}
    m["icon_vehicle"] = {"shader": "Unlit", "color": "#ffd21a"}
    m.update(vehicle_cabs.materials())
    return m


def effects():
    splash = {"name": "splash", "components": [{
        "type": "ParticleSystem", "playOnAwake": True, "looping": False, "duration": 0.6, "burst": 18,
        "emissionRate": 0, "startLifetime": 0.7, "startSpeed": 3.2, "startSize": 0.25, "endSize": 0.1,
        "gravityModifier": 1.0, "coneAngle": 30, "startColor": [0.72, 0.86, 0.95, 0.8], "maxParticles": 24}]}
    ring = {"name": "splash_ring", "components": [{
        "type": "ParticleSystem", "playOnAwake": True, "looping": False, "duration": 0.6, "burst": 12,
        "emissionRate": 0, "startLifetime": 0.9, "startSpeed": 1.2, "startSize": 0.5, "endSize": 1.4,
        "gravityModifier": 0.2, "coneAngle": 80, "startColor": [0.92, 0.97, 1.0, 0.6], "maxParticles": 16}]}
    icon = {"name": "icon_vehicle", "layer": 12, "scale": [6, 0.2, 8], "components": [
        mesh_renderer("pyramid", material="Vehicles/Materials/icon_vehicle", shadows=False)],
        "rotation": [90, 0, 0]}
    return {"splash": splash, "splash_ring": ring, "icon_vehicle": icon}


# ----------------------------------------------------------------- sounds

RATE = 22050


def tone(seconds, f, shape="sine", env=None, noise=0.0, f2=None, seed=1):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        freq = f if f2 is None else f + (f2 - f) * (i / n)
        ph += 2 * math.pi * freq / RATE
        if shape == "sine":
            v = math.sin(ph)
        elif shape == "square":
            v = 1.0 if math.sin(ph) >= 0 else -1.0
        else:
            v = 2 * ((ph / (2 * math.pi)) % 1.0) - 1
        v = v * (1 - noise) + (rnd.random() * 2 - 1) * noise
        a = env(t, seconds) if env else 1.0
        out.append(v * a * 0.6)
    return out


def decay(k):
    return lambda t, s: math.exp(-k * t)


def gate(on, period):
    return lambda t, s: 1.0 if (t % period) < on else 0.0


def sounds():
    return {
        "blink": tone(0.5, 1800, "square", env=lambda t, s: math.exp(-60 * t) + math.exp(-60 * max(0, t - 0.25)) *
                      (t > 0.25)),
        "reverse_beep": tone(1.0, 1150, "sine", env=gate(0.5, 1.0)),
        "horn_low": tone(0.6, 330, "saw", noise=0.05),
        "horn_high": tone(0.6, 420, "saw", noise=0.05),
        "horn_truck": tone(0.6, 180, "saw", noise=0.08),
        "horn_car": tone(0.6, 520, "square", noise=0.03),
        "start_engine": tone(1.2, 40, "saw", noise=0.4, f2=110, env=lambda t, s: min(1, t * 4) * (1.2 - t) / 1.2),
        "stop_engine": tone(0.8, 90, "saw", noise=0.3, f2=25, env=lambda t, s: (0.8 - t) / 0.8),
        "suspension": tone(0.5, 60, "sine", noise=0.5, env=decay(8), seed=3),
        "engine_brake": tone(1.0, 70, "square", noise=0.35, seed=4),
        "handbrake_on": tone(0.35, 0, "sine", noise=1.0, env=decay(10), seed=5),
        "handbrake_off": tone(0.3, 0, "sine", noise=1.0, env=lambda t, s: (0.3 - t) / 0.3 * 0.7, seed=6),
    }


def wav_bytes(samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(data)) + data)


# ----------------------------------------------------- water streaks' map

def png_bytes(width, height, rows):
    """An 8-bit RGB PNG of `rows` (lists of (r, g, b))."""
    import zlib
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shower_normal_map(size=256, seed=7):
    """The water streaks' normal map ("NormShower"): drops and the trails
    they leave running down, as slopes in red (across) and green (down);
    flat glass is (128, 128). It tiles both ways."""
    rnd = random.Random(seed)
    slope = [[[0.0, 0.0] for _ in range(size)] for _ in range(size)]
    def bump(cx, cy, rx, ry, strength):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (x - cx) / rx, (y - cy) / ry
                d2 = dx * dx + dy * dy
                if d2 >= 1:
                    continue
                h = strength * (1 - d2)
                s = slope[y % size][x % size]
                s[0] += dx * h
                s[1] += dy * h
    for _ in range(26):
        x, y = rnd.uniform(0, size), rnd.uniform(0, size)
        r = rnd.uniform(4.0, 9.0)
        bump(x, y, r, r * 1.2, 0.9)
        # Its trail above it, thinning upwards.
        for k in range(int(rnd.uniform(8, 40))):
            bump(x + rnd.uniform(-0.5, 0.5), y - 1.5 * r - k * 2.0, r * 0.4, 3.0, 0.35)
    rows = [[(max(0, min(255, int(128 + 127 * max(-1.0, min(1.0, sx))))),
              max(0, min(255, int(128 + 127 * max(-1.0, min(1.0, sy))))), 255) for sx, sy in row] for row in slope]
    return png_bytes(size, size, rows)


# ------------------------------------------------------------------ output

def outputs():
    """Every file this generator writes: documents, and the sounds as bytes."""
    files = {"assets/Vehicles/%s.json" % d.name: build(d) for d in ROSTER}
    files["assets/Wheels/wheel_1.json"] = wheel_model()
    files["assets/NormShower.png"] = shower_normal_map()
    for path, doc in animations().items():
        files["assets/%s.json" % path] = doc
    for name, m in materials().items():
        files["assets/Vehicles/Materials/%s.json" % name] = m
    for name, e in effects().items():
        files["assets/Vehicles/Effects/%s.json" % name] = e
    for name, s in sounds().items():
        files["assets/Vehicles/Sounds/%s.wav" % name] = wav_bytes(s)
    return files


if __name__ == "__main__":
    run(outputs, __doc__)
