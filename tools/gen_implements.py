#!/usr/bin/env python3
"""Writes the implement, header and trailer prefabs of the roster
(assets/Vehicles/<name>.json, ids 7-21 and 24-25) and the combine's unloading
trigger (assets/Vehicles/point_unload_combine.json), which the combine
prefabs include as a child.

Every machine: a rigid body (kinematic while parked), a solid body collider
(`trailer_collider`), a hitch trigger at the front with `TrailerAttach`, a
working point, lights, a parking stand and an info plate. Implements add a
working trigger across their width that meets the fields and the plants;
grain trailers add the load heap and the wood and hay loads. Trailers roll
on two free axles either side of their centre of mass (a grain trailer's
load adds `load_mass` to its body), the ploughs on a pair of rear wheels
that carry most of their weight; seeders and sprayers still slide on their
bodies.

Animated parts (controllers in assets/Vehicles/Animators/, clips in
assets/Vehicles/Clips/): the plough's shares go down while it works, the
seeder's row markers and the sprayer's boom fold out, and a grain trailer's
bed tips up while its load is sold.

Conventions: the machine faces +z; its root (pivot) is the hitch at the
front, where the tractor's hitch collider (tag "Vehicle_Attach") meets the
trigger, and the body lies behind it (-z). Headers sit in front of a
combine: their hitch is at the back, the body in front (+z).

Run from the repository root: python3 tools/gen_implements.py [--check]
"""
from contentgen import G, mesh_renderer, run, shape as cube, trigger, wheel_collider as wheel_physics

LIGHT_OFF = {"shader": "Standard", "color": "#5a1010"}

# Animations: the controllers and their clips (assets/Vehicles/Animators/,
# assets/Vehicles/Clips/).
PLOUGH_ANIMATOR = "Vehicles/Animators/plough_shares"
SEEDER_ANIMATOR = "Vehicles/Animators/seeder_markers"
SPRAYER_ANIMATOR = "Vehicles/Animators/sprayer_boom"
TIPPER_ANIMATOR = "Vehicles/Animators/trailer_bed"
SHARE_LIFT = 0.3      # metres the plough's shares ride above the ground at rest
FOLDED = 80.0         # degrees a folded row marker stands up from flat
FOLDED_BACK = 90.0    # degrees a folded boom half is swung back from sideways
TIP = 40.0            # degrees a grain trailer's bed tips up to sell its load
# Hitch limits in degrees: yaw either way, pitch either way, roll.
HITCH_YAW, HITCH_PITCH, HITCH_ROLL = 70, 10, 3


def r(v):
    return round(v, 3)


def lamp(root, name, pos, color):
    glow = {"name": "Glow", "active": False, "scale": [0.25, 0.15, 0.05],
            "components": [mesh_renderer("cube", color, {"shader": "Unlit", "emission": [1, 1, 1]}, shadows=False)]}
    return {"name": name, "position": list(pos),
            "components": [{"type": "VehicleLight", "has_flares": True, "flares": [root + "/" + name + "/Glow"]}],
            "children": [glow]}


def wheel(name, pos, d, w):
    return {"name": name, "position": list(pos), "children": [
        cube("Tyre", (0, 0, 0), (d, w, d), "#222222", rot=(0, 0, 90), mesh="cylinder")]}


def wheel_collider(name, pos, radius, load):
    """A wheel without drive, braked by the machine with the towing
    vehicle's brake (a parked machine is kinematic); its spring is compressed 45 % of its travel by `load`
    newtons."""
    travel = 0.15
    return {"name": name, "position": [r(pos[0]), r(radius + travel * 0.5), r(pos[2])],
            "components": [wheel_physics(radius, travel, 30 * radius, load / G, 0.5)]}


def machine(name, comp, tid, fields, size, color, hitch_z, work=None, extra=None, wheels=True, header=False,
            mass=900.0, only_combines=False, pickup=False, axles=None, load_mass=0.0, rolling=True):
    """size = (width, height, length) of the body. Wheeled machines roll on
    `axles` (z of each axle from the body's centre; default one a quarter of
    the length behind it) with the centre of mass at the body's centre: the
    hitch carries what the axles do not. Machines that are not `rolling`
    show their wheels but slide on their body."""
    w, h, l = size
    root = name
    body_y = h / 2 + 0.4
    children = [
        {"name": "Body", "position": [0, r(body_y), 0],
         "components": [{"type": "BoxCollider", "size": [r(w), r(h), r(l)], "material": "implement"}],
         "children": [cube("Frame", (0, 0, 0), (w, h, l), color)]},
        {"name": "Hitch", "position": [0, 0.7, r(hitch_z)],
         "components": [trigger((1.2, 1.2, 1.0)),
                        {"type": "TrailerAttach", "only_combines": only_combines, "pickup_compatibility": pickup}],
         "children": [cube("Drawbar", (0, 0, 0), (0.2, 0.15, 0.8), "#333333")]},
        {"name": "WorkPoint", "position": [0, 0, 0]},
        {"name": "Plate", "position": [r(w / 2 + 0.05), r(body_y + h / 2 + 0.5), 0],
         "children": [cube("Sign", (0, 0, 0), (0.05, 0.5, 0.8), "#f2f2f2")]},
        {"name": "Foot", "position": [0, 0.35, r(hitch_z - (0.6 if hitch_z > 0 else -0.6))],
         "children": [cube("Leg", (0, 0, 0), (0.12, 0.7, 0.12), "#333333")]},
    ]
    rear = -l / 2 if not header else l / 2
    lights = {
        "stops": lamp(root, "StopLamp", (0, r(body_y), r(rear - 0.05)), "#ff2010"),
        "blinkers_left": lamp(root, "BlinkerL", (r(-w / 2), r(body_y), r(rear - 0.05)), "#ffa010"),
        "blinkers_right": lamp(root, "BlinkerR", (r(w / 2), r(body_y), r(rear - 0.05)), "#ffa010"),
        "rear_lights": lamp(root, "ReverseLamp", (0, r(body_y - 0.2), r(rear - 0.05)), "#ffffff"),
        "pozitii_spate": lamp(root, "PositionLamp", (0, r(body_y + 0.2), r(rear - 0.05)), "#c01010"),
    }
    if not header:
        for k, v in lights.items():
            children.append(v)
            fields[k] = root + "/" + v["name"]
    if work:
        ww, wl = work
        children.append({"name": "WorkArea", "position": [0, 0.8, 0],
                         "components": [trigger((r(ww), 2.4, r(wl)))]})
    body = {"type": "Rigidbody", "mass": mass, "isKinematic": True, "angularDrag": 0.5}
    if wheels:
        d = min(1.1, h + 0.4)
        zs = axles if axles is not None else [-l / 4]
        # Share of the weight on the wheels: moments about the hitch.
        share = min(1.0, hitch_z / (hitch_z - sum(zs) / len(zs)))
        load = (mass + load_mass) * G * share / (2 * len(zs))
        wl_, wr_ = [], []
        for i, z in enumerate(zs):
            for side, sx, names in (("L", -1, wl_), ("R", 1, wr_)):
                x = sx * (w / 2 + 0.2)
                children.append(wheel("Wheel%s%d" % (side, i), (r(x), r(d / 2), r(z)), d, 0.4))
                if rolling:
                    children.append(wheel_collider("Axle%s%d" % (side, i), (x, 0, z), d / 2, load))
                names.append(root + "/Wheel%s%d" % (side, i))
        fields["rotable_wheels_L"] = wl_
        fields["rotable_wheels_R"] = wr_
        if rolling:
            body["centerOfMass"] = [0, r(body_y), r(-hitch_z)]
            # Hitched, the wheels brake with the towing vehicle: at full
            # brake each holds 6 m/s^2 of what it carries fully loaded, the
            # vehicles' own brake rate.
            fields["wheel_brake_torque"] = r(load / G * 6.0 * d / 2)
    if load_mass:
        fields["load_mass"] = load_mass
    if extra:
        children += extra
    # The machine's pivot is its hitch: hitching moves the machine's root onto
    # the vehicle's hitch point.
    for c in children:
        pos = c.setdefault("position", [0, 0, 0])
        pos[2] = r(pos[2] - hitch_z)
    comp_entry = {"type": comp, "trailer_id": tid, "center_of_trailer": root + "/WorkPoint",
                  "trailer_collider": root + "/Body", "info_plate": root + "/Plate", "foot": root + "/Foot",
                  # The hitch turns about the vertical swing axis by up to
                  # HITCH_YAW either way (a trailer or implement follows the
                  # tightest turn of its tractor and a jackknife stops
                  # there), pitches by the twist limits over bumps and rolls
                  # by next to nothing.
                  "swing_axis": [0, 1, 0], "swing_limit1": HITCH_YAW, "swing_limit2": HITCH_ROLL,
                  "high_twist": HITCH_PITCH, "low_twist": -HITCH_PITCH, "icon_minimap": "Vehicles/icon_implement"}
    if header:
        comp_entry["isHeader"] = True
        comp_entry["swing_limit1"] = 0
        comp_entry["swing_limit2"] = 0
        comp_entry["high_twist"] = 0
        comp_entry["low_twist"] = 0
    comp_entry.update(fields)
    return {"name": root, "layer": 9,
            "components": [body, comp_entry],
            "children": children}


def dust(root, width, z):
    """Ground dust behind a working implement (the vehicle plays it while working)."""
    child = {"name": "Dust", "position": [0, 0.3, r(z)],
             "components": [{"type": "ParticleSystem", "playOnAwake": False, "startLifetime": 1.6, "startSpeed": 1.5,
                             "startSize": 1.2, "endSize": 2.5, "emissionRate": 25, "coneAngle": 40,
                             "radius": r(width / 2), "startColor": [0.55, 0.45, 0.32, 0.6], "maxParticles": 60}]}
    return child, [root + "/Dust"]


def plough(name, tid, width, brush, color):
    # Working trigger just behind the hitch; the shares cover `width` metres.
    # They ride raised and go down into the ground while the tractor works.
    shares = [cube("Share%d" % i, (r(-width / 2 + (i + 0.5) * width / 5), 0.35, -0.4), (0.25, 0.5, 1.6), "#777777",
                   rot=(25, 0, 0)) for i in range(5)]
    extra = [{"name": "Shares", "components": [{"type": "Animator", "controller": PLOUGH_ANIMATOR}],
              "children": [{"name": "Lift", "position": [0, SHARE_LIFT, 0], "children": shares}]}]
    d, paths = dust(name, width, -1.4)
    return machine(name, "Plow", tid, {"plow_width": brush, "work_high_twist": 2, "work_low_twist": -2,
                                        "dust": paths, "animator": name + "/Shares",
                                        "open_animation": "lower", "close_animation": "raise"},
                   (width, 0.35, 2.4), color, 1.8, work=(width, 2.4), extra=extra + [d], mass=800, axles=[-1.0])


def fold_angles(sx, axis):
    """Euler angles of a folded arm on side sx: stood up (axis "z") or swung
    back alongside the machine (axis "y")."""
    return [0, r(sx * FOLDED_BACK), 0] if axis == "y" else [0, 0, r(sx * FOLDED)]


def folding_arms(name, half, y, z, arm, controller, axis="z", color="#444444", thickness=0.1):
    """Two arms hinged at +-half across the machine, folded at rest (stood
    up, or swung back alongside); the animator lays them out sideways while
    the machine works."""
    return {"name": name, "position": [0, r(y), r(z)], "components": [{"type": "Animator", "controller": controller}],
            "children": [{"name": "Arm" + side, "position": [r(sx * half), 0, 0], "rotation": fold_angles(sx, axis),
                          "children": [cube("Beam", (r(sx * arm / 2), 0, 0), (r(arm), thickness, thickness), color)]}
                         for side, sx in (("L", -1), ("R", 1))]}


def seeder(name, tid, width, brush, color):
    # The row markers fold out either side while it sows.
    extra = [cube("Hopper", (0, 1.35, 0.2), (width * 0.9, 0.9, 1.2), "#d0d0c8"),
             folding_arms("Markers", width / 2, 0.7, -0.2, 1.4, SEEDER_ANIMATOR)]
    d, paths = dust(name, width, -1.3)
    return machine(name, "Seeder", tid, {"seed_width": brush, "work_high_twist": 2, "work_low_twist": -2,
                                          "dust": paths, "animator": name + "/Markers",
                                          "open_animation": "unfold", "close_animation": "fold"},
                   (width, 0.4, 2.2), color, 1.9, work=(width, 2.2), extra=extra + [d], mass=250,
                   rolling=False)


def sprayer(name, tid, width, color):
    nozzles = []
    ps = []
    for i in range(3):
        n = "Spray%d" % i
        x = -width / 2 + (i + 0.5) * width / 3
        nozzles.append({"name": n, "position": [r(x), 0.9, -1.4], "rotation": [180, 0, 0],
                        "components": [{"type": "ParticleSystem", "playOnAwake": False, "startLifetime": 0.8,
                                        "startSpeed": 3, "startSize": 0.4, "emissionRate": 40, "coneAngle": 35,
                                        "startColor": [0.85, 0.9, 1.0, 0.5], "maxParticles": 60}]})
        ps.append(name + "/" + n)
    # The boom's two halves fold back beside the tank and swing out to spray.
    extra = [cube("Tank", (0, 1.3, 0.2), (1.6, 1.2, 2.0), "#e8e8e8", mesh="cylinder", rot=(90, 0, 0)),
             folding_arms("Boom", 0.9, 1.0, -1.4, width / 2 - 0.9, SPRAYER_ANIMATOR, axis="y")] + nozzles
    return machine(name, "Sprayer", tid, {"spray_particles": ps, "work_high_twist": 3, "work_low_twist": -3,
                                           "animator": name + "/Boom",
                                           "open_animation": "unfold", "close_animation": "fold"},
                   (1.8, 0.5, 3.2), color, 2.2, work=(width, 3.0), extra=extra, mass=300,
                   rolling=False)


def header(name, comp, tid, width, color, reel):
    extra = []
    fields = {}
    if reel:
        extra.append({"name": "Reel", "position": [0, 1.3, 0.6], "rotation": [0, 0, 90],
                      "children": [cube("Bat%d" % i, (0, 0, 0), (0.12, width, 0.12), "#c8a030",
                                        rot=(i * 60, 0, 0)) for i in range(3)]})
        fields["spiner"] = name + "/Reel"
    else:
        extra += [cube("Snout%d" % i, (r(-width / 2 + (i + 0.5) * width / 6), 0.6, 1.2), (0.5, 0.5, 1.4), color,
                       mesh="wedge") for i in range(6)]
    return machine(name, comp, tid, fields, (width, 0.8, 2.0), color, -1.4, work=(width, 2.6), extra=extra,
                   wheels=False, header=True, mass=300, only_combines=True)


def grain_trailer(name, tid, size, cap, color, height, mass, load_mass, pickup=False):
    """Two axles either side of the centre: the hitch carries next to nothing.
    The bed (walls, grain heap, logs, bales) is hinged at its back: the
    animator tips it up while the load is sold and lowers it after."""
    w, h, l = size
    root = name
    bed_top = h + 0.4
    bed = [
        cube("WallL", (r(-w / 2), 0.6, r(l / 2)), (0.1, 1.2, l), color),
        cube("WallR", (r(w / 2), 0.6, r(l / 2)), (0.1, 1.2, l), color),
        cube("WallF", (0, 0.6, r(l)), (w, 1.2, 0.1), color),
        cube("WallB", (0, 0.6, 0), (w, 1.2, 0.1), color),
        # The heap rises along its mount's -z, which points up.
        {"name": "HeapMount", "position": [0, 0, r(l / 2)], "rotation": [90, 0, 0], "children": [
            {"name": "Heap", "active": False, "position": [0, 0, 0.05],
             "children": [cube("Grain", (0, 0, 0), (w - 0.2, l - 0.2, 0.1), "#d9b44a", rot=(0, 0, 0))]}]},
        {"name": "Logs", "active": False, "position": [0, 0.5, r(l / 2)], "children": [
            cube("Log%d" % i, (r(-w / 3 + i * w / 3), 0, 0), (0.5, l * 0.45, 0.5), "#7a5230", mesh="cylinder",
                 rot=(90, 0, 0)) for i in range(3)]},
        {"name": "Hays", "active": False, "position": [0, 0.6, r(l / 2)], "children": [
            cube("Bale%d" % i, (0, 0, r(-l / 3 + i * l / 3)), (1.2, w * 0.8, 1.2), "#e8d27a", mesh="cylinder",
                 rot=(0, 0, 90)) for i in range(3)]},
    ]
    extra = [
        {"name": "Bed", "position": [0, r(bed_top), r(-l / 2)],
         "components": [{"type": "Animator", "controller": TIPPER_ANIMATOR}], "children": bed},
        {"name": "Stream", "position": [0, r(bed_top), r(-l / 2 - 0.2)], "rotation": [150, 0, 0],
         "components": [{"type": "ParticleSystem", "playOnAwake": False, "startLifetime": 1.0, "startSpeed": 2,
                         "gravityModifier": 1, "startSize": 0.3, "emissionRate": 60,
                         "startColor": "#d9b44a", "maxParticles": 80}]},
    ]
    fields = {"trailer_load_capacity": cap, "height_multiplier": height,
              "pamant_bena": root + "/Bed/HeapMount/Heap", "init_pos_pamant": [0, 0, 0.05],
              "Logs": root + "/Bed/Logs", "Hays": root + "/Bed/Hays", "remorca_particles": root + "/Stream",
              "animator": root + "/Bed"}
    return machine(name, "Trailer", tid, fields, size, color, l / 2 + 1.4, extra=extra, mass=mass, pickup=pickup,
                   axles=[r(l * 0.13), r(-l * 0.13)], load_mass=load_mass)


def wood_trailer(name, tid, size, color):
    w, h, l = size
    root = name
    extra = [cube("Stake%d" % i, (r(s * w / 2), r(h + 1.0), r(z)), (0.12, 1.4, 0.12), "#444444")
             for i, (s, z) in enumerate([(-1, l / 3), (1, l / 3), (-1, -l / 3), (1, -l / 3)])]
    extra.append({"name": "Logs", "active": False, "position": [0, r(h + 0.9), 0], "children": [
        cube("Log%d" % i, (r(-w / 3 + i * w / 3), 0, 0), (0.55, l * 0.45, 0.55), "#7a5230", mesh="cylinder",
             rot=(90, 0, 0)) for i in range(3)]})
    return machine(name, "Trailer", tid, {"Logs": root + "/Logs"}, size, color, l / 2 + 1.6, extra=extra,
                   mass=3000, pickup=False, axles=[r(l * 0.13), r(-l * 0.13)])


# Where a trailer stands to take the grain, outlined on the ground beside
# the combine: a frame of a grain trailer's size around the spout's column.
UNLOAD_FRAME = (2.8, 5.6)
UNLOAD_COLOR = "#f2c230"


def unload_marker(lift):
    """The frame on the ground and a dot under the spout, `lift` below the
    trigger's centre; flat bars that never stand in the driver's way."""
    w, l = UNLOAD_FRAME
    bar = 0.18
    bars = [cube("Side%s" % s, (r(sx * (w - bar) / 2), 0, 0), (bar, 0.03, l), UNLOAD_COLOR, shadows=False)
            for s, sx in (("L", -1), ("R", 1))]
    bars += [cube("End%s" % s, (0, 0, r(sz * (l - bar) / 2)), (w, 0.03, bar), UNLOAD_COLOR, shadows=False)
             for s, sz in (("F", 1), ("B", -1))]
    bars.append(cube("Spot", (0, 0, 0), (0.7, 0.03, 0.7), UNLOAD_COLOR, mesh="cylinder", shadows=False))
    return {"name": "Marker", "active": False, "position": [0, r(-lift), 0], "children": bars}


def unload_point():
    # The place beside the combine where a trailer stands to take the grain:
    # a child of the combine's root (the trailer finds the combine as the
    # trigger's parent), placed by the combine right under its spout. The
    # trigger is a narrow column there, so that a trailer begins to load only
    # once its body is under the falling grain (touching a wider box, a
    # trailer parked beside the combine took grain that fell past it). Its
    # marker is the combine's `combine_unload_point`, drawn on the ground.
    return {"name": "UnloadPoint", "tag": "point_unload_combine", "position": [-4.5, 1.5, -1.0],
            "components": [trigger((0.3, 3.0, 0.3))],
            "children": [unload_marker(1.5 - 0.1)]}


def icon():
    return {"name": "icon_implement", "layer": 12,
            "components": [mesh_renderer("cube", "#f2f2f2", {"shader": "Unlit"}, shadows=False)],
            "scale": [4, 0.2, 4]}


PREFABS = [
    plough("plug0", 7, 3.0, 15, "#c0392b"),
    plough("plug1", 8, 4.0, 18, "#2e86c1"),
    plough("plug2", 9, 5.0, 22, "#27ae60"),
    seeder("semanatoare0", 10, 3.0, 15, "#d35400"),
    seeder("semanatoare1", 11, 4.0, 18, "#16a085"),
    seeder("semanatoare2", 12, 6.0, 24, "#8e44ad"),
    grain_trailer("remorca0", 13, (2.4, 0.6, 5.0), 100, "#c0392b", 1.0, 2500, 4000),
    grain_trailer("remorca1", 14, (2.5, 0.6, 6.0), 150, "#2e86c1", 1.1, 3000, 6000),
    grain_trailer("remorca2", 15, (2.4, 0.6, 5.0), 100, "#7f8c8d", 1.0, 900, 1500, pickup=True),
    sprayer("sprayer0", 16, 12.0, "#f1c40f"),
    sprayer("sprayer1", 17, 16.0, "#27ae60"),
    header("corn_small", "CornHeader", 18, 10.0, "#c0392b", False),
    header("corn_big", "CornHeader", 19, 12.0, "#27ae60", False),
    header("wheat_small", "WheatHeader", 20, 10.0, "#c0392b", True),
    header("wheat_big", "WheatHeader", 21, 12.0, "#27ae60", True),
    wood_trailer("trailer0", 24, (2.5, 1.0, 9.0), "#555555"),
    grain_trailer("trailer1", 25, (2.5, 1.0, 9.0), 200, "#34495e", 1.2, 4000, 8000),
]


def clip(name, length, path, prop, keys):
    return {"name": name, "length": length, "wrap": "clamp",
            "curves": [{"path": p, "property": prop, "keys": keys} for p in ([path] if isinstance(path, str) else path)]}


def two_way(name, rest_state, out_state, back_state, paths, prop, rest, out, seconds):
    """A controller that rests in one pose and moves to the other and back
    over `seconds` (the vehicle cross-fades to the two moving states by
    name), with its three clips."""
    base = "Vehicles/Clips/%s_" % name
    docs = {
        base + rest_state: clip("%s_%s" % (name, rest_state), 0, paths, prop, [[0, rest]]),
        base + out_state: clip("%s_%s" % (name, out_state), seconds, paths, prop, [[0, rest], [seconds, out]]),
        base + back_state: clip("%s_%s" % (name, back_state), seconds, paths, prop, [[0, out], [seconds, rest]]),
    }
    docs["Vehicles/Animators/" + name] = {
        "name": name, "default": rest_state,
        "states": [{"name": st, "clip": base + st} for st in (rest_state, out_state, back_state)]}
    return docs


def folding(name, seconds, axis="z"):
    """Both arms of folding_arms(): folded at rest, sideways when out (mirrored)."""
    docs = {}
    base = "Vehicles/Clips/%s_" % name
    curves = lambda keys: [{"path": "Arm" + side, "property": "localEulerAngles", "keys": keys(sx)}
                           for side, sx in (("L", -1), ("R", 1))]
    rest = lambda sx: [[0, fold_angles(sx, axis)]]
    out = lambda sx: [[0, fold_angles(sx, axis)], [seconds, [0, 0, 0]]]
    back = lambda sx: [[0, [0, 0, 0]], [seconds, fold_angles(sx, axis)]]
    docs[base + "folded"] = {"name": name + "_folded", "length": 0, "wrap": "clamp", "curves": curves(rest)}
    docs[base + "unfold"] = {"name": name + "_unfold", "length": seconds, "wrap": "clamp", "curves": curves(out)}
    docs[base + "fold"] = {"name": name + "_fold", "length": seconds, "wrap": "clamp", "curves": curves(back)}
    docs["Vehicles/Animators/" + name] = {
        "name": name, "default": "folded",
        "states": [{"name": st, "clip": base + st} for st in ("folded", "unfold", "fold")]}
    return docs


def animations():
    """The implements' and trailers' clips and animators (resource path -> document)."""
    docs = {}
    docs.update(two_way("plough_shares", "raised", "lower", "raise", "Lift", "localPosition",
                        [0, SHARE_LIFT, 0], [0, 0, 0], 0.8))
    docs.update(two_way("trailer_bed", "down", "unload", "return", "", "localEulerAngles",
                        [0, 0, 0], [r(-TIP), 0, 0], 2.5))
    docs.update(folding("seeder_markers", 1.2))
    docs.update(folding("sprayer_boom", 1.5, axis="y"))
    return docs


def outputs():
    docs = [(p["name"], p) for p in PREFABS]
    docs += [("point_unload_combine", unload_point()), ("icon_implement", icon())]
    files = {"assets/Vehicles/%s.json" % name: doc for name, doc in docs}
    for path, doc in animations().items():
        files["assets/%s.json" % path] = doc
    return files


if __name__ == "__main__":
    run(outputs, __doc__)
