"""The vehicle pictures' check (tools/gen_vehicle_pictures.py --check): it
follows what each picture was drawn from, never its pixels. On a copy of the
repository's tools/, assets/ and roster table, each case changes one thing
and the check names exactly the files that it makes stale (nothing for a
change the pictures do not show).

Run from anywhere:  python3 tests/tools/test_vehicle_pictures.py
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_contentgen import REPO, copy_repo  # noqa: E402

PICS = "assets/VehiclesPictures/"


class Check(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        copy_repo(self.root)

    def path(self, rel):
        return os.path.join(self.root, rel)

    def check(self):
        p = subprocess.run([sys.executable, "tools/gen_vehicle_pictures.py", "--check"], cwd=self.root,
                           capture_output=True, text=True, env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
        return p.returncode, sorted(line[len("out of date: "):] for line in p.stdout.splitlines())

    def edit_prefab(self, name, fn):
        with open(self.path("assets/Vehicles/%s.json" % name)) as f:
            doc = json.load(f)
        fn(doc)
        with open(self.path("assets/Vehicles/%s.json" % name), "w") as f:
            json.dump(doc, f, indent=1)

    def test_the_committed_pictures_are_current(self):
        self.assertEqual(self.check(), (0, []))

    def test_each_change_names_the_files_it_makes_stale(self):
        def recolour(doc):
            model = next(c for c in doc["children"] if c["name"] == "Model")
            model["children"][0]["components"][0]["color"] = "#ff00ff"

        def heavier(doc):
            body = next(c for c in doc["components"] if c["type"] == "Rigidbody")
            body["mass"] = body.get("mass", 1000) * 2

        def swap():
            shutil.copy(self.path(PICS + "tractor2.png"), self.path(PICS + "tractor1.png"))

        def damage():
            with open(self.path(PICS + "plug1.png"), "r+b") as f:
                f.truncate(100)

        def program():
            with open(self.path("tools/pictures/VehiclePictures.cpp"), "a") as f:
                f.write("// another look\n")

        def roster_drops_tractor5():
            p = self.path("src/session/RosterTable.cpp")
            with open(p) as f:
                text = f.read()
            with open(p, "w") as f:
                f.write(text.replace('    {28, "tractor5", K::Tractor, 225000, 0},\n', ""))

        with open(os.path.join(REPO, PICS + "pictures.json")) as f:
            every = sorted(PICS + n + ".png" for n in json.load(f)["pictures"])

        def wheel():
            with open(self.path("assets/Wheels/wheel_1.json"), "a") as f:
                f.write(" ")

        cases = [
            ("a part of tractor1 recoloured", lambda: self.edit_prefab("tractor1", recolour), [PICS + "tractor1.png"]),
            ("tractor1 heavier (not seen)", lambda: self.edit_prefab("tractor1", heavier), []),
            ("tractor1's picture replaced by tractor2's", swap, [PICS + "tractor1.png"]),
            ("plug1's picture cut short", damage, [PICS + "plug1.png"]),
            ("combina0's picture gone", lambda: os.remove(self.path(PICS + "combina0.png")),
             [PICS + "combina0.png"]),
            ("a picture for no roster name", lambda: shutil.copy(self.path(PICS + "plug1.png"),
                                                                 self.path(PICS + "plug9.png")),
             [PICS + "plug9.png"]),
            ("the picture program changed", program, every),
            ("the roster without tractor5", roster_drops_tractor5, [PICS + "pictures.json", PICS + "tractor5.png"]),
            ("the wheel model changed", wheel, None),
        ]
        for what, change, stale in cases:
            with self.subTest(what):
                shutil.rmtree(self.root)
                copy_repo(self.root)
                change()
                rc, files = self.check()
                if stale is None:
                    # Every picture of a machine on wheels, and only those.
                    self.assertEqual(rc, 1)
                    self.assertIn(PICS + "tractor1.png", files)
                    self.assertNotIn(PICS + "corn_small.png", files)
                    continue
                self.assertEqual((rc, files), (1 if stale else 0, sorted(stale)))


if __name__ == "__main__":
    unittest.main()
