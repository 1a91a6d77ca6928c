#!/usr/bin/env python3
"""Writes the road traffic of map 0 (assets/Maps/Map0_traffic.json, a
prefab the map includes): the road graph the cars and bikes drive, the
triggers laid on the roads, the pedestrians' walks, the pool "Traffic" and
the three spawners "AI_Traffic", "AI_TrafficBike" and "AI_TrafficHumans".
Everything is laid on the roads' one description, tools/map0_roads.py, that
tools/gen_map0.py draws the roads from.

The graph (objects under Waypoints, each with a Waypoint):
- Every road the traffic takes is cut where roads meet; each piece carries
  a lane each way on the right, a quarter of the road's width from its
  middle, with a node at least every 20 m (25 m on the ring).
- At a junction a lane ends at its junction node, a few metres before the
  crossing road, with one successor per way on: the first node of each
  lane it may go on to (straight first, then right, then left; no U-turn).
  The road with the right of way goes straight or turns right only; the
  others go every way, after a lane check. 8 m before a junction node with
  more than one way on stands the node at which a driver draws its branch
  and signals.
- At a corner the lanes are joined by a curve of nodes every 4.5 m; at the
  end of a spur a loop of nodes goes round its turning circle; the lane
  toward the map's edge ends there in a dead end.
- Zones: every lane node carries its zone: normal in town, highway on the
  ring except 30 m after and 80 m before its corners and junctions (the fast
  stretches), slow round a turning circle.

The triggers (layer 22, which the cars' front sensors do not see):
- "traffic_blinkL" / "traffic_blinkR" 30 m before a corner or a turning
  circle and "traffic_blinkStop" after it;
- at a junction, on each lane without the right of way, a
  "start_lane_check" (CheckLane) at its junction node, and a Lane with
  LaneSensor boxes over the crossing and the last metres of the lanes that
  have the right of way (for the second such lane of a crossroads also the
  first one's), which is occupied while a vehicle is in them; a
  "lane_check" where each lane leaves the junction.

Pedestrians walk the pavements in segments of about 40 m (pairs of points
under Walks). The spawners list the lane nodes outside junctions (bikes: off
the ring) and the walks.

Run from the repository root:  python3 tools/gen_map0_traffic.py [--check]
The output is committed; a test checks it against this generator.
"""
import math

import gen_map0
import map0_regulators as regulators
import map0_roads as roads
from contentgen import run, trigger, vec

ROOT = "Map0_traffic"
ROAD_TRIGGER_LAYER = 22
SPACING = 20.0
RING_SPACING = 25.0
BRANCH_AHEAD = 8.0     # the node before a junction node, where the branch is drawn
RING_RUNOUT = 30.0     # normal zone after a ring corner or junction
RING_APPROACH = 80.0   # normal zone before one
CURVE_STEP = 4.5
PAD_LOOP_R = 6.5
PAD_SETBACK = 8.0      # a spur's lanes end this far before its end
EDGE_SETBACK = 5.0
BLINK_AHEAD = 30.0
WATCH_UP = {"ring": 90.0}  # how far up the lanes with the right of way a lane check looks
WATCH_UP_TOWN = 50.0
WALK_LEN = 40.0
WALK_CLEAR = 14.0      # walks keep this far from a junction's centre


def r(v):
    return round(v, 2)


add, right_of, yaw_of = roads.add, roads.right_of, roads.yaw_of


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def compass(d):
    if abs(d[0]) > abs(d[1]):
        return "E" if d[0] > 0 else "W"
    return "N" if d[1] > 0 else "S"


def turn_of(d_in, d_out):
    """Signed heading change from d_in to d_out in degrees, right positive."""
    a = yaw_of(d_out) - yaw_of(d_in)
    while a > 180:
        a -= 360
    while a < -180:
        a += 360
    return a


class Wp:
    def __init__(self, name, pos, zone=None):
        self.name, self.pos, self.zone = name, pos, zone
        self.next = []
        self.bikes_next = []
        self.spawn = False


class Lane:
    """One direction of a piece."""

    def __init__(self, piece, forward):
        self.piece, self.forward = piece, forward
        rd = piece.road
        self.start_node = piece.node_a if forward else piece.node_b
        self.end_node = piece.node_b if forward else piece.node_a
        a, b = (piece.a, piece.b) if forward else (piece.b, piece.a)
        self.dir = roads.direction(a, b)
        self.offset = rd.width / 4
        self.name = piece.name + compass(self.dir)
        self.nodes = []
        rt = right_of(self.dir)
        self.start = add(add(a, self.dir, setback(self.start_node, rd)), rt, self.offset)
        self.end = add(add(b, self.dir, -setback(self.end_node, rd)), rt, self.offset)

    @property
    def road(self):
        return self.piece.road

    def first(self):
        return self.nodes[0]

    def last(self):
        return self.nodes[-1]


def setback(node, rd):
    if node.kind == "end":
        return {"pad": PAD_SETBACK, "edge": EDGE_SETBACK}.get(rd.end, 2.0)
    return node.setback()


def arm_lanes(node, lanes):
    """Per arm of a node: the lane arriving there and the lane leaving."""
    out = []
    for arm in node.arms:
        arriving = next(l for l in lanes if l.piece is arm.piece and l.end_node is node)
        leaving = next(l for l in lanes if l.piece is arm.piece and l.start_node is node)
        out.append((arm, arriving, leaving))
    return out


def movements(node, lanes):
    """At a junction: for each arriving lane, the lanes it may go on to,
    straight first, then right, then left."""
    major = node.major()
    per_arm = arm_lanes(node, lanes)
    out = {}
    for arm, arriving, _ in per_arm:
        ways = []
        for other, _, leaving in per_arm:
            if other is arm:
                continue
            t = turn_of(arriving.dir, leaving.dir)
            kind = "straight" if abs(t) < 30 else "right" if t > 0 else "left"
            # Under traffic lights one approach at a time has the right of way:
            # every way on is clear for it.
            if major is not None and arm.road is major and kind == "left" and not regulators.signalled(node):
                continue
            ways.append((("straight", "right", "left").index(kind), kind, leaving))
        ways.sort(key=lambda w: w[0])
        out[arriving.name] = [(k, l) for _, k, l in ways]
    return out


def zone_of(lane, along, length):
    if lane.road.kind != "ring":
        return "normal"
    if along < RING_RUNOUT or length - along < RING_APPROACH:
        return "normal"
    return "highway"


def lay_lane(lane, branches):
    """The lane's nodes from its start to its end, with the branch node
    before a junction node that has more than one way on."""
    length = dist(lane.start, lane.end)
    spacing = RING_SPACING if lane.road.kind == "ring" else SPACING
    stops = [0.0]
    body_end = length - BRANCH_AHEAD if branches > 1 else length
    n = max(1, int(math.ceil(body_end / spacing)))
    stops += [body_end * k / n for k in range(1, n + 1)]
    if branches > 1:
        stops.append(length)
    for k, s in enumerate(stops):
        w = Wp("%s_%d" % (lane.name, k), add(lane.start, lane.dir, s), zone_of(lane, s, length))
        lane.nodes.append(w)
    for a, b in zip(lane.nodes, lane.nodes[1:]):
        a.next.append(b.name)


def line_meet(p, d, q, e):
    """Where the line p + t d meets the line q + u e."""
    den = d[0] * e[1] - d[1] * e[0]
    if abs(den) < 1e-9:
        return None
    t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / den
    return add(p, d, t)


def curve(name, a, b, control, zone=None):
    """Nodes strictly between a and b on the quadratic curve through control."""
    def at(t):
        u = 1 - t
        return (u * u * a[0] + 2 * u * t * control[0] + t * t * b[0], u * u * a[1] + 2 * u * t * control[1] + t * t * b[1])
    length = sum(dist(at(i / 20), at((i + 1) / 20)) for i in range(20))
    n = max(2, int(round(length / CURVE_STEP)))
    return [Wp("%s_%d" % (name, k), at(k / n), zone) for k in range(1, n)]


def chain(first, middle, last):
    seq = [first] + middle + [last]
    for a, b in zip(seq, seq[1:]):
        a.next.append(b.name)


def box_trigger(name, tag, pos, d, size, components=()):
    e = {"name": name, "position": vec((pos[0], size[1] / 2, pos[1]), 2), "rotation": [0, r(yaw_of(d)), 0],
         "layer": ROAD_TRIGGER_LAYER, "components": [trigger(vec(size, 2))] + list(components)}
    if tag:
        e["tag"] = tag
    return e


class Graph:
    def __init__(self):
        self.nodes, self.pieces = roads.network(gen_map0.POINTS)
        self.lanes = [Lane(p, f) for p in self.pieces for f in (True, False)]
        self.extra = []       # curve and loop nodes
        self.triggers = []
        self.lane_objects = []
        self.moves = {}
        for n in self.nodes:
            if n.kind == "junction":
                self.moves.update({k: v for k, v in movements(n, self.lanes).items()})
        for lane in self.lanes:
            lay_lane(lane, len(self.moves.get(lane.name, [])))
        for n in self.nodes:
            {"junction": self.junction, "bend": self.bend, "end": self.end}[n.kind](n)
        self.mark_spawns()

    def lane(self, name):
        return next(l for l in self.lanes if l.name == name)

    # ------------------------------------------------------------ joints

    def junction(self, node):
        per_arm = arm_lanes(node, self.lanes)
        major = node.major()
        minors = [(arm, arriving) for arm, arriving, _ in per_arm if arm.road is not major]
        square = max(a.road.width for a in node.arms) / 2 + 1
        for arm, arriving, _ in per_arm:
            j = arriving.last()
            for kind, leaving in self.moves[arriving.name]:
                j.next.append(leaving.first().name)
        # Lane checks on the lanes without the right of way, unless a light
        # or a give-way junction governs them (map0_regulators.py lays those).
        if regulators.signalled(node) or regulators.give_way(node):
            minors = []
        for rank, (arm, arriving) in enumerate(minors):
            lane_name = "Lane_%s" % arriving.name
            lane_path = "%s/Lanes/%s" % (ROOT, lane_name)
            boxes = [("Crossing", node.pos, (1.0, 0.0), (2 * square, 3.0, 2 * square))]
            for other, other_in, _ in per_arm:
                if other.road is not major:
                    continue
                up = WATCH_UP.get(other.road.kind, WATCH_UP_TOWN)
                d = other_in.dir
                centre = add(add(node.pos, d, -(square + up / 2)), right_of(d), other_in.offset)
                boxes.append(("Watch" + other_in.name, centre, d, (other_in.offset * 2 - 0.5, 3.0, up)))
            for higher, higher_in in minors[:rank]:
                d = higher_in.dir
                centre = add(add(node.pos, d, -(square + 8)), right_of(d), higher_in.offset)
                boxes.append(("Watch" + higher_in.name, centre, d, (higher_in.offset * 2 - 0.5, 3.0, 16.0)))
            sensors = [box_trigger(n, None, c, d, size, [{"type": "LaneSensor", "lane": lane_path + "#Lane"}])
                       for n, c, d, size in boxes]
            self.lane_objects.append({"name": lane_name, "components": [{"type": "Lane"}], "children": sensors})
            j = arriving.last()
            self.triggers.append(box_trigger("Check_%s" % arriving.name, "start_lane_check", add(j.pos, arriving.dir, -2),
                                             arriving.dir, (2.5, 3.0, 2.0),
                                             [{"type": "CheckLane", "lane": lane_path + "#Lane"}]))
        for arm, _, leaving in per_arm:
            self.triggers.append(box_trigger("CheckEnd_%s" % leaving.name, "lane_check",
                                             add(leaving.first().pos, leaving.dir, 3), leaving.dir, (2.5, 3.0, 2.0)))

    def bend(self, node):
        per_arm = arm_lanes(node, self.lanes)
        for arm, arriving, _ in per_arm:
            leaving = next(l for other, _, l in per_arm if other is not arm)
            t = turn_of(arriving.dir, leaving.dir)
            a, b = arriving.last(), leaving.first()
            if abs(t) < 10:
                a.next.append(b.name)
                continue
            control = line_meet(a.pos, arriving.dir, b.pos, leaving.dir)
            mid = curve("Bend%d%s" % (node.index, arriving.name), a.pos, b.pos, control)
            self.extra += mid
            chain(a, mid, b)
            self.blinks(arriving, leaving, t > 0, "Bend%d" % node.index)

    def end(self, node):
        arm = node.arms[0]
        rd = arm.road
        arriving = next(l for l in self.lanes if l.piece is arm.piece and l.end_node is node)
        leaving = next(l for l in self.lanes if l.piece is arm.piece and l.start_node is node)
        if rd.end != "pad":
            return  # the edge of the map, or a plain end: a dead end
        # Round the turning circle keeping its middle on the left.
        d, rt = arriving.dir, right_of(arriving.dir)
        loop = []
        for k, deg in enumerate(range(-60, 241, 45)):
            a = math.radians(deg)
            p = add(add(node.pos, rt, PAD_LOOP_R * math.cos(a)), d, PAD_LOOP_R * math.sin(a))
            loop.append(Wp("Pad%d_%d" % (node.index, k), p, "slow"))
        self.extra += loop
        chain(arriving.last(), loop, leaving.first())
        self.blinks(arriving, leaving, False, "Pad%d" % node.index)
        if rd.name in regulators.YARD_GATES:
            self.bike_yard(node, rd, d, loop)

    def bike_yard(self, node, rd, d, loop):
        """The bikes' own way from a turning circle through its yard's gate,
        round a small loop in the yard and back out: in on the right of the
        gate's middle, out on the left. Only bikes take it (the circle's node
        nearest the gate lists it among its bikes' ways on)."""
        gate, ahead, radius, beyond = regulators.YARD_GATES[rd.name]
        rt = right_of(d)
        near = roads.PAD_R + 1.5
        centre = add(node.pos, d, ahead + beyond)
        way_in = [Wp("%s_in0" % gate, add(add(node.pos, d, near), rt, 1.0), "slow"),
                  Wp("%s_in1" % gate, add(add(node.pos, d, ahead + 3), rt, 1.0), "slow")]
        yard = []
        for k, deg in enumerate(range(-30, 211, 40)):
            a = math.radians(deg)
            yard.append(Wp("%s_yard%d" % (gate, k), add(add(centre, rt, radius * math.cos(a)), d, radius * math.sin(a)),
                           "slow"))
        way_out = [Wp("%s_out1" % gate, add(add(node.pos, d, ahead + 3), rt, -1.0), "slow"),
                   Wp("%s_out0" % gate, add(add(node.pos, d, near), rt, -1.0), "slow")]
        branch = max(range(len(loop) - 1), key=lambda i: (loop[i].pos[0] - node.pos[0]) * d[0] +
                     (loop[i].pos[1] - node.pos[1]) * d[1])
        nodes = way_in + yard + way_out
        for a, b in zip(nodes, nodes[1:]):
            a.next.append(b.name)
        way_out[-1].next.append(loop[branch + 1].name)
        loop[branch].bikes_next.append(way_in[0].name)
        self.extra += nodes

    def blinks(self, arriving, leaving, right, name):
        length = dist(arriving.start, arriving.end)
        at = add(arriving.end, arriving.dir, -min(BLINK_AHEAD, length - 2))
        self.triggers.append(box_trigger("Blink%s_%s" % (name, arriving.name),
                                         "traffic_blinkR" if right else "traffic_blinkL", at, arriving.dir,
                                         (2.5, 3.0, 2.0)))
        self.triggers.append(box_trigger("BlinkStop%s_%s" % (name, leaving.name), "traffic_blinkStop",
                                         add(leaving.first().pos, leaving.dir, 2), leaving.dir, (2.5, 3.0, 2.0)))

    # ---------------------------------------------------------- spawning

    def mark_spawns(self):
        for lane in self.lanes:
            for w in lane.nodes:
                w.spawn = bool(w.next) and len(w.next) == 1
            # Not at a junction's or a lane check's door.
            lane.last().spawn = lane.last().spawn and lane.end_node.kind != "junction"

    def all_waypoints(self):
        return [w for lane in self.lanes for w in lane.nodes] + self.extra


def waypoint_entry(w):
    comp = {"type": "Waypoint", "waypoints_next": ["%s/Waypoints/%s#Waypoint" % (ROOT, n) for n in w.next]}
    if w.bikes_next:
        comp["bikes_next"] = ["%s/Waypoints/%s#Waypoint" % (ROOT, n) for n in w.bikes_next]
    if len(w.next) > 1:
        comp["is_intersection"] = True
    flag = {"normal": "normal_speed_start", "slow": "low_speed_start", "highway": "highway_start"}.get(w.zone)
    if flag:
        comp[flag] = True
    return {"name": w.name, "position": [r(w.pos[0]), 0.0, r(w.pos[1])], "components": [comp]}


def walks():
    """Pavements cut into segments, clear of the junctions: (a, b) pairs."""
    nodes, _ = roads.network(gen_map0.POINTS)
    centres = [n.pos for n in nodes if n.kind == "junction"]
    out = []
    for _, a, b in roads.pavements(gen_map0.POINTS):
        length = dist(a, b)
        d = roads.direction(a, b)
        n = max(1, int(round(length / WALK_LEN)))
        for k in range(n):
            p, q = add(a, d, length * k / n), add(a, d, length * (k + 1) / n)
            if min(min(dist(p, c), dist(q, c)) for c in centres) < WALK_CLEAR:
                continue
            out.append((p, q))
    return out


def build():
    g = Graph()
    wps = g.all_waypoints()
    names = [w.name for w in wps]
    assert len(set(names)) == len(names), "waypoint names repeat"
    known = set(names)
    for w in wps:
        for n in w.next + w.bikes_next:
            assert n in known, n
    car_spawns = [w for lane in g.lanes for w in lane.nodes if w.spawn]
    bike_spawns = [w for lane in g.lanes if lane.road.kind != "ring" for w in lane.nodes if w.spawn]
    path = lambda w: "%s/Waypoints/%s#Waypoint" % (ROOT, w.name)
    walk_objects, walk_refs = [], []
    for k, (a, b) in enumerate(walks()):
        for end, p in (("a", a), ("b", b)):
            name = "Walk%d%s" % (k, end)
            walk_objects.append({"name": name, "position": [r(p[0]), 0.12, r(p[1])]})
            walk_refs.append("%s/Walks/%s" % (ROOT, name))
    templates = (["Traffic/traffic%d" % n for n in list(range(9)) + [12]] + ["Traffic/bike%d" % n for n in range(3)] +
                 ["Traffic/TrafficHuman%d" % n for n in range(6)])
    return {"name": ROOT, "children": [
        {"name": "Waypoints", "children": [waypoint_entry(w) for w in wps]},
        {"name": "Triggers", "children": g.triggers},
        {"name": "Lanes", "children": g.lane_objects},
        {"name": "Walks", "children": walk_objects},
        {"name": "TrafficPool", "tag": "Traffic", "components": [
            {"type": "SpawnPool", "poolName": "Traffic", "prefabs": templates, "preload": 1}]},
        {"name": "AI_Traffic", "components": [{"type": "AI_Traffic", "waypoints": [path(w) for w in car_spawns]}]},
        {"name": "AI_TrafficBike", "components": [
            {"type": "AI_TrafficBikes", "waypoints": [path(w) for w in bike_spawns]}]},
        {"name": "AI_TrafficHumans", "components": [{"type": "AI_TrafficHumans", "waypoints": walk_refs}]},
        regulators.objects(g, gen_map0.POINTS),
    ]}


def outputs():
    files = {"assets/Maps/Map0_traffic.json": build()}
    for path, content in regulators.assets().items():
        files["assets/%s.%s" % (path, "wav" if isinstance(content, bytes) else "json")] = content
    return files


if __name__ == "__main__":
    run(outputs, __doc__)
