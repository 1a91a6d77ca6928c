"""Map 0's road graph as tools/gen_map0_traffic.py lays it: a graph the
drivers can drive (no junction right after a junction, every way on a lane of
the right road, dead ends only at the map's edge), every node on asphalt, a
zone on every lane node, and spawn lists without junction nodes.

Run from anywhere:  python3 tests/tools/test_map0_traffic.py
"""
import math
import os
import sys
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tools"))
import gen_map0  # noqa: E402
import gen_map0_traffic  # noqa: E402
import map0_roads  # noqa: E402


def child(doc, name):
    return next(c for c in doc["children"] if c["name"] == name)


class Graph(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.doc = gen_map0_traffic.build()
        cls.nodes = {}
        for w in child(cls.doc, "Waypoints")["children"]:
            comp = w["components"][0]
            nxt = [p.split("/")[-1].split("#")[0] for p in comp["waypoints_next"]]
            cls.nodes[w["name"]] = (w["position"], nxt, comp)
        cls.roads = [rd for rd in map0_roads.roads(gen_map0.POINTS)]
        cls.discs = map0_roads.pads(gen_map0.POINTS) + map0_roads.junction_pads(gen_map0.POINTS)

    def test_successors_exist_and_junctions_are_flagged(self):
        for name, (_, nxt, comp) in self.nodes.items():
            for n in nxt:
                self.assertIn(n, self.nodes, name)
            self.assertEqual(comp.get("is_intersection", False), len(nxt) > 1, name)
            self.assertEqual(len(set(nxt)), len(nxt), "%s lists a successor twice" % name)

    def test_no_junction_next_to_a_junction(self):
        # A driver draws the branch of the junction one node ahead and takes
        # it at the junction node: two junctions in a row would mix the draws.
        preds = {n: [] for n in self.nodes}
        for name, (_, nxt, _) in self.nodes.items():
            for n in nxt:
                preds[n].append(name)
        for name, (_, nxt, _) in self.nodes.items():
            if len(nxt) < 2:
                continue
            for n in nxt:
                self.assertEqual(len(self.nodes[n][1]), 1, "%s follows the junction %s" % (n, name))
            for p in preds[name]:
                self.assertEqual(len(self.nodes[p][1]), 1, "%s leads to the junction %s" % (p, name))

    def test_dead_ends_only_at_the_map_edge(self):
        ends = [name for name, (_, nxt, _) in self.nodes.items() if not nxt]
        self.assertTrue(ends, "the road out of the map ends in one")
        for name in ends:
            x, _, z = self.nodes[name][0]
            self.assertGreater(max(abs(x), abs(z)), map0_roads.HALF - 10, name)

    def bikes_only(self):
        """The nodes of the bikes' own ways into the yards (through the gates):
        reached only through a node's bikes_next."""
        starts = [p.split("/")[-1].split("#")[0] for _, (_, _, comp) in self.nodes.items()
                  for p in comp.get("bikes_next", [])]
        seen, todo = set(), list(starts)
        while todo:
            n = todo.pop()
            if n in seen or not n.startswith("Gate"):
                continue
            seen.add(n)
            todo += self.nodes[n][1]
        return seen

    def test_the_bikes_ways_go_through_the_gates_and_back(self):
        # Each yard's way leaves its turning circle, passes its gate's
        # trigger twice (in and out) and comes back to the circle.
        import map0_regulators
        own = self.bikes_only()
        gates = {c["name"]: c for c in child(child(self.doc, "Regulators"), "YardGates")["children"]}
        self.assertEqual(set(gates), {g[0] for g in map0_regulators.YARD_GATES.values()})
        for gate, e in gates.items():
            names = sorted(n for n in own if n.startswith(gate + "_"))
            self.assertGreater(len(names), 5, gate)
            gx, _, gz = e["position"]
            size = e["components"][0]["size"]
            inside = [n for n in names if math.hypot(self.nodes[n][0][0] - gx, self.nodes[n][0][2] - gz) <
                      max(size[0], size[2]) / 2]
            self.assertTrue(any("_in" in n for n in inside) and any("_out" in n for n in inside), gate)
            back = [nx for n in names for nx in self.nodes[n][1] if nx not in own]
            self.assertEqual(len(back), 1, "%s: one way back onto the road" % gate)
            self.assertTrue(back[0].startswith("Pad"), back)
            self.assertEqual(e["tag"], "barrier")

    def test_every_node_stands_on_asphalt(self):
        own = self.bikes_only()
        def on_road(x, z):
            for rd in self.roads:
                if not rd.traffic:
                    continue
                (ax, az), (bx, bz) = rd.a, rd.b
                dx, dz = bx - ax, bz - az
                t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
                if math.hypot(x - ax - t * dx, z - az - t * dz) <= rd.width / 2 - 0.5:
                    return True
            return any(math.hypot(x - c[0], z - c[1]) <= r - 0.5 for _, c, r in self.discs)
        for name, (pos, _, _) in self.nodes.items():
            if name in own:
                continue  # in the yards, on their gravel
            self.assertTrue(on_road(pos[0], pos[2]), "%s at %s is off the road" % (name, pos))

    def test_lanes_keep_right_and_carry_their_zone(self):
        g = gen_map0_traffic.Graph()
        for lane in g.lanes:
            rd = lane.road
            rx, rz = gen_map0_traffic.right_of(lane.dir)
            for w in lane.nodes:
                # The road's middle on the left: the node lies to the right of it.
                (ax, az), (bx, bz) = rd.a, rd.b
                dx, dz = bx - ax, bz - az
                t = ((w.pos[0] - ax) * dx + (w.pos[1] - az) * dz) / (dx * dx + dz * dz)
                ox, oz = w.pos[0] - (ax + t * dx), w.pos[1] - (az + t * dz)
                self.assertAlmostEqual(ox * rx + oz * rz, rd.width / 4, places=2, msg=w.name)
                flags = [k for k in ("normal_speed_start", "low_speed_start", "highway_start")
                         if self.nodes[w.name][2].get(k)]
                self.assertEqual(len(flags), 1, w.name)
        ring = [n for n in self.nodes if n.startswith("Ring")]
        self.assertTrue(any(self.nodes[n][2].get("highway_start") for n in ring), "the ring's fast stretches")
        self.assertTrue(all(not self.nodes[n][2].get("highway_start") for n in self.nodes if n.startswith("Village")))

    def test_right_of_way_goes_straight_or_right(self):
        # At a junction the lanes of the road with the right of way never turn
        # left and wait for nobody; every other lane has a lane check at its
        # junction node and may go every way but back. Under traffic lights
        # every lane goes every way but back and none has a lane check; at
        # the give-way junction the lane that gives way has its approach
        # trigger instead.
        import map0_regulators
        g = gen_map0_traffic.Graph()
        checks = {t["name"][len("Check_"):] for t in child(self.doc, "Triggers")["children"]
                  if t.get("tag") == "start_lane_check"}
        junctions = [n for n in g.nodes if n.kind == "junction"]
        self.assertGreater(len(junctions), 10)
        self.assertEqual(sum(map0_regulators.signalled(n) for n in junctions), 1)
        self.assertEqual(sum(map0_regulators.give_way(n) for n in junctions), 1)
        for n in junctions:
            major = n.major()
            self.assertIsNotNone(major)
            for arm, arriving, _ in gen_map0_traffic.arm_lanes(n, g.lanes):
                kinds = [k for k, _ in g.moves[arriving.name]]
                if map0_regulators.signalled(n):
                    self.assertNotIn(arriving.name, checks, arriving.name)
                    self.assertEqual(len(kinds), len(n.arms) - 1, arriving.name)
                elif arm.road is major:
                    self.assertNotIn("left", kinds, arriving.name)
                    self.assertNotIn(arriving.name, checks, arriving.name)
                elif map0_regulators.give_way(n):
                    self.assertNotIn(arriving.name, checks, arriving.name)
                    self.assertEqual(len(kinds), len(n.arms) - 1, arriving.name)
                else:
                    self.assertIn(arriving.name, checks, arriving.name)
                    self.assertEqual(len(kinds), len(n.arms) - 1, arriving.name)

    def test_spawn_lists(self):
        cars = child(self.doc, "AI_Traffic")["components"][0]["waypoints"]
        bikes = child(self.doc, "AI_TrafficBike")["components"][0]["waypoints"]
        self.assertGreater(len(cars), 500)
        self.assertTrue(set(bikes) <= set(cars))
        for p in cars:
            name = p.split("/")[-1].split("#")[0]
            self.assertEqual(len(self.nodes[name][1]), 1, "%s: spawns only where the way on is one" % name)
        for p in bikes:
            self.assertFalse(p.split("/")[-1].startswith("Ring"), "bikes start off the ring")
        walks = child(self.doc, "AI_TrafficHumans")["components"][0]["waypoints"]
        self.assertGreater(len(walks), 10)
        self.assertEqual(len(walks) % 2, 0, "walks come in pairs of ends")

    def test_the_pool_holds_every_template(self):
        pool = child(self.doc, "TrafficPool")["components"][0]
        self.assertEqual(pool["poolName"], "Traffic")
        names = sorted(p.split("/")[-1] for p in pool["prefabs"])
        want = sorted(["traffic%d" % n for n in list(range(9)) + [12]] + ["bike%d" % n for n in range(3)] +
                      ["TrafficHuman%d" % n for n in range(6)])
        self.assertEqual(names, want)
        for p in pool["prefabs"]:
            self.assertTrue(os.path.exists(os.path.join(REPO, "assets", p + ".json")), p)


if __name__ == "__main__":
    unittest.main()
