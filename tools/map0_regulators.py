"""What regulates the traffic of map 0, laid on the roads of map0_roads.py
and on the lanes of the road graph (tools/gen_map0_traffic.py hands its
graph in), so that the map, the graph and the regulators agree:

- the village junction "Village": a traffic light (Semafor) with four
  approaches, 0 from the north, 1 from the east, 2 from the south, 3 from
  the west, each a stop trigger on its lane before the junction and a signal
  head with red, yellow and green lamps at its kerb; the junction has no
  lane checks and every way on is open from every approach (only one
  approach at a time has the right of way);
- a give-way junction "GiveWay0" where the village's east street meets the
  main road: the approach trigger on the street at the junction, the
  control box over the main road 30 m either side and the junction, and a
  give-way sign; it replaces the lane check there;
- the pedestrian crossing "PedestrianCrossing" on the village's east street
  with its walker going across and back on a path follower, the crossing's
  area and marker triggers and the stop zones of both directions, and its
  stripes;
- the level crossing "Crossing0" where the railway crosses the main road:
  two boom barriers with warning halos, the road's stop triggers before
  them and go triggers after, the bell, and a train with its sound that
  runs from the east through the crossing's trigger (which lies west of the
  road by more than the train's length) and on out of sight;
- the tram "Tram" on a closed loop of rails round the end of the village's
  west street, crossing the street at the tram crossing "TramCrossing"
  (lights with two approaches: 0 the street, both lanes; 1 the tram);
- street lamps along the main road and the village streets, each with its
  halo for the night;
- the gates of the hay and wood yards, barriers the bikes open on the
  bikes' own ways into the yards (the graph's side is in
  gen_map0_traffic.py, the gates' places here).

The clips of the barriers, the sounds of the bell, the train and the gates,
and the materials of the lamps and halos come with them (`assets()`).

Used by tools/gen_map0_traffic.py (the objects, the graph's rules) and
tools/gen_map0.py (`keep_clear`: no tree on the tram's loop); not a
generator of its own.
"""
import math

import map0_roads as roads
from contentgen import mesh_renderer, shape, trigger, vec
from gen_traffic_models import HUMANS, WALKER_ANIMATOR, figure
from gen_vehicles import decay, tone, wav_bytes

ROOT = "Map0_traffic/Regulators"
ROAD_TRIGGER_LAYER = 22
PROPS_LAYER = 10        # signals, barriers, signs
PEDESTRIAN_LAYER = 11
BODY_LAYER = 20         # the train and the tram (cars see the tram ahead)
LAMP_LAYER = 27         # street lamps

MAT = "Traffic/Materials/"
CLIPS = "Traffic/Clips/"
SOUNDS = "Traffic/Sounds/"
STEEL = "#9ea3a8"
DARK = "#222226"
RED = "#e53935"
WHITE = "#f4f4f4"
TRACK_BED = "#7a6a58"
RAIL = "#8a8f94"

VILLAGE = roads.VILLAGE
GIVE_WAY = (roads.ROAD_X, roads.VILLAGE[1])       # the village's east street meets the main road
CROSSING_X = -200.0                               # the pedestrian crossing on the east street
RAILWAY_Z = 420.0
LEVEL_CROSSING = (roads.ROAD_X, RAILWAY_Z)

STOP_NEAR, STOP_FAR = 10.5, 13.5     # a light's stop trigger, metres from the junction's centre
GIVE_WAY_REACH = 30.0                # the control box along the main road either side
WALKER_SPEED = 1.4
WALKER_WAIT = 6.0
CROSSING_REACH = 11.0                # the crossing's area and stop zones reach this far up the lanes

TRAIN_LENGTH = 36.0
TRAIN_START_X = 60.0                 # east of the crossing, out of the village's view
TRAIN_TARGET_X = -400.0
TRAIN_CLEAR = 4.0                    # the crossing's trigger begins this far past the train's length
TRAIN_TRIGGER_LEN = 90.0
FIRST_TRAIN = 45.0
TRAIN_INTERVAL = 150.0

TRAM_LOOP = (-560.0, 205.0, -468.0, 295.0)   # x0, z0, x1, z1 of the loop's middle line
TRAM_CORNER = 12.0
TRAM_SPACING = 5.0
TRAM_GAUGE = 1.44
TRAM_HEIGHT = 0.15                   # the rails' top: the tram rides there

# Bikes' ways into the yards: the spur whose turning circle the gate stands
# beyond, how far past the circle's centre the gate stands, the yard
# loop's radius and how far past the gate its middle lies.
YARD_GATES = {"ToHayYard": ("GateHay", 14.0, 5.0, 11.0), "ToWoodYard": ("GateWood", 13.0, 5.0, 9.5)}
GATE_WIDTH = 5.0
GATE_TIME = 2.0


add, right_of, yaw_of = roads.add, roads.right_of, roads.yaw_of


def r(v):
    return round(v, 2)


def box(name, pos, size, color, mesh="cube", rot=None, layer=PROPS_LAYER, material=None, shadows=True, active=True):
    return shape(name, pos, size, color, mesh=mesh, rot=rot, layer=layer, material=material, shadows=shadows,
                 active=active, places=3)


def obj(name, pos=(0, 0, 0), yaw=None, children=None, components=None, tag=None, layer=None, active=True):
    e = {"name": name, "position": vec(pos, 3)}
    if yaw is not None:
        e["rotation"] = [0, r(yaw), 0]
    if tag:
        e["tag"] = tag
    if layer is not None:
        e["layer"] = layer
    if not active:
        e["active"] = False
    if components:
        e["components"] = components
    if children:
        e["children"] = children
    return e


def road_trigger(name, tag, centre, yaw, size, components=()):
    e = obj(name, (centre[0], size[1] / 2, centre[1]), yaw, tag=tag, layer=ROAD_TRIGGER_LAYER,
            components=[trigger(vec(size, 2))] + list(components))
    return e


# ------------------------------------------------------------------ graph rules

def signalled(node):
    """A junction of the graph run by a traffic light."""
    return math.hypot(node.pos[0] - VILLAGE[0], node.pos[1] - VILLAGE[1]) < 1


def give_way(node):
    """A junction where the road without the right of way gives way to a
    give-way junction's control instead of a lane check."""
    return math.hypot(node.pos[0] - GIVE_WAY[0], node.pos[1] - GIVE_WAY[1]) < 1


def keep_clear(x, z):
    """True on the tram's loop and its crossing (no tree there)."""
    x0, z0, x1, z1 = TRAM_LOOP
    return x0 - 12 < x < x1 + 12 and z0 - 12 < z < z1 + 12


# ------------------------------------------------------------------ lamps

def materials():
    def lamp(color, emission):
        return {"shader": "Unlit", "color": color, "emission": emission}
    out = {
        MAT + "signal_red_on": lamp("#ff3b2f", [1.0, 0.18, 0.1]),
        MAT + "signal_amber_on": lamp("#ffb21a", [1.0, 0.65, 0.08]),
        MAT + "signal_green_on": lamp("#3dff7a", [0.2, 1.0, 0.45]),
        MAT + "signal_off": {"shader": "Standard", "color": "#3a3a3e"},
        MAT + "halo_red": {"shader": "Transparent", "color": [1.0, 0.2, 0.1, 0.35], "emission": [1.0, 0.15, 0.05]},
        MAT + "halo_street": {"shader": "Transparent", "color": [1.0, 0.86, 0.55, 0.22],
                              "emission": [1.0, 0.8, 0.45]},
        MAT + "street_lamp": {"shader": "Standard", "color": "#fff8e1", "emission": "#ffd27a"},
    }
    return out


def signal_head(name, pos, yaw, lamps=("red", "amber", "green"), height=3.4, post=True):
    """A signal on its post at the kerb facing the traffic it governs (its
    +z). Returns the entry and the names of its lit lamps by colour."""
    ch = []
    if post:
        ch.append(box("Pole", (0, height / 2, 0), (0.14, height, 0.14), STEEL, mesh="cylinder"))
    n = len(lamps)
    top = height + 0.35 * n
    ch.append(box("Head", (0, height + 0.35 * n / 2 + 0.05, 0), (0.42, 0.35 * n + 0.15, 0.3), DARK))
    lit = {}
    for i, kind in enumerate(lamps):
        y = top - 0.35 * i - 0.12
        ch.append(box("Lens%d" % i, (0, y, 0.16), (0.24, 0.24, 0.04), None, mesh="sphere",
                      material=MAT + "signal_off", shadows=False))
        lamp_name = kind.capitalize() + "Lit"
        ch.append(box(lamp_name, (0, y, 0.175), (0.25, 0.25, 0.05), None, mesh="sphere",
                      material=MAT + "signal_%s_on" % kind, shadows=False, active=False))
        ch.append(box("Visor%d" % i, (0, y + 0.14, 0.24), (0.3, 0.03, 0.14), DARK))
        lit.setdefault(kind, []).append(lamp_name)
    return obj(name, (pos[0], 0, pos[1]), yaw, layer=PROPS_LAYER, children=ch), lit


def lamp_refs(path, lit, kinds):
    return [path + "/" + n for k in kinds for n in lit.get(k, [])]


def semafor_part(name, path, colliders, heads):
    """A SemaforPart with its stop trigger colliders (tag "semaforOff" until
    its light comes on) and the lamps of its signal heads (entry, head
    path)."""
    greens, yellows, reds = [], [], []
    for head_path, lit in heads:
        greens += lamp_refs(head_path, lit, ["green"])
        yellows += lamp_refs(head_path, lit, ["amber"])
        reds += lamp_refs(head_path, lit, ["red"])
    comps = [dict(trigger(vec(size, 2), vec(center, 2))) for center, size in colliders]
    comps.append({"type": "SemaforPart", "greens": greens, "yellows": yellows, "reds": reds})
    return obj(name, (0, 0, 0), tag="semaforOff", layer=ROAD_TRIGGER_LAYER, components=comps)


# ------------------------------------------------------------------ the village lights

def approach_lane(node, arm):
    """The lane arriving at a node along an arm: its direction, the point
    `s` metres out from the node on it, and its half width."""
    out = arm.out
    d = (-out[0], -out[1])
    w = arm.road.width
    rt = right_of(d)

    def at(s, side=0.0):
        return add(add(node.pos, out, s), rt, w / 4 + side)
    return d, at, w


def village_lights(graph):
    node = next(n for n in graph.nodes if n.kind == "junction" and signalled(n))
    path = ROOT + "/Village"
    arms = sorted(node.arms, key=lambda a: {(0, 1): 0, (1, 0): 1, (0, -1): 2, (-1, 0): 3}[
        (round(a.out[0]), round(a.out[1]))])
    children, parts = [], []
    for k, arm in enumerate(arms):
        d, at, w = approach_lane(node, arm)
        head_pos = at(STOP_NEAR - 0.5, w / 4 + 0.9)
        head, lit = signal_head("Signal%d" % k, head_pos, yaw_of((-d[0], -d[1])))
        children.append(head)
        centre = at((STOP_NEAR + STOP_FAR) / 2)
        yaw = yaw_of(d)
        part = semafor_part("Approach%d" % k, path, [((0, 1.5, 0), (w / 2 - 0.5, 3.0, STOP_FAR - STOP_NEAR))],
                            [(path + "/Signal%d" % k, lit)])
        part["position"] = [r(centre[0]), 0.0, r(centre[1])]
        part["rotation"] = [0, r(yaw), 0]
        children.append(part)
        parts.append(path + "/Approach%d#SemaforPart" % k)
    return obj("Village", (0, 0, 0), components=[{"type": "Semafor", "semafoare": parts, "greenTime": 11}],
               children=children)


# ------------------------------------------------------------------ give way

def give_way_junction(graph):
    node = next(n for n in graph.nodes if n.kind == "junction" and give_way(n))
    major = node.major()
    minor = next(a for a in node.arms if a.road is not major)
    d, at, w = approach_lane(node, minor)
    setback = node.setback()
    path = ROOT + "/GiveWay0"
    major_w = max(a.road.width for a in node.arms if a.road is major)
    along = next(a.out for a in node.arms if a.road is major)
    # The control box: the main road either side of the junction and the junction.
    horizontal = abs(along[0]) > abs(along[1])
    size = (2 * GIVE_WAY_REACH, 3.0, major_w + 2) if horizontal else (major_w + 2, 3.0, 2 * GIVE_WAY_REACH)
    control = obj("Control", (node.pos[0], 1.5, node.pos[1]), tag="control_cedeaza", layer=ROAD_TRIGGER_LAYER,
                  components=[trigger(vec(size, 2))])
    approach_at = at(setback + 2)
    approach = road_trigger("Approach", "cedeaza_traffic", approach_at, yaw_of(d), (2.5, 3.0, 2.0))
    sign_at = at(setback + 1, w / 4 + 1.0)
    sign = obj("Sign", (sign_at[0], 0, sign_at[1]), yaw_of((-d[0], -d[1])), layer=PROPS_LAYER, children=[
        box("Pole", (0, 1.1, 0), (0.08, 2.2, 0.08), STEEL, mesh="cylinder"),
        box("Board", (0, 2.3, 0.05), (0.75, 0.65, 0.04), WHITE, mesh="cone", rot=(-90, 0, 0)),
        box("Border", (0, 2.3, 0.03), (0.9, 0.8, 0.03), RED, mesh="cone", rot=(-90, 0, 0))])
    return obj("GiveWay0", (0, 0, 0), components=[
        {"type": "CedeazaTrecerea", "control_trigger": path + "/Control#BoxCollider"}],
        children=[control, approach, sign])


# ------------------------------------------------------------------ pedestrian crossing

def pedestrian_crossing(points):
    rd = next(x for x in roads.roads(points) if x.name == "VillageE")
    cz = rd.a[1]
    cx = CROSSING_X
    w = rd.width
    half = w / 2
    path = ROOT + "/PedestrianCrossing"
    stripes = [box("Stripe%d" % i, (cx, 0.065, cz - half + 0.5 + i * 1.0), (3.0, 0.01, 0.5), WHITE, layer=11,
                   shadows=False) for i in range(int(w))]
    south = cz - half - roads.PAVEMENT_W / 2
    north = cz + half + roads.PAVEMENT_W / 2
    walker_path = path + "/Walker"
    walker = {"name": "Walker", "tag": "HumanTrecere", "layer": PEDESTRIAN_LAYER,
              "position": [cx, 0.12, r(south)], "components": [
                  {"type": "Rigidbody", "mass": 70, "isKinematic": True, "useGravity": False},
                  {"type": "CapsuleCollider", "radius": 0.28, "height": 1.74, "center": [0, 0.87, 0]},
                  {"type": "Animator", "controller": WALKER_ANIMATOR},
                  {"type": "PathFollower", "points": [[cx, 0.12, r(south)], [cx, 0.12, r(north)]],
                   "speed": WALKER_SPEED, "mode": "pingpong", "waitAtEnds": WALKER_WAIT, "turnSpeed": 240}],
              "children": [figure(HUMANS[3], walker_path + "/Model", PEDESTRIAN_LAYER)]}
    reach = CROSSING_REACH
    area = obj("Area", (cx, 1.5, cz), layer=ROAD_TRIGGER_LAYER,
               components=[trigger([3.0 + 2 * reach, 3.0, w])])
    marker = obj("Marker", (cx, 1.5, cz), layer=ROAD_TRIGGER_LAYER, components=[trigger([3.0, 3.0, w])])
    # Each direction's stop zone: its lane from the crossing's far stripe
    # edge back up the lane, and the kerb's last half metre on its side.
    zone0 = obj("StopEastbound", (cx - reach / 2 + 0.75, 1.5, cz - (half + 0.5) / 2), layer=ROAD_TRIGGER_LAYER,
                components=[trigger([reach + 1.5, 3.0, half + 0.5])])
    zone1 = obj("StopWestbound", (cx + reach / 2 - 0.75, 1.5, cz + (half + 0.5) / 2), layer=ROAD_TRIGGER_LAYER,
                components=[trigger([reach + 1.5, 3.0, half + 0.5])])
    signs = []
    for i, (sx, sz, yaw) in enumerate(((cx - 2.2, cz - half - 0.6, 180), (cx + 2.2, cz + half + 0.6, 0))):
        signs.append(obj("Sign%d" % i, (sx, 0, sz), yaw, layer=PROPS_LAYER, children=[
            box("Pole", (0, 1.2, 0), (0.08, 2.4, 0.08), STEEL, mesh="cylinder"),
            box("Board", (0, 2.4, 0), (0.6, 0.6, 0.04), "#1e63c9"),
            box("Mark", (0, 2.4, 0.025), (0.3, 0.36, 0.01), WHITE, mesh="pyramid")]))
    return obj("PedestrianCrossing", (0, 0, 0), components=[{
        "type": "TrecerePietoni", "anim": walker_path + "#Animator", "human": walker_path,
        "path_script": walker_path + "#PathFollower", "trigger_masini": path + "/Area#BoxCollider",
        "trigger_om": path + "/Marker#BoxCollider", "traffic_stop_0": path + "/StopEastbound#BoxCollider",
        "traffic_stop_1": path + "/StopWestbound#BoxCollider",
        "main_human_collider": walker_path + "#CapsuleCollider"}],
        children=[walker, area, marker, zone0, zone1] + stripes + signs)


# ------------------------------------------------------------------ level crossing

def boom_barrier(name, post, yaw, lane_w, path):
    """A boom on its post at the road's edge, its arm along the post's +x
    (turned by `yaw`) across the lane; a warning light on the post whose
    halo blinks."""
    length = lane_w + 0.6
    arm = [box("Arm", (length / 2, 0, 0), (length, 0.12, 0.12), WHITE),
           box("Band0", (length * 0.25, 0, 0), (0.5, 0.13, 0.13), RED),
           box("Band1", (length * 0.75, 0, 0), (0.5, 0.13, 0.13), RED)]
    halo = obj("Halo", (0, 1.75, 0), layer=PROPS_LAYER, active=False, children=[
        box("LampLit", (0, 0, 0), (0.27, 0.27, 0.27), None, mesh="sphere", material=MAT + "signal_red_on",
            shadows=False),
        box("Glow", (0, 0, 0), (1.4, 1.4, 1.4), None, mesh="sphere", material=MAT + "halo_red", shadows=False)])
    ch = [box("Post", (0, 0.6, 0), (0.3, 1.2, 0.3), WHITE),
          box("Lamp", (0, 1.75, 0), (0.25, 0.25, 0.25), None, mesh="sphere", material=MAT + "signal_off",
              shadows=False),
          halo,
          box("LampPole", (0, 1.4, 0), (0.08, 0.5, 0.08), STEEL, mesh="cylinder"),
          obj("Pivot", (0, 1.05, 0), children=arm, layer=PROPS_LAYER)]
    return obj(name, (post[0], 0, post[1]), yaw, layer=PROPS_LAYER, components=[
        {"type": "Animation", "clips": [CLIPS + "boom_open", CLIPS + "boom_close"], "playAutomatically": False},
        {"type": "Barrier", "anim": path + "/" + name + "#Animation", "is_gate": False}], children=ch)


def train():
    cars = []
    colors = [("#b71c1c", "Loco"), ("#2e7d32", "Wagon0"), ("#2e7d32", "Wagon1")]
    seg = TRAIN_LENGTH / 3
    for i, (col, name) in enumerate(colors):
        z = TRAIN_LENGTH / 2 - seg / 2 - i * seg
        ch = [box("Shell", (0, 2.1, 0), (2.9, 2.9, seg - 0.6), col, layer=BODY_LAYER),
              box("Roof", (0, 3.65, 0), (2.7, 0.25, seg - 0.8), "#cfd8dc", layer=BODY_LAYER),
              box("Frame", (0, 0.55, 0), (2.6, 0.3, seg - 0.4), DARK, layer=BODY_LAYER),
              box("Windows", (0, 2.6, 0), (2.95, 0.7, seg - 2.0), "#263238", layer=BODY_LAYER)]
        for j, wz in enumerate((-seg / 2 + 1.5, seg / 2 - 1.5)):
            for side, wx in (("L", -0.75), ("R", 0.75)):
                ch.append(box("Wheel%d%s" % (j, side), (wx, 0.45, wz), (0.9, 0.15, 0.9), "#1e1e1e",
                              mesh="cylinder", rot=(0, 0, 90), layer=BODY_LAYER))
        if i == 0:
            ch.append(box("Cab", (0, 2.6, seg / 2 - 1.0), (2.95, 0.9, 0.1), "#263238", layer=BODY_LAYER))
            ch.append(box("Headlight", (0, 1.4, seg / 2 - 0.25), (0.5, 0.3, 0.1), None,
                          material=MAT + "street_lamp", shadows=False, layer=BODY_LAYER))
        cars.append(obj(name, (0, 0, z), children=ch, layer=BODY_LAYER))
    sound = obj("Sound", (0, 2, 0), components=[
        {"type": "AudioSource", "clip": SOUNDS + "train", "volume": 0.9, "loop": True, "spatialBlend": 1,
         "minDistance": 10, "maxDistance": 300, "playOnAwake": False}])
    # It runs west: its nose (+z) to the west.
    start = (TRAIN_START_X + TRAIN_LENGTH / 2, RAILWAY_Z)
    return obj("Train", (start[0], 0.12, start[1]), -90, tag="train", layer=BODY_LAYER, components=[
        {"type": "Rigidbody", "mass": 40000, "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [3.0, 3.6, TRAIN_LENGTH], "center": [0, 1.9, 0]}],
        children=cars + [sound])


def level_crossing():
    x, z = LEVEL_CROSSING
    w = roads.ROAD_W
    path = ROOT + "/Crossing0"
    lane = w / 4
    # The road's stop triggers before the barriers and the go triggers after.
    stop_n = road_trigger("StopNorthbound", None, (x + lane, z - 10.0), 0, (w / 2 - 0.5, 3.0, 4.0))
    stop_s = road_trigger("StopSouthbound", None, (x - lane, z + 10.0), 180, (w / 2 - 0.5, 3.0, 4.0))
    go_n = road_trigger("GoNorthbound", "caleferata_go", (x + lane, z + 16.0), 0, (w / 2 - 0.5, 3.0, 2.0))
    go_s = road_trigger("GoSouthbound", "caleferata_go", (x - lane, z - 16.0), 180, (w / 2 - 0.5, 3.0, 2.0))
    # Each boom's arm reaches from the right kerb across its lane (+x of the
    # post: west for the northbound lane, east for the southbound).
    bar0 = boom_barrier("Barrier0", (x + w / 2 + 0.8, z - 7.0), 180, w / 2, path)
    bar1 = boom_barrier("Barrier1", (x - w / 2 - 0.8, z + 7.0), 0, w / 2, path)
    bell = obj("Bell", (x + w / 2 + 0.8, 2.0, z - 7.0), components=[
        {"type": "AudioSource", "clip": SOUNDS + "bell", "volume": 0.8, "loop": True, "spatialBlend": 1,
         "minDistance": 6, "maxDistance": 150, "playOnAwake": False}])
    crossbucks = []
    for i, (cx, cz) in enumerate(((x + w / 2 + 1.6, z - 5.5), (x - w / 2 - 1.6, z + 5.5))):
        crossbucks.append(obj("Sign%d" % i, (cx, 0, cz), 0 if i == 0 else 180, layer=PROPS_LAYER, children=[
            box("Pole", (0, 1.3, 0), (0.1, 2.6, 0.1), STEEL, mesh="cylinder"),
            box("BarA", (0, 2.5, 0), (1.1, 0.16, 0.04), WHITE, rot=(0, 0, 35)),
            box("BarB", (0, 2.5, 0), (1.1, 0.16, 0.04), WHITE, rot=(0, 0, -35))]))
    own_trigger = trigger([TRAIN_TRIGGER_LEN, 5.0, 6.0],
                          [r(-(w / 2 + TRAIN_LENGTH + TRAIN_CLEAR + TRAIN_TRIGGER_LEN / 2)), 2.5, 0])
    return obj("Crossing0", (x, 0, z), layer=ROAD_TRIGGER_LAYER, components=[own_trigger, {
        "type": "CaleFerata", "bell": path + "/Bell#AudioSource", "train_sound": path + "/Train/Sound#AudioSource",
        "dont_cross0": path + "/StopNorthbound", "dont_cross1": path + "/StopSouthbound",
        "bariera0": path + "/Barrier0#Barrier", "bariera1": path + "/Barrier1#Barrier", "train": path + "/Train",
        "target_train_pos": [TRAIN_TARGET_X, 0.12, z], "halo_0": path + "/Barrier0/Halo",
        "halo_1": path + "/Barrier1/Halo", "first_train": FIRST_TRAIN, "train_interval": TRAIN_INTERVAL}],
        children=[local(c, (x, 0, z)) for c in [stop_n, stop_s, go_n, go_s, bar0, bar1, bell] + crossbucks] +
        [local(train(), (x, 0, z))])


def local(e, origin):
    """An entry placed in world coordinates, moved under a parent at `origin`."""
    p = e.get("position", [0, 0, 0])
    e["position"] = vec((p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]), 3)
    return e


# ------------------------------------------------------------------ tram

def tram_loop():
    """The loop's middle line: a rounded rectangle driven clockwise seen from
    above (east along its north side, south along its east side, which
    crosses the village's west street)."""
    x0, z0, x1, z1 = TRAM_LOOP
    rc = TRAM_CORNER
    pts = []

    def straight(a, b):
        n = max(1, int(round(math.hypot(b[0] - a[0], b[1] - a[1]) / TRAM_SPACING)))
        for k in range(n):
            pts.append((a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n))

    def corner(c, a0):
        for k in range(4):
            a = math.radians(a0 + 22.5 * k)
            pts.append((c[0] + rc * math.sin(a), c[1] + rc * math.cos(a)))

    # North side, west to east; each corner turns 90 degrees to the right.
    straight((x0 + rc, z1), (x1 - rc, z1))
    corner((x1 - rc, z1 - rc), 0)
    straight((x1, z1 - rc), (x1, z0 + rc))
    corner((x1 - rc, z0 + rc), 90)
    straight((x1 - rc, z0), (x0 + rc, z0))
    corner((x0 + rc, z0 + rc), 180)
    straight((x0, z0 + rc), (x0, z1 - rc))
    corner((x0 + rc, z1 - rc), 270)
    return pts


def tram(street_z, street_w):
    pts = tram_loop()
    path = ROOT + "/TramLine/Tram"
    loop_objects = [obj("P%d" % i, (p[0], TRAM_HEIGHT, p[1])) for i, p in enumerate(pts)]
    rails = []
    for i, a in enumerate(pts):
        b = pts[(i + 1) % len(pts)]
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        on_street = abs(mid[1] - street_z) < street_w / 2 + 0.5 and abs(mid[0] - TRAM_LOOP[2]) < 1
        seg = [box("Rail%s" % s, (sx, 0.1, 0), (0.1, 0.1, length + 0.05), RAIL, layer=11, shadows=False)
               for s, sx in (("L", -TRAM_GAUGE / 2), ("R", TRAM_GAUGE / 2))]
        if not on_street:
            seg.insert(0, box("Bed", (0, 0.025, 0), (2.6, 0.05, length + 0.1), TRACK_BED, layer=11, shadows=False))
        rails.append(obj("Track%d" % i, (mid[0], 0, mid[1]), yaw, children=seg, layer=11))
    # The tram: two cars' length, its nose (+z) first.
    body = [box("Shell", (0, 1.75, 0), (2.4, 2.6, 10.0), "#f6c343", layer=BODY_LAYER),
            box("Stripe", (0, 1.2, 0), (2.42, 0.25, 10.02), "#c0392b", layer=BODY_LAYER),
            box("Windows", (0, 2.25, 0), (2.45, 0.9, 8.6), "#263238", layer=BODY_LAYER),
            box("Roof", (0, 3.15, 0), (2.2, 0.2, 9.6), "#eeeeee", layer=BODY_LAYER),
            box("Pantograph", (0, 3.6, 0), (0.1, 0.8, 1.2), DARK, rot=(30, 0, 0), layer=BODY_LAYER),
            box("Skirt", (0, 0.35, 0), (2.2, 0.4, 9.2), DARK, layer=BODY_LAYER),
            box("Headlight", (0, 1.0, 5.02), (0.6, 0.25, 0.05), None, material=MAT + "street_lamp",
                shadows=False, layer=BODY_LAYER)]
    # It starts half way along the loop's west side, well away from the street.
    x0, z0, _, z1 = TRAM_LOOP
    first = min(range(len(pts)), key=lambda i: math.hypot(pts[i][0] - x0, pts[i][1] - (z0 + z1) / 2))
    start, after = pts[first], pts[(first + 1) % len(pts)]
    yaw = math.degrees(math.atan2(after[0] - start[0], after[1] - start[1]))
    tram_obj = obj("Tram", (start[0], TRAM_HEIGHT, start[1]), yaw, tag="Traffic", layer=BODY_LAYER, components=[
        {"type": "Rigidbody", "mass": 20000, "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [2.4, 3.0, 10.0], "center": [0, 1.8, 0]},
        {"type": "Tram", "waypoints": ["%s/TramLine/Loop/P%d" % (ROOT, i) for i in range(len(pts))],
         "currentWaypoint": 0, "maxSpeed_toSet": 5, "ray_F": path + "/RayF",
         "myLayerMask": (1 << 0) | (1 << 8) | (1 << 11) | (1 << 20) | (1 << 23)}],
        children=[obj("Model", children=body, layer=BODY_LAYER), obj("RayF", (0, 1.2, 5.3))])
    tram_obj["components"][2]["currentWaypoint"] = (first + 1) % len(pts)
    return [obj("Loop", children=loop_objects), obj("TramTrack", children=rails, layer=11), tram_obj]


def tram_crossing(street):
    """Lights where the tram's east side crosses the village's west street:
    approach 0 the street (a stop trigger on each lane before the rails),
    approach 1 the tram (on its track before the street)."""
    x = TRAM_LOOP[2]
    z = street.a[1]
    w = street.width
    path = ROOT + "/TramCrossing"
    heads = []
    # The street's two signals: one for each lane, at its kerb, facing the cars.
    east_head, east_lit = signal_head("SignalEastbound", (x - 10.0, z - w / 2 - 0.9), 270)
    west_head, west_lit = signal_head("SignalWestbound", (x + 10.0, z + w / 2 + 0.9), 90)
    tram_head, tram_lit = signal_head("SignalTram", (x + 2.2, z + w / 2 + 6.5), 0)
    heads = [east_head, west_head, tram_head]
    street_part = semafor_part("Approach0", path, [
        ((x - 13.0, 1.5, z - w / 4), (6.0, 3.0, w / 2 - 0.5)),
        ((x + 13.0, 1.5, z + w / 4), (6.0, 3.0, w / 2 - 0.5))],
        [(path + "/SignalEastbound", east_lit), (path + "/SignalWestbound", west_lit)])
    tram_part = semafor_part("Approach1", path, [((x, 1.5, z + w / 2 + 6.0), (3.0, 3.0, 4.0))],
                             [(path + "/SignalTram", tram_lit)])
    return obj("TramCrossing", (0, 0, 0), components=[{
        "type": "Semafor", "semafoare": [path + "/Approach0#SemaforPart", path + "/Approach1#SemaforPart"],
        "greenTime": 11}], children=heads + [street_part, tram_part])


# ------------------------------------------------------------------ street lamps

def street_lamp(name, pos, yaw):
    return obj(name, (pos[0], 0, pos[1]), yaw, layer=LAMP_LAYER, components=[
        {"type": "StreetLight", "halos": ["%s/StreetLamps/%s/Halo" % (ROOT, name)]}], children=[
        box("Pole", (0, 3.5, 0), (0.18, 7.0, 0.18), STEEL, mesh="cylinder", layer=LAMP_LAYER),
        box("Arm", (0.5, 6.95, 0), (1.1, 0.12, 0.12), STEEL, layer=LAMP_LAYER),
        box("Lamp", (0.9, 6.85, 0), (0.9, 0.22, 0.4), None, material=MAT + "street_lamp", shadows=False,
            layer=LAMP_LAYER),
        box("Halo", (0.9, 6.6, 0), (2.6, 2.6, 2.6), None, mesh="sphere", material=MAT + "halo_street",
            shadows=False, layer=LAMP_LAYER, active=False)])


def street_lamps(points, nodes):
    """Along the main north-south road (east side, the head over the road)
    and the village streets (their north or east side), clear of junctions,
    crossings and the tram's loop."""
    busy = [n.pos for n in nodes if n.kind == "junction"] + [LEVEL_CROSSING, (CROSSING_X, VILLAGE[1])]
    out = []
    for rd in roads.roads(points):
        if rd.name == "MainNS":
            step, side = 50.0, 1
        elif rd.kind == "village":
            step, side = 40.0, -1
        else:
            continue
        d = roads.direction(rd.a, rd.b)
        length = math.hypot(rd.b[0] - rd.a[0], rd.b[1] - rd.a[1])
        rt = right_of(d)
        # Beyond the village's pavements; by the main road's verge.
        off = side * (rd.width / 2 + (1.8 if rd.name == "MainNS" else roads.PAVEMENT_W + 0.6))
        n = int(length // step)
        for k in range(n + 1):
            s = 20.0 + k * step
            if s > length - 10:
                break
            p = add(add(rd.a, d, s), rt, off)
            if any(math.hypot(p[0] - b[0], p[1] - b[1]) < 16 for b in busy) or keep_clear(*p):
                continue
            # The arm reaches over the road: the lamp's +x toward the road's middle.
            toward = (-rt[0] * side, -rt[1] * side)
            yaw = math.degrees(math.atan2(toward[0], toward[1])) - 90
            out.append(street_lamp("StreetLamp_%s%d" % (rd.name, k), p, yaw))
    return obj("StreetLamps", children=out)


# ------------------------------------------------------------------ yard gates

def gate_place(pad_centre, d, ahead):
    return add(pad_centre, d, ahead)


def yard_gate(name, centre, d):
    """A sliding gate across the bikes' way at `centre`, the way along `d`;
    its trigger (tag "barrier") reaches 4 m either side of it."""
    path = ROOT + "/YardGates/" + name
    half = GATE_WIDTH / 2
    panel = obj("Panel", (0, 0, 0), children=[
        box("Frame", (0, 0.75, 0), (GATE_WIDTH, 1.5, 0.06), "#5d4037"),
        box("BarTop", (0, 1.45, 0), (GATE_WIDTH, 0.1, 0.1), "#3e2723"),
        box("BarLow", (0, 0.2, 0), (GATE_WIDTH, 0.1, 0.1), "#3e2723")], layer=PROPS_LAYER)
    ch = [box("PostA", (-half - 0.15, 0.9, 0), (0.25, 1.8, 0.25), "#3e2723"),
          box("PostB", (half + 0.15, 0.9, 0), (0.25, 1.8, 0.25), "#3e2723"),
          box("FenceA", (-half - 4.3, 0.6, 0), (8.0, 0.12, 0.08), "#8a5a2b"),
          box("FenceB", (half + 4.3, 0.6, 0), (8.0, 0.12, 0.08), "#8a5a2b"),
          box("FenceA2", (-half - 4.3, 1.1, 0), (8.0, 0.12, 0.08), "#8a5a2b"),
          box("FenceB2", (half + 4.3, 1.1, 0), (8.0, 0.12, 0.08), "#8a5a2b"),
          panel,
          obj("Motor", (half + 0.4, 0.5, 0), components=[
              {"type": "AudioSource", "clip": SOUNDS + "gate", "volume": 0.6, "loop": False, "spatialBlend": 1,
               "minDistance": 4, "maxDistance": 60, "playOnAwake": False}])]
    # The gate's line runs across the way: its local x across, z along.
    return obj(name, (centre[0], 0, centre[1]), yaw_of(d), tag="barrier", layer=ROAD_TRIGGER_LAYER, components=[
        trigger([GATE_WIDTH + 1.0, 3.0, 8.0], [0, 1.5, 0]),
        {"type": "Animation", "clips": [CLIPS + "gate_open", CLIPS + "gate_close", CLIPS + "gate_closing"],
         "playAutomatically": False},
        {"type": "Barrier", "anim": path + "#Animation", "sound": path + "/Motor#AudioSource", "is_gate": True}],
        children=ch)


def yard_gates(points):
    nodes, _ = roads.network(points)
    out = []
    for n in nodes:
        if n.kind != "end":
            continue
        rd = n.arms[0].road
        if rd.name not in YARD_GATES:
            continue
        name, ahead, _, _ = YARD_GATES[rd.name]
        d = (-n.arms[0].out[0], -n.arms[0].out[1])
        out.append(yard_gate(name, gate_place(n.pos, d, ahead), d))
    return obj("YardGates", children=out)


# ------------------------------------------------------------------ clips and sounds

def clip(name, length, curves):
    return {"name": name, "length": length, "wrap": "clamp",
            "curves": [{"path": p, "property": prop, "keys": keys} for p, prop, keys in curves]}


BOOM_UP = [0, 0, 82]


def clips():
    rot, pos = "localEulerAngles", "localPosition"
    shut, open_ = [0, 0, 0], [GATE_WIDTH + 0.3, 0, 0]
    return {
        CLIPS + "boom_open": clip("open fast", 1.2, [("Pivot", rot, [[0, [0, 0, 0]], [1.2, BOOM_UP]])]),
        CLIPS + "boom_close": clip("close fast", 1.6, [("Pivot", rot, [[0, BOOM_UP], [1.6, [0, 0, 0]]])]),
        CLIPS + "gate_open": clip("sliding_gate", GATE_TIME, [("Panel", pos, [[0, shut], [GATE_TIME, open_]])]),
        CLIPS + "gate_close": clip("sliding_gate_close", GATE_TIME,
                                   [("Panel", pos, [[0, open_], [GATE_TIME, shut]])]),
        CLIPS + "gate_closing": clip("closing", GATE_TIME, [("Panel", pos, [[0, open_], [GATE_TIME, shut]])]),
    }


def sounds():
    def bell():
        # Two strokes a second, each a bright tone dying away.
        out = []
        for k in range(2):
            out += tone(0.5, 1320, "sine", env=decay(9), seed=20 + k)
        return out

    def train_rumble():
        # A low rumble with the rails' clack twice a second (whole periods: it loops).
        base = tone(2.0, 45, "saw", noise=0.45, seed=31)
        clack = tone(2.0, 0, "sine", noise=1.0, env=lambda t, s: 1.0 if (t % 0.5) < 0.04 else 0.0, seed=32)
        return [0.8 * a + 0.5 * b for a, b in zip(base, clack)]

    def gate_motor():
        return tone(GATE_TIME, 90, "square", noise=0.2, env=lambda t, s: min(1.0, t * 6, (s - t) * 6), seed=41)

    return {SOUNDS + "bell": wav_bytes(bell()), SOUNDS + "train": wav_bytes(train_rumble()),
            SOUNDS + "gate": wav_bytes(gate_motor())}


def assets():
    """The files the regulators need besides the prefab: resource path -> content."""
    out = {}
    out.update(materials())
    out.update(clips())
    out.update(sounds())
    return out


# ------------------------------------------------------------------ all of it

def objects(graph, points):
    streets = {rd.name: rd for rd in roads.roads(points)}
    west = streets["VillageW"]
    return obj("Regulators", children=[
        village_lights(graph), give_way_junction(graph), pedestrian_crossing(points), level_crossing(),
        obj("TramLine", children=tram(west.a[1], west.width)), tram_crossing(west),
        street_lamps(points, graph.nodes), yard_gates(points)])
