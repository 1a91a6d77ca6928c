"""The roads of map 0, described once: tools/gen_map0.py draws them (the
slabs, the turning circles at the ends of the spurs, the junction and corner
pads, the pavements, the minimap) and tools/gen_map0_traffic.py lays the
traffic's road graph, its triggers and the pedestrians' walks on them, so
that the map and the graph can never disagree.

A road is a straight stretch from `a` to `b` (x, z in metres) of `width`
(two lanes, driven on the right). What the traffic makes of it:
- `kind`: "ring" (the ring road: fast stretches between its corners and
  junctions), "main", "village", "spur" (to a service point or yard, a
  turning circle at its end), "exit" (leaves the map: a dead end at the
  edge) or "service" (an entrance the traffic never takes: the fuel
  station, the wood sale, the farm yard, and the spurs whose ends have no
  room to turn).
- `end`: what is at its free end (where no other road meets it): "pad" (a
  turning circle), "edge" (the map's edge) or None.
- `walks`: pavements along the road, as (from, to) fractions of its length;
  both sides get one.
At a junction the road of the highest kind that passes through has the
right of way (ring, then main, village, spur and exit; between equals the
one listed first).

Import it from a generator in tools/:  import map0_roads
"""
import math

HALF = 1000.0          # half the map's edge
ROAD_W = 8.0           # two lanes
RING = 600.0           # half edge of the ring road's square
ROAD_X = -100.0        # the main north-south road, west of the farm yard
VILLAGE = (-300.0, 250.0)  # centre of the village junction
YARD_WEST = -75.0      # the farm yard's west fence, where its road comes in
YARD_GATE_Z = -25.0
EXIT_X = 300.0         # the road out of the map, south of the ring

PAD_R = 10.0           # turning circle at the end of a spur
PAVEMENT_W = 2.5
KIND_RANK = {"ring": 4, "main": 3, "village": 2, "spur": 1, "exit": 1, "service": 0}


class Road:
    def __init__(self, name, a, b, width=ROAD_W, kind="main", end=None, walks=()):
        self.name, self.a, self.b, self.width = name, a, b, width
        self.kind, self.end, self.walks = kind, end, tuple(walks)

    @property
    def traffic(self):
        return self.kind != "service"

    def segment(self):
        """As the map draws it: (name, from, to, width)."""
        return self.name, self.a, self.b, self.width


def roads(points):
    """Every road of map 0 in drawing order. `points` are the service
    points of the fields prefab by name, (x, z)."""
    c = RING
    sell0, sell1 = points["SellPoint"], points["SellPoint2"]
    wood_sell, wood_yard, hay = points["WoodSellPoint"], points["WoodYard"], points["HayYard"]
    fuel, animals = points["FuelPoint"], points["AnimalsPoint"]
    vx, vz = VILLAGE
    ring = [(-c, -c), (c, -c), (c, c), (-c, c)]
    out = [Road("Ring%d" % i, ring[i], ring[(i + 1) % 4], ROAD_W + 2, "ring") for i in range(4)]
    out += [
        # Cross roads through the middle, from ring to ring.
        Road("MainNS", (ROAD_X, -c), (ROAD_X, c)),
        Road("MainEW", (-c, 120.0), (c, 120.0)),
        # Spurs to the service points and yards.
        # The first sell station's office and the animal market's hall stand
        # across their spurs' ends: no room to turn there, so no traffic.
        Road("ToSell0", (ROAD_X, sell0[1]), (sell0[0] - 6, sell0[1]), kind="service"),
        Road("ToSell1", (sell1[0], 120.0), (sell1[0], sell1[1] + 6), kind="spur", end="pad"),
        Road("ToWoodSell", (ROAD_X, wood_sell[1]), (wood_sell[0] + 6, wood_sell[1]), kind="service"),
        Road("ToWoodYard", (-c, wood_yard[1]), (wood_yard[0] - 6, wood_yard[1]), kind="spur", end="pad"),
        Road("ToHayYard", (hay[0], 120.0), (hay[0], hay[1] - 6), kind="spur", end="pad"),
        Road("ToFuel", (ROAD_X, fuel[1]), (fuel[0] - 5, fuel[1]), kind="service"),
        Road("ToAnimals", (animals[0], 120.0), (animals[0], animals[1] - 6), kind="service"),
        Road("ToYard", (ROAD_X, YARD_GATE_Z), (YARD_WEST + 2, YARD_GATE_Z), kind="service"),
        # Village streets around the junction.
        Road("VillageN", (vx, 120.0), (vx, c), kind="village", walks=[(0.06, 0.58)]),
        Road("VillageE", (vx, vz), (vx + 200, vz), kind="village", walks=[(0.05, 0.92)]),
        # Its pavements stop short of the tram's rails at its west end.
        Road("VillageW", (vx - 200, vz), (vx, vz), kind="village", end="pad", walks=[(0.23, 0.95)]),
        # The road out of the map.
        Road("ExitS", (EXIT_X, -c), (EXIT_X, -HALF), kind="exit", end="edge"),
    ]
    return out


# ------------------------------------------------------------------ shapes

def direction(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dz)
    return dx / n, dz / n


def add(p, d, k):
    """The point k along d from p (x, z)."""
    return (p[0] + d[0] * k, p[1] + d[1] * k)


def right_of(d):
    """The direction to the right of d (driving on the right)."""
    return (d[1], -d[0])


def yaw_of(d):
    """The yaw in degrees of a direction on the ground (0 along +z)."""
    return math.degrees(math.atan2(d[0], d[1]))


def pads(points):
    """Turning circles: (name, centre, radius), at the free end of each road
    that ends in one."""
    nodes, _ = network(points)
    return [("Pad_" + n.arms[0].road.name, n.pos, PAD_R) for n in nodes
            if n.kind == "end" and n.arms[0].road.end == "pad"]


def pavements(points):
    """The pavements: (name, from, to) along their middle, both sides of
    every road with walks, just beyond the road's edge, broken where
    another road meets or crosses it (they stop short of its far edge)."""
    nodes, _ = network(points)
    out = []
    for rd in roads(points):
        if not rd.walks:
            continue
        dx, dz = direction(rd.a, rd.b)
        length = math.hypot(rd.b[0] - rd.a[0], rd.b[1] - rd.a[1])
        # Stretches of the road (in metres from a) that other roads leave free.
        gaps = []
        for n in nodes:
            t = _on_segment(n.pos, rd.a, rd.b, tol=0.6)
            if t is not None and n.kind == "junction":
                half = max(a.road.width for a in n.arms if a.road is not rd) / 2 + PAVEMENT_W + 1.5
                gaps.append((t * length - half, t * length + half))
        for k, (t0, t1) in enumerate(rd.walks):
            stretches = [(t0 * length, t1 * length)]
            for g0, g1 in gaps:
                cut = []
                for s0, s1 in stretches:
                    if g1 <= s0 or g0 >= s1:
                        cut.append((s0, s1))
                        continue
                    if g0 - s0 > 5:
                        cut.append((s0, g0))
                    if s1 - g1 > 5:
                        cut.append((g1, s1))
                stretches = cut
            for j, (s0, s1) in enumerate(stretches):
                for side, sgn in (("R", 1), ("L", -1)):
                    off = sgn * (rd.width / 2 + PAVEMENT_W / 2)
                    # Right of the road's direction: (dz, -dx).
                    ox, oz = dz * off, -dx * off
                    a = (rd.a[0] + dx * s0 + ox, rd.a[1] + dz * s0 + oz)
                    b = (rd.a[0] + dx * s1 + ox, rd.a[1] + dz * s1 + oz)
                    out.append(("Pavement_%s%d%s%s" % (rd.name, k, "abcdefgh"[j], side), a, b))
    return out


# ---------------------------------------------------------------- network

JUNCTION_MARGIN = 6.0  # a junction's lanes end this far beyond the widest road's edge
BEND_SETBACK = 14.0    # a corner's lanes end this far before it


class Piece:
    """The part of a road between two nodes of the network."""

    def __init__(self, road, index, a, b):
        self.road, self.index, self.a, self.b = road, index, a, b
        self.node_a = self.node_b = None

    @property
    def name(self):
        return "%s%d" % (self.road.name, self.index)

    def length(self):
        return math.hypot(self.b[0] - self.a[0], self.b[1] - self.a[1])


class Arm:
    """A piece as it leaves a node: `out` is its direction away from the node."""

    def __init__(self, piece, at_a):
        self.piece, self.at_a = piece, at_a
        self.out = direction(piece.a, piece.b) if at_a else direction(piece.b, piece.a)

    @property
    def road(self):
        return self.piece.road


class Node:
    """Where pieces meet: a junction (three arms or more), a bend or
    straight join (two), or an end (one)."""

    def __init__(self, index, pos):
        self.index, self.pos, self.arms = index, pos, []

    @property
    def kind(self):
        n = len(self.arms)
        return "junction" if n >= 3 else "bend" if n == 2 else "end"

    def setback(self):
        """How far from the node the lanes of its arms end."""
        if self.kind == "junction":
            return max(a.road.width for a in self.arms) / 2 + JUNCTION_MARGIN
        if self.kind == "bend":
            return BEND_SETBACK
        return 0.0

    def major(self):
        """The road with the right of way at a junction: of the highest kind
        among those passing through, the one listed first."""
        through = {}
        for arm in self.arms:
            through.setdefault(arm.road.name, []).append(arm)
        best = None
        for arms in through.values():
            if len(arms) < 2:
                continue
            rd = arms[0].road
            if best is None or KIND_RANK[rd.kind] > KIND_RANK[best.kind]:
                best = rd
        return best


def _on_segment(p, a, b, tol=0.01):
    """The fraction along a-b of p when p lies on the segment, else None."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    L2 = dx * dx + dz * dz
    t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / L2
    if t < -1e-9 or t > 1 + 1e-9:
        return None
    qx, qz = a[0] + t * dx, a[1] + t * dz
    return t if math.hypot(p[0] - qx, p[1] - qz) < tol else None


def _crossing(a, b, c, d):
    """Where two segments cross inside both, or None."""
    r = (b[0] - a[0], b[1] - a[1])
    s = (d[0] - c[0], d[1] - c[1])
    den = r[0] * s[1] - r[1] * s[0]
    if abs(den) < 1e-9:
        return None
    t = ((c[0] - a[0]) * s[1] - (c[1] - a[1]) * s[0]) / den
    u = ((c[0] - a[0]) * r[1] - (c[1] - a[1]) * r[0]) / den
    if 0 <= t <= 1 and 0 <= u <= 1:
        return (a[0] + t * r[0], a[1] + t * r[1])
    return None


def network(points):
    """The traffic roads cut where they meet: (nodes, pieces). Nodes are the
    roads' ends and every point where two roads meet or cross."""
    rds = [rd for rd in roads(points) if rd.traffic]
    spots = []

    def spot(p):
        for q in spots:
            if math.hypot(p[0] - q[0], p[1] - q[1]) < 0.5:
                return q
        q = (round(p[0], 3), round(p[1], 3))
        spots.append(q)
        return q

    cuts = {rd.name: set() for rd in rds}
    for rd in rds:
        cuts[rd.name].add(spot(rd.a))
        cuts[rd.name].add(spot(rd.b))
    for i, r1 in enumerate(rds):
        for r2 in rds[i + 1:]:
            for p in (r1.a, r1.b):
                if _on_segment(p, r2.a, r2.b) is not None:
                    cuts[r2.name].add(spot(p))
            for p in (r2.a, r2.b):
                if _on_segment(p, r1.a, r1.b) is not None:
                    cuts[r1.name].add(spot(p))
            x = _crossing(r1.a, r1.b, r2.a, r2.b)
            if x:
                q = spot(x)
                cuts[r1.name].add(q)
                cuts[r2.name].add(q)
    nodes = {q: Node(i, q) for i, q in enumerate(spots)}
    pieces = []
    for rd in rds:
        along = sorted(cuts[rd.name], key=lambda q: _on_segment(q, rd.a, rd.b, tol=0.6))
        for k in range(len(along) - 1):
            pc = Piece(rd, k, along[k], along[k + 1])
            pc.node_a, pc.node_b = nodes[along[k]], nodes[along[k + 1]]
            pc.node_a.arms.append(Arm(pc, True))
            pc.node_b.arms.append(Arm(pc, False))
            pieces.append(pc)
    used = sorted((n for n in nodes.values() if n.arms), key=lambda n: n.index)
    for i, n in enumerate(used):
        n.index = i
    return used, pieces


def junction_pads(points):
    """Discs under junctions and corners that keep turning cars on the
    asphalt: (name, centre, radius)."""
    nodes, _ = network(points)
    out = []
    for n in nodes:
        if n.kind == "junction":
            out.append(("Junction%d" % n.index, n.pos, round(n.setback() * 0.8, 2)))
        elif n.kind == "bend" and abs(n.arms[0].out[0] * n.arms[1].out[0] + n.arms[0].out[1] * n.arms[1].out[1]) < 0.9:
            out.append(("Corner%d" % n.index, n.pos, round(max(a.road.width for a in n.arms) * 0.9, 2)))
    return out
