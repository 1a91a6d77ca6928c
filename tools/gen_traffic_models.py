#!/usr/bin/env python3
"""Writes the road traffic's templates for the pool "Traffic"
(assets/Traffic/<name>.json): ten cars "traffic0" to "traffic8" and
"traffic12", three bikes "bike0" to "bike2" and six pedestrians
"TrafficHuman0" to "TrafficHuman5", and the traffic's engine sound
(assets/Traffic/Sounds/engine.wav).

Cars: a rigid body on the root (tag "Traffic", layer 20), one solid body box
(tag "Traffic"), a front trigger box ahead of the nose on the sensor layer 21
(untagged: another car's sensor never reads as an obstacle), four wheel
colliders with their steering pivots and spinning wheels, the lamps the
driver switches (headlights, rear position lights, brake lights, blinkers on
both sides, all hidden at first) over lamp housings that always show, a blob
shadow, the engine sound and the AI_Car behaviour with every reference.
The model is low-poly and flat-shaded: each car has its own silhouette
(hatchback, saloon, estate, minivan, pickup, off-roader, coupe, taxi, box van,
a small round city car); most take a body colour drawn at each life (the
AI_Car's `paint` list), the taxi, the pickup and the box van keep theirs.

Bikes: a scooter and its rider on a body that rides two wheel colliders and
turns about the vertical only (tag "Traffic"), the rear wheel driven, a
front trigger, lamps, and the rider's animator with its two states
("scooter": feet on the deck; "scooter_stop": the left foot down on the
road; assets/Traffic/Animators/rider, clips in assets/Traffic/Clips/), and
the AI_Bike behaviour. Pedestrians: a kinematic body with a capsule (tag
"TrafficHuman", layer 11, the layer the player's vehicle knocks over), the
walk (assets/Traffic/Animators/walker), a figure whose torso, legs and arms
are the body parts that fall (rigid bodies joined at the hips and
shoulders), and the AI_Human behaviour; six looks. `figure` is used for the
walker of the pedestrian crossing too.

Conventions: a template faces +z, its root on the ground between the axles.

Run from the repository root:  python3 tools/gen_traffic_models.py [--check]
The output is committed; a test checks it against this generator.
"""
from contentgen import run, shape as part, trigger, vec, wheel_collider
from gen_vehicles import group, tone, wav_bytes

BODY_LAYER = 20      # traffic bodies and models (the main camera's traffic distance)
SENSOR_LAYER = 21    # front triggers
WALKER_LAYER = 11    # pedestrians: what the player's vehicle knocks over
SMALL_LAYER = 24     # lamps and wheels, drawn nearer than the bodies
FLASH_MASK = (1 << 0) | (1 << BODY_LAYER)  # what the headlight flash looks for: vehicles

LAMP = "Vehicles/Materials/lamp_%s_%s"
SHADOW = "Vehicles/Materials/blob_shadow"
GLASS = "Vehicles/Materials/glass"
DARK = "#26262a"
TYRE = "#1e1e1e"
RIM = "#c9c9c4"


def r(v):
    return round(v, 3)


def lamp(name, pos, size, kind, on=True, active=False):
    """A lamp face: the lit one (hidden until the driver shows it) or its
    housing (always shown)."""
    return part(name, pos, size, None, material=LAMP % (kind, "on" if on else "off"), shadows=False,
                active=active, layer=SMALL_LAYER)


# ------------------------------------------------------------------- cars

class Car:
    def __init__(self, **kw):
        self.__dict__.update(kw)


def car_body(c):
    """The exterior model by style: lower body, cabin and glass, bonnet and
    boot, bumpers. `paint` names the parts that take the drawn colour."""
    L, W, clear = c.length, c.width, c.clearance
    col = c.color
    s = c.style
    belt = clear + c.body_h           # top of the lower body
    cab_top = belt + c.cabin_h
    ps = []
    paint = []

    def body(name, pos, size, mesh="cube", rot=None, painted=True, color=None):
        ps.append(part(name, pos, size, color or col, mesh=mesh, rot=rot, layer=BODY_LAYER))
        if painted and not color:
            paint.append(name)

    # Lower body over the whole length, a darker sill under it.
    if s == "city":
        body("Lower", (0, clear + c.body_h / 2, 0), (W, c.body_h, L), mesh="capsule", rot=(90, 0, 0))
    else:
        body("Lower", (0, clear + c.body_h / 2, 0), (W, c.body_h, L))
    ps.append(part("Sill", (0, clear + 0.06, 0), (W * 0.96, 0.12, L * 0.9), DARK, layer=BODY_LAYER))

    cab_len, cab_z = c.cabin_len, c.cabin_z
    if s in ("van", "boxvan"):
        # A tall one-box cabin; the box van's cargo box behind it.
        body("Cabin", (0, belt + c.cabin_h / 2, cab_z), (W * 0.98, c.cabin_h, cab_len))
        ps.append(part("Windscreen", (0, belt + c.cabin_h * 0.55, cab_z + cab_len / 2 + 0.02),
                       (W * 0.86, c.cabin_h * 0.55, 0.05), "#ffffff", material=GLASS, shadows=False,
                       layer=BODY_LAYER))
        if s == "boxvan":
            box_len = L - cab_len - 0.2
            ps.append(part("Cargo", (0, clear + 0.1 + c.box_h / 2, -L / 2 + box_len / 2),
                           (W * 1.04, c.box_h, box_len), c.box_color, layer=BODY_LAYER))
            ps.append(part("Stripe", (0, clear + 0.1 + c.box_h * 0.45, -L / 2 + box_len / 2),
                           (W * 1.05, 0.3, box_len * 0.9), c.trim, layer=BODY_LAYER))
    else:
        # Glass all round and a roof: the greenhouse.
        ps.append(part("Glass", (0, belt + c.cabin_h / 2, cab_z), (W * 0.86, c.cabin_h * 0.96, cab_len * 0.96),
                       "#ffffff", material=GLASS, shadows=False, layer=BODY_LAYER))
        roof_len = cab_len * (0.7 if s in ("coupe", "city") else 0.82)
        body("Roof", (0, cab_top - 0.04, cab_z - (0.1 if s == "coupe" else 0)), (W * 0.9, 0.08, roof_len))
        for side, x in (("L", -1), ("R", 1)):
            body("Pillar" + side, (x * W * 0.43, belt + c.cabin_h / 2, cab_z - cab_len * 0.35),
                 (0.08, c.cabin_h, 0.12))
        body("Screen", (0, belt + c.cabin_h * 0.5, cab_z + cab_len / 2 + 0.18), (W * 0.86, c.cabin_h, 0.5),
             mesh="wedge", rot=(0, 180, 0), painted=False, color="#3c4a55")
    if s == "pickup":
        bed_len = L - cab_len - c.bonnet - 0.2
        ps.append(part("Bed", (0, belt + 0.02, -L / 2 + bed_len / 2 + 0.05), (W * 0.9, 0.06, bed_len), DARK,
                       layer=BODY_LAYER))
        body("BedRim", (0, belt + 0.2, -L / 2 + 0.06), (W * 0.98, 0.4, 0.1))
    if s == "suv":
        ps.append(part("RoofRack", (0, cab_top + 0.08, cab_z), (W * 0.8, 0.08, cab_len * 0.7), DARK,
                       layer=BODY_LAYER))
        ps.append(part("Spare", (0, clear + c.body_h * 0.6, -L / 2 - 0.12), (0.62, 0.22, 0.62), TYRE,
                       mesh="cylinder", rot=(90, 0, 0), layer=BODY_LAYER))
    if s == "taxi":
        ps.append(part("Sign", (0, cab_top + 0.12, cab_z), (0.6, 0.2, 0.25), "#fff4c2", layer=BODY_LAYER))
        ps.append(part("Checks", (0, belt - 0.12, 0), (W * 1.01, 0.12, L * 0.7), "#1b1b1b", layer=BODY_LAYER))
    if s == "coupe":
        ps.append(part("Spoiler", (0, belt + 0.12, -L / 2 + 0.15), (W * 0.9, 0.05, 0.3), DARK, layer=BODY_LAYER))
    # Bumpers and grille.
    ps.append(part("BumperF", (0, clear + 0.12, L / 2 + 0.04), (W * 1.01, 0.22, 0.12), c.trim, layer=BODY_LAYER))
    ps.append(part("BumperR", (0, clear + 0.12, -L / 2 - 0.04), (W * 1.01, 0.22, 0.12), c.trim, layer=BODY_LAYER))
    ps.append(part("Grille", (0, clear + c.body_h * 0.55, L / 2 + 0.01), (W * 0.45, c.body_h * 0.35, 0.04), DARK,
                   layer=BODY_LAYER))
    return ps, paint


def car_wheel(name, pos, radius, width, steer):
    """A wheel's model: for a front wheel a pivot that steers with the spin
    part under it, for a rear one the spin part alone."""
    spin = "%s_steerable" % name if steer else name
    tyre = [part("Tyre", (0, 0, 0), (radius * 2, width, radius * 2), TYRE, mesh="cylinder", rot=(0, 0, 90),
                 layer=SMALL_LAYER),
            part("Rim", (0, 0, 0), (radius * 1.2, width + 0.02, radius * 1.2), RIM, mesh="cylinder", rot=(0, 0, 90),
                 layer=SMALL_LAYER)]
    if steer:
        return group(name, pos, children=[group(spin, children=tyre)])
    return group(name, pos, children=tyre)


def governed_wheel(radius):
    """Spin inertia and bearing damping of a driven front wheel. They stand
    for the drivetrain the driver's fixed motor torque works through: under
    7000 N m (town) a wheel runs up to about 6 m/s of surface speed, under
    15000 N m (highway) to about 13 m/s, and no further, so the tyres never
    spin and keep their side grip in the turns; the speed rule on the body
    does the rest. The inertia (about 190 kg m^2) also sets how briskly a
    car pulls away: some 5 m/s^2."""
    mass = 380.0 / (radius * radius)   # I = m r^2 / 2
    damping = 1100.0 * radius          # free spin 7000 / damping rad/s
    return r(mass), r(damping)


def build_car(c):
    root = c.name
    L, W = c.length, c.width
    wb, tr, wr = c.wheelbase, c.track, c.wheel_r
    travel = 0.2
    model, paint = car_body(c)
    front_z = L / 2
    # Wheel colliders and their models.
    wheel_cols, wheel_models = [], []
    for fr, z in (("f", wb / 2), ("r", -wb / 2)):
        for side, x in (("l", -tr / 2), ("r", tr / 2)):
            key = fr + side
            wc = wheel_collider(wr, travel, 20, c.mass / 4, 0.6)
            if fr == "f":
                wc["mass"], wc["wheelDampingRate"] = governed_wheel(wr)
            wheel_cols.append(group("WheelColl" + key.upper(), (x, wr + travel * 0.5, z), layer=BODY_LAYER,
                                    components=[wc]))
            wheel_models.append(car_wheel("wheel_" + key, (x, wr, z), wr, 0.22, fr == "f"))
    # Lamps: housings that always show, and the lit faces the driver shows.
    hy = c.clearance + c.body_h * 0.7
    ry = c.clearance + c.body_h * 0.75
    hx = W / 2 - 0.22
    lamps = []
    for side, x in (("L", -1), ("R", 1)):
        lamps.append(lamp("HeadHousing" + side, (x * hx, hy, front_z + 0.01), (0.34, 0.16, 0.04), "white", False,
                          True))
        lamps.append(lamp("TailHousing" + side, (x * hx, ry, -front_z - 0.01), (0.34, 0.16, 0.04), "red", False,
                          True))
    lit = {
        "FarL": ((-hx, hy, front_z + 0.03), (0.3, 0.13, 0.04), "white"),
        "FarR": ((hx, hy, front_z + 0.03), (0.3, 0.13, 0.04), "white"),
        "PozSpate0": ((-hx, ry + 0.03, -front_z - 0.03), (0.3, 0.06, 0.04), "red"),
        "PozSpate1": ((hx, ry + 0.03, -front_z - 0.03), (0.3, 0.06, 0.04), "red"),
        "Stop0": ((-hx, ry - 0.04, -front_z - 0.035), (0.3, 0.08, 0.04), "red"),
        "Stop1": ((hx, ry - 0.04, -front_z - 0.035), (0.3, 0.08, 0.04), "red"),
        "BlinkFL": ((-W / 2 + 0.05, hy, front_z + 0.02), (0.1, 0.1, 0.05), "amber"),
        "BlinkRL": ((-W / 2 + 0.05, ry, -front_z - 0.02), (0.1, 0.1, 0.05), "amber"),
        "BlinkFR": ((W / 2 - 0.05, hy, front_z + 0.02), (0.1, 0.1, 0.05), "amber"),
        "BlinkRR": ((W / 2 - 0.05, ry, -front_z - 0.02), (0.1, 0.1, 0.05), "amber"),
    }
    for name, (pos, size, kind) in lit.items():
        lamps.append(lamp(name, pos, size, kind))
    lp = root + "/Lamps/"
    top = c.clearance + c.body_h + (c.box_h - c.body_h if c.style == "boxvan" else c.cabin_h)
    children = [
        {"name": "Body", "tag": "Traffic", "layer": BODY_LAYER,
         "position": vec((0, (c.clearance + top) / 2 + 0.05, 0)),
         "components": [{"type": "BoxCollider", "size": vec((W, top - c.clearance - 0.1, L + 0.1))}]},
        # At bumper height: the headlight flash looks along it for a car ahead.
        group("FrontTrigger", (0, 0.8, front_z + 0.3), layer=SENSOR_LAYER,
              components=[trigger(vec((W * 0.85, 1.2, 8.0)), vec((0, 0, 4.0)))]),
        group("Model", children=model, layer=BODY_LAYER),
        group("Wheels", children=wheel_cols),
        group("WheelModels", children=wheel_models, layer=SMALL_LAYER),
        group("Lamps", children=lamps, layer=SMALL_LAYER),
        part("Shadow", (0, 0.02, 0), (W * 1.1, 1, L * 1.05), None, mesh="plane", material=SHADOW, shadows=False,
             layer=SMALL_LAYER),
        group("EngineSound", (0, 0.6, front_z - 0.6), components=[
            {"type": "AudioSource", "clip": "Traffic/Sounds/engine", "volume": 0.0, "loop": True,
             "pitch": c.pitch, "spatialBlend": 1, "minDistance": 4, "maxDistance": 60, "playOnAwake": True}]),
    ]
    ai = {"type": "AI_Car",
          "front_trigger": root + "/FrontTrigger#BoxCollider",
          "shadow": root + "/Shadow",
          "engine_sound": root + "/EngineSound#AudioSource",
          "wheel_coll_fl": root + "/Wheels/WheelCollFL#WheelCollider",
          "wheel_coll_fr": root + "/Wheels/WheelCollFR#WheelCollider",
          "wheel_coll_rl": root + "/Wheels/WheelCollRL#WheelCollider",
          "wheel_coll_rr": root + "/Wheels/WheelCollRR#WheelCollider",
          "wheel_fl": root + "/WheelModels/wheel_fl",
          "wheel_fr": root + "/WheelModels/wheel_fr",
          "wheel_fl_steerable": root + "/WheelModels/wheel_fl/wheel_fl_steerable",
          "wheel_fr_steerable": root + "/WheelModels/wheel_fr/wheel_fr_steerable",
          "wheel_rl": root + "/WheelModels/wheel_rl",
          "wheel_rr": root + "/WheelModels/wheel_rr",
          "farL": lp + "FarL", "farR": lp + "FarR",
          "poz_spate0": lp + "PozSpate0", "poz_spate1": lp + "PozSpate1",
          "stop0": lp + "Stop0", "stop1": lp + "Stop1",
          "blinkers_left": [lp + "BlinkFL", lp + "BlinkRL"],
          "blinkers_right": [lp + "BlinkFR", lp + "BlinkRR"],
          "layermaskFLash": FLASH_MASK}
    if paint:
        ai["paint"] = [root + "/Model/%s#MeshRenderer" % p for p in paint]
    return {"name": root, "tag": "Traffic", "layer": BODY_LAYER,
            "components": [{"type": "Rigidbody", "mass": c.mass, "drag": 0.05, "angularDrag": 0.5,
                            "centerOfMass": [0, 0.1, 0]}, ai],
            "children": children}


def car(name, style, color, **kw):
    d = dict(name=name, style=style, color=color, trim="#2e2e33", clearance=0.22, body_h=0.62, cabin_h=0.62,
             cabin_len=2.0, cabin_z=-0.2, bonnet=1.0, length=4.1, width=1.72, wheelbase=2.55, track=1.48,
             wheel_r=0.31, mass=1200, box_h=0, box_color="#f2f2f2", pitch=1.0)
    d.update(kw)
    return Car(**d)


CARS = [
    car("traffic0", "hatch", "#d8342c", length=3.8, cabin_len=2.0, cabin_z=-0.35, wheelbase=2.45, pitch=1.15),
    car("traffic1", "sedan", "#2f5fb3", length=4.6, cabin_len=2.1, cabin_z=-0.1, wheelbase=2.75, width=1.78,
        track=1.52, mass=1350),
    car("traffic2", "wagon", "#4c8c4a", length=4.7, cabin_len=2.9, cabin_z=-0.45, wheelbase=2.8, width=1.78,
        track=1.52, mass=1400, pitch=0.95),
    car("traffic3", "van", "#e8e4d8", length=4.8, cabin_len=3.6, cabin_z=-0.45, cabin_h=0.95, body_h=0.7,
        wheelbase=2.95, width=1.85, track=1.58, mass=1700, clearance=0.26, wheel_r=0.33, pitch=0.85),
    car("traffic4", "pickup", "#8a5a2b", length=5.0, cabin_len=1.7, cabin_z=0.35, cabin_h=0.7, body_h=0.72,
        bonnet=1.4, wheelbase=3.05, width=1.86, track=1.6, mass=1900, clearance=0.32, wheel_r=0.37,
        trim="#bfbfbf", pitch=0.8),
    car("traffic5", "suv", "#3a3f47", length=4.5, cabin_len=2.6, cabin_z=-0.3, cabin_h=0.75, body_h=0.75,
        wheelbase=2.7, width=1.86, track=1.6, mass=1800, clearance=0.34, wheel_r=0.38, pitch=0.9),
    car("traffic6", "coupe", "#f2b705", length=4.3, cabin_len=1.7, cabin_z=-0.35, cabin_h=0.5, body_h=0.55,
        clearance=0.16, wheelbase=2.6, width=1.82, track=1.56, mass=1300, wheel_r=0.32, pitch=1.3),
    car("traffic7", "taxi", "#ffcf1a", length=4.75, cabin_len=2.2, cabin_z=-0.1, wheelbase=2.85, width=1.82,
        track=1.55, mass=1400, cabin_h=0.66),
    car("traffic8", "boxvan", "#f4f4f4", length=5.6, cabin_len=1.6, cabin_z=1.7, cabin_h=1.0, body_h=0.75,
        box_h=2.2, box_color="#f4f4f4", trim="#c62828", wheelbase=3.4, width=2.0, track=1.7, mass=2600,
        clearance=0.3, wheel_r=0.36, pitch=0.7),
    car("traffic12", "city", "#7fc8c0", length=3.3, cabin_len=1.8, cabin_z=-0.2, cabin_h=0.66, body_h=0.6,
        wheelbase=2.2, width=1.6, track=1.38, mass=950, wheel_r=0.29, trim="#e0e0e0", pitch=1.25),
]
# These keep their own colours; every other car is painted at each life.
FIXED_COLOURS = {"taxi", "pickup", "boxvan"}


def build_car_template(c):
    e = build_car(c)
    if c.style in FIXED_COLOURS:
        for comp in e["components"]:
            comp.pop("paint", None)
    return e


# ------------------------------------------------------------------ bikes

BIKES = [
    dict(name="bike0", color="#c62828", rider="#2b4c7e", helmet="#f5f5f5"),
    dict(name="bike1", color="#1e88e5", rider="#4e342e", helmet="#212121"),
    dict(name="bike2", color="#7cb342", rider="#37474f", helmet="#ffb300"),
]
BIKE_MASS = 250.0          # scooter and rider
BIKE_WHEEL_R = 0.28
# Turning about the vertical only: the body never tips over on its two wheels.
FREEZE_ROLL_AND_PITCH = (1 << 4) | (1 << 6)
RIDER_ANIMATOR = "Traffic/Animators/rider"
WALKER_ANIMATOR = "Traffic/Animators/walker"
CLIPS = "Traffic/Clips/"
# The rider's legs: thigh from the hip, shin from the knee (lengths in metres).
THIGH, SHIN = 0.42, 0.45
RIDE_HIP, RIDE_KNEE = [-75, 0, 0], [80, 0, 0]          # feet on the deck
STOP_HIP, STOP_KNEE = [-12, 0, -24], [8, 0, 0]         # the left foot down on the road


def rear_wheel(radius):
    """The driven rear wheel's spin inertia and bearing damping: like the
    cars' driven wheels, a fixed motor torque (5000 N m in town) runs it up
    to about 6.4 m/s of surface speed and no further."""
    mass = 80.0 / (radius * radius)
    damping = 786.0 * radius
    return r(mass), r(damping)


def rider_leg(side, x, color, boot):
    sign = -1 if side == "L" else 1
    knee = group("Knee" + side, (0, -THIGH, 0), rot=RIDE_KNEE, children=[
        part("Shin", (0, -SHIN / 2, 0), (0.13, SHIN, 0.14), color, layer=BODY_LAYER),
        part("Boot", (0, -SHIN, 0.05), (0.13, 0.1, 0.24), boot, layer=BODY_LAYER)])
    return group("Leg" + side, (sign * 0.12, 0.86, -0.18), rot=RIDE_HIP, layer=BODY_LAYER, children=[
        part("Thigh", (0, -THIGH / 2, 0), (0.15, THIGH, 0.16), color, layer=BODY_LAYER), knee])


def build_bike(b):
    root = b["name"]
    col = b["color"]
    wb, wr = 1.3, BIKE_WHEEL_R
    scooter = [
        part("Deck", (0, 0.32, 0), (0.34, 0.12, 1.0), col, layer=BODY_LAYER),
        part("Body", (0, 0.55, -0.35), (0.42, 0.38, 0.65), col, layer=BODY_LAYER),
        part("Seat", (0, 0.78, -0.3), (0.3, 0.1, 0.55), DARK, layer=BODY_LAYER),
        part("Shield", (0, 0.7, 0.42), (0.36, 0.7, 0.12), col, rot=(-15, 0, 0), layer=BODY_LAYER),
        part("Fork", (0, 0.75, 0.55), (0.06, 0.9, 0.06), "#9e9e9e", mesh="cylinder", rot=(-20, 0, 0),
             layer=BODY_LAYER),
        part("Bar", (0, 1.15, 0.45), (0.62, 0.05, 0.05), DARK, mesh="cylinder", rot=(0, 0, 90), layer=BODY_LAYER),
    ]
    rider = group("Rider", layer=BODY_LAYER, components=[{"type": "Animator", "controller": RIDER_ANIMATOR}],
                  children=[
        part("Torso", (0, 1.15, -0.2), (0.4, 0.6, 0.26), b["rider"], rot=(10, 0, 0), layer=BODY_LAYER),
        part("ArmL", (-0.22, 1.18, 0.1), (0.1, 0.1, 0.55), b["rider"], rot=(25, 0, 0), layer=BODY_LAYER),
        part("ArmR", (0.22, 1.18, 0.1), (0.1, 0.1, 0.55), b["rider"], rot=(25, 0, 0), layer=BODY_LAYER),
        part("Helmet", (0, 1.6, -0.15), (0.3, 0.3, 0.32), b["helmet"], mesh="sphere", layer=BODY_LAYER),
        rider_leg("L", -0.12, "#263238", DARK), rider_leg("R", 0.12, "#263238", DARK)])
    model = scooter + [rider]
    wheels = []
    for key, z in (("f", wb / 2), ("r", -wb / 2)):
        tyre = [part("Tyre", (0, 0, 0), (wr * 2, 0.12, wr * 2), TYRE, mesh="cylinder", rot=(0, 0, 90),
                     layer=SMALL_LAYER)]
        if key == "f":
            wheels.append(group("wheel_f", (0, wr, z), children=[group("wheel_f_steerable", children=tyre)]))
        else:
            wheels.append(group("wheel_r", (0, wr, z), children=tyre))
    carried = BIKE_MASS / 2
    cols = []
    for k, z in (("f", wb / 2), ("r", -wb / 2)):
        wc = wheel_collider(wr, 0.2, 8, carried, 0.6)
        if k == "r":
            wc["mass"], wc["wheelDampingRate"] = rear_wheel(wr)
        cols.append(group("WheelColl" + k.upper(), (0, wr + 0.1, z), layer=BODY_LAYER, components=[wc]))
    lamps = [lamp("HeadHousing", (0, 0.95, 0.5), (0.16, 0.1, 0.04), "white", False, True),
             lamp("TailHousing", (0, 0.62, -0.68), (0.16, 0.08, 0.04), "red", False, True),
             lamp("Far", (0, 0.95, 0.52), (0.14, 0.09, 0.04), "white"),
             lamp("PozSpate", (0, 0.64, -0.7), (0.14, 0.04, 0.04), "red"),
             lamp("Stop", (0, 0.6, -0.705), (0.14, 0.05, 0.04), "red")]
    children = [
        # Clear of the road: the wheels carry it.
        {"name": "Body", "tag": "Traffic", "layer": BODY_LAYER, "position": [0, 0.95, 0],
         "components": [{"type": "BoxCollider", "size": [0.6, 1.3, 1.9]}]},
        group("FrontTrigger", (0, 0.8, 1.0), layer=SENSOR_LAYER,
              components=[trigger((0.6, 1.2, 6.0), (0, 0, 3.0))]),
        group("Model", children=model, layer=BODY_LAYER),
        group("Wheels", children=cols),
        group("WheelModels", children=wheels, layer=SMALL_LAYER),
        group("Lamps", children=lamps, layer=SMALL_LAYER),
        part("Shadow", (0, 0.02, 0), (0.7, 1, 1.9), None, mesh="plane", material=SHADOW, shadows=False,
             layer=SMALL_LAYER),
        group("EngineSound", (0, 0.5, -0.3), components=[
            {"type": "AudioSource", "clip": "Traffic/Sounds/engine", "volume": 0.0, "loop": True, "pitch": 1.6,
             "spatialBlend": 1, "minDistance": 3, "maxDistance": 50, "playOnAwake": True}]),
    ]
    lp = root + "/Lamps/"
    return {"name": root, "tag": "Traffic", "layer": BODY_LAYER,
            "components": [{"type": "Rigidbody", "mass": BIKE_MASS, "drag": 0.05, "angularDrag": 0.5,
                            "centerOfMass": [0, 0.1, 0], "constraints": FREEZE_ROLL_AND_PITCH},
                           {"type": "AI_Bike", "front_trigger": root + "/FrontTrigger#BoxCollider",
                            "driver_animator": root + "/Model/Rider#Animator",
                            "shadow": root + "/Shadow", "engine_sound": root + "/EngineSound#AudioSource",
                            "wheel_coll_f": root + "/Wheels/WheelCollF#WheelCollider",
                            "wheel_coll_r": root + "/Wheels/WheelCollR#WheelCollider",
                            "wheel_f": root + "/WheelModels/wheel_f",
                            "wheel_f_steerable": root + "/WheelModels/wheel_f/wheel_f_steerable",
                            "wheel_r": root + "/WheelModels/wheel_r",
                            "far": lp + "Far", "poz_spate": lp + "PozSpate", "stop": lp + "Stop"}],
            "children": children}


def clip(name, length, curves, wrap="clamp"):
    return {"name": name, "length": length, "wrap": wrap,
            "curves": [{"path": p, "property": "localEulerAngles", "keys": keys} for p, keys in curves]}


def rider_animations():
    """The rider's two states: riding (both feet on the deck) and standing
    (the left foot down on the road)."""
    ride = [("LegL", [[0, RIDE_HIP]]), ("LegL/KneeL", [[0, RIDE_KNEE]]),
            ("LegR", [[0, RIDE_HIP]]), ("LegR/KneeR", [[0, RIDE_KNEE]])]
    stop = [("LegL", [[0, RIDE_HIP], [0.35, STOP_HIP]]), ("LegL/KneeL", [[0, RIDE_KNEE], [0.35, STOP_KNEE]]),
            ("LegR", [[0, RIDE_HIP]]), ("LegR/KneeR", [[0, RIDE_KNEE]])]
    return {
        CLIPS + "rider_ride": clip("rider_ride", 0, ride),
        CLIPS + "rider_stop": clip("rider_stop", 0.35, stop),
        RIDER_ANIMATOR: {"name": "rider",
                         "states": [{"name": "scooter_stop", "clip": CLIPS + "rider_stop"},
                                    {"name": "scooter", "clip": CLIPS + "rider_ride"}],
                         "default": "scooter_stop"},
    }


# ------------------------------------------------------------- pedestrians

HUMANS = [
    dict(shirt="#d84315", pants="#263238", skin="#e0ac69", hair="#3e2723", height=1.78, hat=None),
    dict(shirt="#1565c0", pants="#4e342e", skin="#8d5524", hair="#1b1b1b", height=1.72, hat="#fbc02d"),
    dict(shirt="#2e7d32", pants="#37474f", skin="#f1c27d", hair="#bf8f3a", height=1.65, hat=None, skirt=True),
    dict(shirt="#6a1b9a", pants="#212121", skin="#c68642", hair="#5d4037", height=1.82, hat="#424242"),
    dict(shirt="#f9a825", pants="#1a237e", skin="#ffdbac", hair="#d7ccc8", height=1.6, hat=None),
    dict(shirt="#ad1457", pants="#455a64", skin="#e0ac69", hair="#212121", height=1.7, hat=None, skirt=True),
]
WALK_CYCLE = 0.8   # seconds for two steps at 2 m/s
LEG_SWING = 24     # degrees either way
ARM_SWING = 20
# Body parts that fall when a pedestrian is knocked over: kilograms.
PART_MASS = {"Torso": 36.0, "LegL": 10.0, "LegR": 10.0, "ArmL": 4.0, "ArmR": 4.0}
LIMB_SWING = 50     # how far a limb swings on its joint, degrees
LIMB_TWIST = 25


def figure(h, path, layer):
    """A pedestrian's figure (the object "Model"): torso with head, two legs
    from the hips and two arms from the shoulders, each a body part of the
    ragdoll (its rigid body, collider and joint to the torso; the game takes
    them out of the physics world while the figure walks). `path` is the
    figure's own path in its file, for the joints' references."""
    H = h["height"]
    leg = H * 0.47
    torso = H * 0.32
    head = H * 0.13
    limbs = h["pants"] if not h.get("skirt") else h["skin"]

    def body(name, size, center):
        return [{"type": "Rigidbody", "mass": PART_MASS[name], "isKinematic": True, "drag": 0.1,
                 "angularDrag": 0.5},
                {"type": "BoxCollider", "size": vec(size), "center": vec(center)}]

    def joint(anchor):
        return {"type": "CharacterJoint", "connectedBody": path + "/Torso#Rigidbody", "anchor": vec(anchor),
                "axis": [1, 0, 0], "swingAxis": [0, 0, 1], "lowTwistLimit": -LIMB_TWIST,
                "highTwistLimit": LIMB_TWIST, "swing1Limit": LIMB_SWING, "swing2Limit": LIMB_SWING}

    torso_parts = [part("Chest", (0, torso / 2, 0), (0.42, torso, 0.24), h["shirt"], layer=layer),
                   part("Head", (0, torso + head * 0.6, 0), (head, head * 1.15, head), h["skin"], mesh="sphere",
                        layer=layer),
                   part("Hair", (0, torso + head * 0.95, -0.02), (head * 1.05, head * 0.5, head * 1.05), h["hair"],
                        mesh="sphere", layer=layer)]
    if h.get("skirt"):
        torso_parts.append(part("Skirt", (0, -leg * 0.25, 0), (0.42, leg * 0.5, 0.3), h["pants"], mesh="cone",
                                layer=layer))
    if h["hat"]:
        torso_parts.append(part("Hat", (0, torso + head * 1.2, 0), (head * 1.5, 0.05, head * 1.5), h["hat"],
                                mesh="cylinder", layer=layer))
        torso_parts.append(part("Crown", (0, torso + head * 1.35, 0), (head * 0.95, head * 0.35, head * 0.95),
                                h["hat"], mesh="cylinder", layer=layer))
    parts = [group("Torso", (0, leg, 0), layer=layer, children=torso_parts,
                   components=body("Torso", (0.42, torso + head * 1.2, 0.26), (0, (torso + head * 1.2) / 2, 0)))]
    for side, x in (("L", -0.1), ("R", 0.1)):
        w = 0.11 if h.get("skirt") else 0.15
        parts.append(group("Leg" + side, (x, leg, 0), layer=layer,
                           children=[part("Mesh", (0, -leg / 2, 0), (w, leg, 0.17), limbs, layer=layer)],
                           components=body("Leg" + side, (0.15, leg, 0.17), (0, -leg / 2, 0)) + [joint((0, 0, 0))]))
    for side, x in (("L", -0.27), ("R", 0.27)):
        parts.append(group("Arm" + side, (x, leg + torso * 0.95, 0), layer=layer,
                           children=[part("Mesh", (0, -torso * 0.47, 0), (0.1, torso * 0.95, 0.12), h["shirt"],
                                          layer=layer)],
                           components=body("Arm" + side, (0.1, torso * 0.95, 0.12), (0, -torso * 0.47, 0)) +
                           [joint((0, 0, 0))]))
    return group("Model", children=parts, layer=layer)


def walker_animations():
    """Walking: legs and arms swing about the hips and shoulders, two steps
    a cycle."""
    c = WALK_CYCLE

    def swing(amp):
        return [[0, [amp, 0, 0]], [c / 2, [-amp, 0, 0]], [c, [amp, 0, 0]]]
    walk = [("LegL", swing(LEG_SWING)), ("LegR", swing(-LEG_SWING)),
            ("ArmL", swing(-ARM_SWING)), ("ArmR", swing(ARM_SWING))]
    return {
        CLIPS + "walk": {"name": "walk", "length": c, "wrap": "loop",
                         "curves": [{"path": "Model/" + p, "property": "localEulerAngles", "keys": k}
                                    for p, k in walk]},
        WALKER_ANIMATOR: {"name": "walker", "states": [{"name": "walk", "clip": CLIPS + "walk"}], "default": "walk"},
    }


def build_human(i, h):
    root = "TrafficHuman%d" % i
    H = h["height"]
    return {"name": root, "tag": "TrafficHuman", "layer": WALKER_LAYER,
            "components": [{"type": "Rigidbody", "mass": 70, "isKinematic": True, "useGravity": False},
                           {"type": "CapsuleCollider", "radius": 0.28, "height": r(H), "center": [0, r(H / 2), 0]},
                           {"type": "Animator", "controller": WALKER_ANIMATOR},
                           {"type": "AI_Human", "human": root + "/Model", "animator": root + "#Animator",
                            "main_collider": root + "#CapsuleCollider"}],
            "children": [figure(h, root + "/Model", WALKER_LAYER),
                         part("Shadow", (0, 0.02, 0), (0.6, 1, 0.6), None, mesh="plane", material=SHADOW,
                              shadows=False, layer=WALKER_LAYER)]}


# ------------------------------------------------------------------ output

def engine_sound():
    """A low, even hum that loops without a seam (whole periods of 60 Hz)."""
    return wav_bytes(tone(0.5, 60, "saw", noise=0.25, seed=11))


def outputs():
    files = {}
    for c in CARS:
        files["assets/Traffic/%s.json" % c.name] = build_car_template(c)
    for b in BIKES:
        files["assets/Traffic/%s.json" % b["name"]] = build_bike(b)
    for i, h in enumerate(HUMANS):
        files["assets/Traffic/TrafficHuman%d.json" % i] = build_human(i, h)
    files["assets/Traffic/Sounds/engine.wav"] = engine_sound()
    for path, doc in list(rider_animations().items()) + list(walker_animations().items()):
        files["assets/%s.json" % path] = doc
    return files


if __name__ == "__main__":
    run(outputs, __doc__)
