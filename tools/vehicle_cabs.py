"""The driver's cab of every drivable vehicle, as the cab view shows it:
tools/gen_vehicles.py builds each vehicle with it.

In the cab view the exterior model is put out of the main camera's sight and
the interior shown instead, so the interior is everything the driver sees of
the machine itself: the floor and the seat, the dashboard with its two needle
gauges (the DashBoard component turns the needles) and a few lit switches,
the steering column and the steering wheel (CabSteeringWheel turns it with
the steering), the pillars, the windscreen's frame and the roof's lining, and
what lies ahead of the glass: a tractor's or pickup's bonnet, a tractor's
rear mudguards, a combine's front rail. The bonnet is drawn a little fuller
than the exterior one, so that the headlamps in front of it (and the roof's
work lamps behind the frame) stay out of the driver's eyes.

Also here: the driver's eye point in the cab and the headlight projector.

Everything uses the shared default material with a colour per part, so all
cabs of a kind draw in a handful of instanced batches.

Import it from a generator in tools/:  import vehicle_cabs
"""
import math

from contentgen import shape, vec

LINING = "#b9b5aa"     # roof lining: light, so that it reads as a roof and not a dark band
FRAME = "#2e2f33"      # windscreen frame, pillars' inner faces
DASH = "#3a3c40"
FLOOR = "#26272a"
SEAT = "#3b3b3b"
WHEEL = "#161616"
SWITCHES = ["#43a047", "#fbc02d", "#eeeeee", "#e53935"]
KNOB = "#00c8e0"       # a colour no body has: the wheel's turn reads at a glance

# Turns of the steering wheel, lock to lock: the wheel's angle is the
# steering input (-1..1) times half of them.
WHEEL_TURNS = {"tractor": 3.0, "combine": 2.5, "truck": 3.5, "pickup": 2.8}
# The gauges either side of the middle of their face.
GAUGE_X = 0.065
# The driver's view looks this far down (degrees) from level: the bonnet,
# the wheel and the gauges in the lower part, the road ahead above them.
EYE_PITCH = 6
# How far the wheel's rim leans back from level, degrees.
WHEEL_TILT = {"tractor": 40, "combine": 35, "truck": 55, "pickup": 68}


def r(v):
    return round(v, 3)


# The gauges' faces are lit from behind: they read at night too.
BACKLIT = "Vehicles/Materials/gauge"


def materials():
    """The cab's own materials (name under Vehicles/Materials/ -> document)."""
    return {"gauge": {"shader": "Unlit", "color": "#eef1f2"}}


def part(name, pos, size, color, mesh="cube", rot=None, material=None):
    """A piece of the cab: no shadows (it is only seen from inside)."""
    return shape(name, pos, size, color, mesh=mesh, rot=rot, material=material, shadows=False)


def group(name, pos, children, rot=None, components=None):
    e = {"name": name, "position": vec(pos)}
    if rot:
        e["rotation"] = vec(rot)
    if components:
        e["components"] = components
    e["children"] = children
    return e


class Cab:
    """Where a kind of vehicle's cab is, in the vehicle's frame: the glass
    box the driver sits in (x half width, floor, roof, back and front z),
    the windscreen's foot, and where the driver's eye and hands are."""

    def __init__(self, d, seat_x, floor, cabin_z):
        L, W, k = d.wheelbase, d.track, d.kind
        self.kind, self.seat_x, self.floor = k, seat_x, floor
        if k == "tractor":
            self.half_w = max(1.2, W * 0.72) / 2
            self.roof = floor + 1.5
            self.back, self.front = cabin_z - 0.6, cabin_z + 0.6
            self.sill = floor + 0.2         # the windscreen reaches down to the floor
            self.eye = (seat_x, floor + 1.16, cabin_z - 0.12)
        elif k == "combine":
            self.half_w = 0.775
            self.roof = d.rf + 3.49
            self.back, self.front = L / 2 - 0.35, L / 2 + 1.15
            self.sill = floor + 0.55
            self.eye = (seat_x, floor + 0.95, cabin_z - 0.1)
        elif k == "truck":
            self.half_w = W * 0.46
            self.roof = d.rf + 2.4
            self.back, self.front = cabin_z - 0.95, cabin_z + 0.92
            self.sill = d.rf + 1.58
            self.eye = (seat_x, floor + 1.12, cabin_z - 0.05)
        else:  # pickup: the lining sits higher than the low exterior roof
            self.half_w = W * 0.45
            self.roof = d.rf + 1.5
            self.back, self.front = cabin_z - 0.8, 1.1
            self.sill = d.rf + 0.8
            self.eye = (seat_x, floor + 0.62, cabin_z - 0.15)
        ex, ey, ez = self.eye
        # The wheel's hub: ahead of and below the eye, so that the top of its
        # rim shows in the lower part of the view.
        reach = {"tractor": 0.5, "combine": 0.5, "truck": 0.5, "pickup": 0.48}[k]
        drop = {"tractor": 0.33, "combine": 0.31, "truck": 0.39, "pickup": 0.33}[k]
        self.hub = (ex, ey - drop, ez + reach)
        self.wheel_r = {"tractor": 0.18, "combine": 0.17, "truck": 0.21, "pickup": 0.17}[k]


def eye_point(d, seat_x, floor, cabin_z):
    """The driver's eye in the cab (the interior camera's mount)."""
    return Cab(d, seat_x, floor, cabin_z).eye


def steering_wheel(c):
    """The column from the dashboard to the hub and the wheel on it. The
    wheel's object turns about its own axis (its local y), the rim lying in
    its x-z plane; the spokes show which way it is turned."""
    tilt = WHEEL_TILT[c.kind]
    rad = c.wheel_r
    # The rim in twelve straight pieces (a torus would be far too thick).
    n = 12
    seg = 2 * rad * math.tan(math.pi / n) + 0.004
    rim = [part("Rim%d" % i, (rad * math.sin(a), 0, rad * math.cos(a)), (seg, 0.026, 0.026), WHEEL,
                rot=(0, math.degrees(a) + 90, 0)) for i, a in ((i, 2 * math.pi * i / n) for i in range(n))]
    rim += [part("Hub", (0, 0, 0), (0.08, 0.05, 0.08), "#2a2a2a", mesh="cylinder"),
            # Three spokes: one down towards the driver's knees, two to the sides.
            part("SpokeL", (-rad * 0.5, 0, 0), (rad, 0.02, 0.03), WHEEL),
            part("SpokeR", (rad * 0.5, 0, 0), (rad, 0.02, 0.03), WHEEL),
            part("SpokeB", (0, 0, -rad * 0.5), (0.03, 0.02, rad), WHEEL),
            # A knob on the rim, as tractors have: the wheel's turn reads at a glance.
            part("Knob", (rad * 0.707, 0.025, rad * 0.707), (0.026, 0.05, 0.026), KNOB, mesh="cylinder")]
    wheel = {"name": "SteeringWheel", "position": [0, 0, 0],
             "components": [{"type": "CabSteeringWheel", "turns": WHEEL_TURNS[c.kind]}], "children": rim}
    column = part("Column", (0, -0.22, 0), (0.06, 0.44, 0.06), "#2a2a2a", mesh="cylinder")
    return group("Steering", c.hub, [column, wheel], rot=(-tilt, 0, 0))


def dashboard_panel(c):
    """The panel under the windscreen with the gauges' faces and switches,
    in front of the steering wheel. Returns the parts, and the centre and
    lean (degrees, top away from the driver) of the gauges' face."""
    hx, hy, hz = c.hub
    w = c.half_w * 2 - 0.1
    # The gauges just over the wheel's rim, as the driver looks past it.
    face = (hx, hy + 0.12, hz + 0.28)
    if c.kind == "tractor":
        # A pod on the steering column: tractors carry their gauges there.
        lean = 30
        parts = [part("Pod", (hx, (c.floor + face[1]) / 2 - 0.04, face[2] + 0.08),
                      (0.26, face[1] - c.floor - 0.08, 0.18), DASH),
                 part("Console", (c.half_w - 0.18, c.floor + 0.5, hz - 0.3), (0.22, 0.5, 0.5), DASH)]
    else:
        # A dashboard across the cab, its top at the windscreen's foot.
        lean = 20
        depth = 0.42
        z = c.front - depth / 2 - 0.02
        top = min(c.sill, face[1] - 0.08)
        parts = [part("Dash", (0, (c.floor + top) / 2, z), (w, top - c.floor, depth), DASH),
                 part("DashTop", (0, top, z - 0.02), (w, 0.04, depth + 0.06), FRAME),
                 part("Binnacle", (hx, (top + face[1]) / 2, face[2] + 0.1), (0.3, face[1] - top + 0.1, 0.2), DASH)]
    # The face the gauges sit in and the hood over it.
    parts += [part("GaugeFace", (hx, face[1], face[2] + 0.03), (0.28, 0.15, 0.04), DASH, rot=(lean, 0, 0)),
              part("GaugeHood", (hx, face[1] + 0.085, face[2] + 0.02), (0.3, 0.02, 0.1), FRAME)]
    # Switches beside the gauges.
    for i, col in enumerate(SWITCHES):
        parts.append(part("Switch%d" % i, (hx + 0.2 + 0.045 * (i % 2), face[1] + 0.03 - 0.05 * (i // 2),
                                           face[2] + 0.02), (0.03, 0.03, 0.02), col, rot=(lean, 0, 0)))
    return parts, face, lean


def gauges(root, d, face, lean):
    """The dashboard's needle gauges (the DashBoard component turns the
    needles about their local z): their faces are in the interior, the
    needles here in front of them."""
    fx, fy, fz = face

    def needle(name, x):
        return group(name, (fx + x, fy, fz - 0.012), [
            part("Pointer", (0, 0.022, 0), (0.009, 0.044, 0.006), "#ff3b30")], rot=(lean, 0, 0))

    return group("DashBoard", (0, 0, 0), [needle("Tacho", -GAUGE_X), needle("Speedo", GAUGE_X)], components=[
        {"type": "DashBoard", "tachoMeterNeedleAngle": 135, "RPMFactor": r(2700.0 / d.max_rpm),
         "speedoMeterNeedleAngle": 135, "speedoMeterFactor": r(270.0 / (d.init_maxSpeed * 3.6 * 1.2)),
         "speedoMeterType": 0, "tachoMeterNeedleOnBoard": root + "/DashBoard/Tacho",
         "speedoMeterNeedleOnBoard": root + "/DashBoard/Speedo"}])


def dial_faces(face, lean):
    """The gauges' white faces in their black rims, facing the driver."""
    fx, fy, fz = face
    out = []
    for name, x in (("TachoFace", -GAUGE_X), ("SpeedoFace", GAUGE_X)):
        out.append(part(name, (fx + x, fy, fz), (0.095, 0.01, 0.095), "#ffffff", mesh="cylinder", rot=(lean - 90, 0, 0),
                        material=BACKLIT))
        out.append(part(name + "Rim", (fx + x, fy, fz + 0.006), (0.11, 0.01, 0.11), "#111111", mesh="cylinder",
                        rot=(lean - 90, 0, 0)))
    return out


def frame(c, d):
    """Pillars, the windscreen's frame, the roof's lining, the door frames."""
    hw, fz, bz = c.half_w, c.front, c.back
    post = 0.09
    col = d.color
    roof_y = c.roof
    h = roof_y - c.floor
    parts = []
    for side, sx in (("L", -1), ("R", 1)):
        parts.append(part("PillarA" + side, (sx * (hw - post / 2), c.floor + h / 2, fz), (post, h, post), col))
        parts.append(part("PillarB" + side, (sx * (hw - post / 2), c.floor + h / 2, bz), (post, h, post), col))
        # The side window's lower rail and the door's frame.
        parts.append(part("Rail" + side, (sx * (hw - 0.03), c.floor + 0.55, (fz + bz) / 2), (0.05, 0.06, fz - bz),
                          FRAME))
    header_h = 0.1
    parts += [
        part("Header", (0, roof_y - header_h / 2, fz), (hw * 2, header_h, 0.08), FRAME),
        part("Sill", (0, c.sill, fz + 0.01), (hw * 2, 0.05, 0.07), FRAME),
        # The lining reaches a little past the windscreen, over the roof's
        # work lamps.
        part("Lining", (0, roof_y + 0.01, (fz + bz) / 2 + 0.12), (hw * 2, 0.03, fz - bz + 0.24), LINING),
        part("BackWall", (0, c.floor + h / 2, bz - 0.03), (hw * 2, h, 0.04), "#4b4d52"),
        part("Floor", (0, c.floor + 0.02, (fz + bz) / 2), (hw * 2, 0.04, fz - bz), FLOOR),
        part("Seat", (c.seat_x, c.floor + 0.35, c.eye[2] - 0.12), (0.5, 0.14, 0.48), SEAT),
        part("SeatBack", (c.seat_x, c.floor + 0.7, c.eye[2] - 0.4), (0.5, 0.6, 0.1), SEAT),
        # The sun visor over the driver.
        part("Visor", (c.seat_x, roof_y - 0.05, fz - 0.14), (0.55, 0.02, 0.22), "#6d6a60", rot=(-12, 0, 0)),
    ]
    return parts


def ahead_of_glass(c, d, front_end, lamp_y):
    """What the driver sees of the machine through the glass."""
    L, W = d.wheelbase, d.track
    col = d.color
    out = []
    if c.kind == "tractor":
        hood_l = L * 0.55 + 0.5
        hood_z = L * 0.5 - hood_l / 2 + 0.8
        back = hood_z - hood_l / 2
        # Up to the headlamps (in front of the grille) and over the high ones.
        top = lamp_y + 0.16 + 0.1
        length = front_end + 0.04 - back
        out += [part("Bonnet", (0, (d.rf + top) / 2, back + length / 2), (0.98, top - d.rf, length), col),
                part("BonnetRidge", (0, top + 0.02, back + length / 2), (0.7, 0.04, length - 0.1), col)]
        for side, sx in (("L", -1), ("R", 1)):
            out.append(part("Mudguard" + side, (sx * (W / 2), d.rr * 2 + 0.06, -L / 2), (d.rr * 0.75, 0.1, d.rr * 2.1),
                            col))
    elif c.kind == "pickup":
        top = lamp_y + 0.16 + 0.1
        length = front_end + 0.03 - c.front
        out.append(part("Bonnet", (0, (d.rf + top) / 2, c.front + length / 2), (W * 0.98, top - d.rf, length), col))
    elif c.kind == "combine":
        # The rail along the cab's front and the platform under it.
        out += [part("Platform", (0, c.floor - 0.05, c.front + 0.35), (c.half_w * 2 + 0.4, 0.08, 0.7), "#3a3a3a"),
                part("Handrail", (0, c.floor + 0.5, c.front + 0.65), (c.half_w * 2 + 0.4, 0.05, 0.05), d.trim)]
    else:  # truck: the nose is under the windscreen
        out.append(part("Nose", (0, c.sill - 0.3, c.front + 0.1), (c.half_w * 2, 0.6, 0.2), col))
    return out


def cab(d, root, seat_x, floor, cabin_z, front_end, lamp_y):
    """The vehicle's interior (shown only in the cab view) and its gauges:
    (Interior group, DashBoard group)."""
    c = Cab(d, seat_x, floor, cabin_z)
    panel, face, lean = dashboard_panel(c)
    interior = {"name": "Interior", "position": [0, 0, 0], "active": False,
                "children": frame(c, d) + panel + dial_faces(face, lean) + [steering_wheel(c)] +
                ahead_of_glass(c, d, front_end, lamp_y)}
    return interior, gauges(root, d, face, lean)


def headlight_beam(lamp_y, front_end):
    """The headlight projector: a spot light ahead of the lamps that the
    vehicle points down and reaches out with the headlight phase."""
    return {"name": "Projector", "position": vec((0, lamp_y, front_end + 0.05)), "rotation": [10, 0, 0],
            "components": [{"type": "Light", "lightType": "spot", "range": 15, "spotAngle": 80, "intensity": 2.6,
                            "color": "#fff3d6", "shadows": False}]}
