"""The content generators' --check: it writes nothing, fails naming every
stale file, and a generator built on another's output goes stale with it.

The generators run on a copy of tools/, assets/ and the roster table
(src/session/, which the vehicle pictures follow) in a temporary folder, so
that editing a committed file or a generator never touches the repository.
Run from anywhere:  python3 tests/tools/test_contentgen.py
"""
import contextlib
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tools"))
import contentgen  # noqa: E402

# Every generator with one of the files it writes.
GENERATORS = [
    ("gen_animals.py", "assets/Animals/cow.json"),
    ("gen_frontend_scenes.py", "assets/Scenes/MainMenu.json"),
    ("gen_gameplay_scene.py", "assets/Scenes/Gameplay.json"),
    ("gen_hud_icons.py", "assets/HudIcons/fuel.png"),
    ("gen_implements.py", "assets/Vehicles/plug0.json"),
    ("gen_map0.py", "assets/Scenes/Map0_B.json"),
    ("gen_map0_fields.py", "assets/Maps/Map0_fields.json"),
    ("gen_map0_traffic.py", "assets/Maps/Map0_traffic.json"),
    ("gen_plants.py", "assets/Plante/corn.json"),
    ("gen_traffic_models.py", "assets/Traffic/traffic3.json"),
    ("gen_vehicle_pictures.py", "assets/VehiclesPictures/pictures.json"),
    ("gen_vehicles.py", "assets/Vehicles/Sounds/horn_low.wav"),
]


# What the generators need of the repository (the roster table for the
# vehicle pictures).
COPIED = ("tools", "assets", "src/session")


def copy_repo(root):
    """The repository's tools/, assets/ and roster table, copied under root."""
    for folder in COPIED:
        shutil.copytree(os.path.join(REPO, folder), os.path.join(root, folder),
                        ignore=shutil.ignore_patterns("__pycache__"))


def find(o, name):
    """The first object called `name` in a document's tree."""
    if isinstance(o, dict):
        if o.get("name") == name:
            return o
        o = list(o.values())
    if isinstance(o, list):
        for v in o:
            hit = find(v, name)
            if hit:
                return hit
    return None


class SharedMain(unittest.TestCase):
    """contentgen.main on a small set of outputs in a temporary root."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        self.files = {"a/doc.json": {"name": "Doc", "position": [1.5, 0.0, -2.0], "children": []},
                      "b/c/clip.wav": b"RIFF\x00\x01"}

    def run_main(self, *args):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc = contentgen.main(lambda: self.files, argv=list(args), root=self.root)
        return rc, out.getvalue()

    def read(self, rel):
        with open(os.path.join(self.root, rel), "rb") as f:
            return f.read()

    def test_writes_the_canonical_form_and_then_checks_clean(self):
        self.assertEqual(self.run_main()[0], 0)
        self.assertEqual(self.read("a/doc.json"),
                         b'{\n "name": "Doc",\n "position": [\n  1.5,\n  0.0,\n  -2.0\n ],\n "children": []\n}\n')
        self.assertEqual(self.read("b/c/clip.wav"), b"RIFF\x00\x01")
        self.assertEqual(sorted(os.listdir(os.path.join(self.root, "a"))), ["doc.json"], "no temporary file left")
        self.assertEqual(self.run_main("--check"), (0, ""))

    def test_check_names_each_stale_file_and_rewrites_nothing(self):
        self.run_main()
        cases = [
            ("a/doc.json", b'{"name": "Doc", "position": [1.5, 0.0, -2.0], "children": []}\n'),  # same data, other form
            ("a/doc.json", self.read("a/doc.json").rstrip(b"\n")),  # the final newline lost
            ("b/c/clip.wav", b"RIFF\x00\x02"),
            ("b/c/clip.wav", None),  # missing
        ]
        for rel, committed in cases:
            with self.subTest(rel=rel, committed=committed):
                self.run_main()
                path = os.path.join(self.root, rel)
                if committed is None:
                    os.remove(path)
                else:
                    with open(path, "wb") as f:
                        f.write(committed)
                rc, out = self.run_main("--check")
                self.assertEqual(rc, 1)
                self.assertEqual(out, "out of date: %s\n" % rel)
                if committed is None:
                    self.assertFalse(os.path.exists(path))
                else:
                    self.assertEqual(self.read(rel), committed, "--check leaves the file as it was")

    def test_every_stale_file_is_named(self):
        self.run_main()
        for rel in self.files:
            os.remove(os.path.join(self.root, rel))
        rc, out = self.run_main("--check")
        self.assertEqual(rc, 1)
        self.assertEqual(out.splitlines(), ["out of date: a/doc.json", "out of date: b/c/clip.wav"])

    def test_an_unknown_option_is_refused(self):
        with contextlib.redirect_stderr(io.StringIO()), self.assertRaises(SystemExit) as e:
            self.run_main("--chek")
        self.assertEqual(e.exception.code, 2)
        self.assertFalse(os.path.exists(os.path.join(self.root, "a")), "nothing written")


class Generators(unittest.TestCase):
    """The real generators, on a copy of the repository's tools/ and assets/."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        copy_repo(self.root)

    def gen(self, script, *args):
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        p = subprocess.run([sys.executable, os.path.join("tools", script)] + list(args), cwd=self.root, env=env,
                           capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr

    def path(self, rel):
        return os.path.join(self.root, rel)

    def test_each_generator_names_its_stale_output_and_leaves_it(self):
        for script, rel in GENERATORS:
            with self.subTest(script=script):
                with open(self.path(rel), "ab") as f:
                    f.write(b" ")
                with open(self.path(rel), "rb") as f:
                    edited = f.read()
                rc, out = self.gen(script, "--check")
                self.assertEqual(rc, 1, out)
                self.assertIn("out of date: " + rel, out)
                with open(self.path(rel), "rb") as f:
                    self.assertEqual(f.read(), edited, "--check rewrote " + rel)
                self.assertEqual(self.gen(script)[0], 0)
                self.assertEqual(self.gen(script, "--check"), (0, ""), "after writing, the check is clean")

    def test_the_map_goes_stale_with_the_fields_generator(self):
        # Move a sell point in the fields generator and rebuild nothing: the
        # map's roads lead to the old spot, so its check fails too (it builds
        # the fields from the generator, not from their committed file).
        script = self.path("tools/gen_map0_fields.py")
        with open(script) as f:
            text = f.read()
        old = '("SellPoint", "point_sell", (0.0, 0.0, -220.0)'
        self.assertIn(old, text)
        with open(script, "w") as f:
            f.write(text.replace(old, '("SellPoint", "point_sell", (0.0, 0.0, -240.0)'))
        rc, out = self.gen("gen_map0_fields.py", "--check")
        self.assertEqual((rc, out), (1, "out of date: assets/Maps/Map0_fields.json\n"))
        rc, out = self.gen("gen_map0.py", "--check")
        self.assertEqual(rc, 1)
        self.assertIn("out of date: assets/Maps/Map0.json", out)
        # Rebuilt in either order, both agree with the committed files.
        self.assertEqual(self.gen("gen_map0.py")[0], 0)
        self.assertEqual(self.gen("gen_map0_fields.py")[0], 0)
        self.assertEqual(self.gen("gen_map0.py", "--check"), (0, ""))
        self.assertEqual(self.gen("gen_map0_fields.py", "--check"), (0, ""))
        with open(self.path("assets/Maps/Map0.json")) as f:
            road = find(json.load(f), "ToSell0")
        self.assertEqual(road["position"][2], -240.0, "the spur to the sell point follows it")

    def test_map_and_traffic_graph_share_one_road_description(self):
        # Move the road out of the map in the roads' description: both the
        # map and the traffic graph go stale, and rebuilt, the road and its
        # lanes stand at the new place together.
        module = self.path("tools/map0_roads.py")
        with open(module) as f:
            text = f.read()
        old = "EXIT_X = 300.0"
        self.assertIn(old, text)
        with open(module, "w") as f:
            f.write(text.replace(old, "EXIT_X = 340.0"))
        for script, rel in (("gen_map0.py", "assets/Maps/Map0.json"),
                            ("gen_map0_traffic.py", "assets/Maps/Map0_traffic.json")):
            rc, out = self.gen(script, "--check")
            self.assertEqual(rc, 1, script)
            self.assertIn("out of date: " + rel, out)
            self.assertEqual(self.gen(script)[0], 0)
        with open(self.path("assets/Maps/Map0.json")) as f:
            road = find(json.load(f), "ExitS")
        self.assertEqual(road["position"][0], 340.0)
        with open(self.path("assets/Maps/Map0_traffic.json")) as f:
            graph = json.load(f)
        lane_xs = {w["position"][0] for w in find(graph, "Waypoints")["children"] if w["name"].startswith("ExitS")}
        self.assertEqual(lane_xs, {338.0, 342.0}, "both lanes of the moved road, 2 m either side of its middle")

    def test_every_generator_is_in_this_table(self):
        scripts = sorted(f for f in os.listdir(os.path.join(REPO, "tools")) if f.startswith("gen_") and f.endswith(".py"))
        self.assertEqual(scripts, [s for s, _ in GENERATORS])

    def test_no_two_generators_write_the_same_file(self):
        seen = {}
        for script, _ in GENERATORS:
            code = ("import json, sys; sys.path.insert(0, 'tools'); import %s as g; "
                    "print(json.dumps(sorted(g.outputs())))" % script[:-3])
            p = subprocess.run([sys.executable, "-c", code], cwd=self.root, capture_output=True, text=True,
                               env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
            self.assertEqual(p.returncode, 0, p.stderr)
            files = json.loads(p.stdout)
            self.assertTrue(files, script)
            for rel in files:
                self.assertNotIn(rel, seen, "%s and %s both write %s" % (seen.get(rel), script, rel))
                seen[rel] = script


if __name__ == "__main__":
    unittest.main()
