#!/usr/bin/env python3
"""Writes the shop's vehicle pictures, assets/VehiclesPictures/<name>.png for
every roster name (the 29 of src/session/RosterTable.cpp), and the record of
what each was made from, assets/VehiclesPictures/pictures.json.

A picture is drawn by the game's own renderer: the program furrow_pictures
(tools/pictures/, built with the window build) puts the prefab
"Vehicles/<name>" alone on a plain floor and writes what its camera sees.
Without a display it runs under a virtual one (xvfb-run).

Pixels depend on the graphics driver, so the check never compares them.
Instead the record keeps, for each picture, the hash of the prefab's look
(its objects' places and their MeshRenderer, WheelCollider and VehicleWheel
entries, the materials those name and the wheel models) and the hash of the
PNG written; and the hash of the picture program's source. --check fails,
naming the file, when a roster name has no picture, a picture is not the one
recorded (replaced or damaged), its prefab's look or the picture program has
changed since it was drawn, a picture is left over for a name the roster no
longer has, or the record is not in its committed form. A change to a
vehicle's physics (springs, torques, triggers) leaves its picture current.

Run from the repository root:
    python3 tools/gen_vehicle_pictures.py            # draws the stale pictures
    python3 tools/gen_vehicle_pictures.py --all      # draws every picture
    python3 tools/gen_vehicle_pictures.py --check    # writes nothing
The program is looked for in build/default/tools/pictures/ (--binary PATH to
name another); build it with
    cmake --build --preset default --target furrow_pictures
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import contentgen

ROOT = contentgen.ROOT
FOLDER = "assets/VehiclesPictures"
RECORD = FOLDER + "/pictures.json"
ROSTER_SOURCE = "src/session/RosterTable.cpp"
PROGRAM_SOURCE = "tools/pictures/VehiclePictures.cpp"
DEFAULT_BINARY = "build/default/tools/pictures/furrow_pictures"
# The shop's picture widget (tools/gameplay_pause.py) has this shape.
WIDTH, HEIGHT = 420, 240
LOOK_TYPES = ("MeshRenderer", "WheelCollider", "VehicleWheel")
OBJECT_KEYS = ("name", "position", "rotation", "scale", "layer", "active", "prefab")


def roster_names(root=ROOT):
    """The roster's resource names in id order, read from the game's table."""
    with open(os.path.join(root, ROSTER_SOURCE)) as f:
        text = f.read()
    rows = re.findall(r'\{(\d+), "([A-Za-z0-9_]+)", K::', text)
    ids = [int(i) for i, _ in rows]
    if not rows or ids != list(range(len(rows))):
        raise SystemExit("gen_vehicle_pictures: cannot read the roster table in " + ROSTER_SOURCE)
    return [name for _, name in rows]


def sha(data):
    return hashlib.sha256(data).hexdigest()


def read(root, rel):
    with open(os.path.join(root, rel), "rb") as f:
        return f.read()


def look_of(root, name):
    """The hash of what a prefab's picture shows."""
    doc = json.loads(read(root, "assets/Vehicles/%s.json" % name))
    materials = set()
    wheels = [False]

    def keep(o):
        out = {k: o[k] for k in OBJECT_KEYS if k in o}
        comps = []
        for c in o.get("components", []):
            if c.get("type") not in LOOK_TYPES:
                continue
            comps.append(c)
            if c["type"] == "VehicleWheel":
                wheels[0] = True
            for key in ("material", "materials"):
                v = c.get(key)
                for m in (v if isinstance(v, list) else [v]):
                    if isinstance(m, str):
                        materials.add(m)
        if comps:
            out["components"] = comps
        if o.get("children"):
            out["children"] = [keep(ch) for ch in o["children"]]
        return out

    look = {"tree": keep(doc), "materials": {}, "wheels": {}}
    for m in sorted(materials):
        path = "assets/%s.json" % m
        look["materials"][m] = sha(read(root, path)) if os.path.exists(os.path.join(root, path)) else None
    if wheels[0]:
        wheel_dir = os.path.join(root, "assets/Wheels")
        for f in sorted(os.listdir(wheel_dir)):
            look["wheels"][f] = sha(read(root, "assets/Wheels/" + f))
    return sha(json.dumps(look, sort_keys=True).encode())


def png_size(data):
    """(width, height) of a PNG, or None when it is not one."""
    if len(data) < 24 or data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def record_doc(program, pictures):
    return {"comment": "Written by tools/gen_vehicle_pictures.py: what each vehicle picture was drawn from.",
            "program": program, "size": [WIDTH, HEIGHT], "pictures": pictures}


def load_record(root):
    try:
        return json.loads(read(root, RECORD))
    except (OSError, ValueError):
        return None


def stale(root=ROOT):
    """(names whose picture must be drawn again, files to name as stale)."""
    names = roster_names(root)
    rec = load_record(root)
    program = sha(read(root, PROGRAM_SOURCE))
    files = []
    if rec is None or rec.get("size") != [WIDTH, HEIGHT] or rec.get("program") != program:
        redraw = list(names)
    else:
        redraw = []
        pictures = rec.get("pictures", {})
        for name in names:
            rel = "%s/%s.png" % (FOLDER, name)
            entry = pictures.get(name)
            try:
                data = read(root, rel)
            except OSError:
                data = None
            if (not isinstance(entry, dict) or data is None or sha(data) != entry.get("png")
                    or png_size(data) != (WIDTH, HEIGHT) or entry.get("look") != look_of(root, name)):
                redraw.append(name)
    files += ["%s/%s.png" % (FOLDER, n) for n in redraw]
    folder = os.path.join(root, FOLDER)
    if os.path.isdir(folder):
        for f in sorted(os.listdir(folder)):
            if f.endswith(".png") and f[:-4] not in names:
                files.append("%s/%s" % (FOLDER, f))
    if rec is None or read_or_none(root, RECORD) != contentgen.encode(rec) or set(rec.get("pictures", {})) != set(names):
        files.append(RECORD)
    return redraw, files


def read_or_none(root, rel):
    try:
        return read(root, rel)
    except OSError:
        return None


def draw(root, names, binary):
    """Runs the picture program for these names; their PNGs by name."""
    if not os.path.isfile(binary):
        raise SystemExit("gen_vehicle_pictures: no %s; build it with\n"
                         "    cmake --build --preset default --target furrow_pictures" % binary)
    out = tempfile.mkdtemp(prefix="furrow_pictures_")
    try:
        cmd = [binary, "--out", out, "--size", "%dx%d" % (WIDTH, HEIGHT),
               "--assets", os.path.join(root, "assets")] + names
        if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
            if not shutil.which("xvfb-run"):
                raise SystemExit("gen_vehicle_pictures: no display and no xvfb-run")
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + cmd
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        p = subprocess.run(cmd, capture_output=True, text=True, env=env)
        if p.returncode != 0:
            raise SystemExit("gen_vehicle_pictures: furrow_pictures failed (%d):\n%s%s"
                             % (p.returncode, p.stdout, p.stderr))
        pngs = {}
        for n in names:
            with open(os.path.join(out, n + ".png"), "rb") as f:
                pngs[n] = f.read()
        return pngs
    finally:
        shutil.rmtree(out, ignore_errors=True)


def write(root, redraw, binary):
    names = roster_names(root)
    rec = load_record(root) or {}
    pictures = {n: e for n, e in rec.get("pictures", {}).items() if n in names and n not in redraw}
    files = {}
    if redraw:
        for n, data in draw(root, redraw, binary).items():
            files["%s/%s.png" % (FOLDER, n)] = data
            pictures[n] = {"look": look_of(root, n), "png": sha(data)}
    files[RECORD] = record_doc(sha(read(root, PROGRAM_SOURCE)), {n: pictures[n] for n in names})
    contentgen.write(files, root)
    folder = os.path.join(root, FOLDER)
    for f in os.listdir(folder):
        if f.endswith(".png") and f[:-4] not in names:
            os.remove(os.path.join(folder, f))
    return len(redraw)


def outputs(root=ROOT):
    """Every file this generator writes (as committed)."""
    out = {RECORD: load_record(root)}
    for n in roster_names(root):
        out["%s/%s.png" % (FOLDER, n)] = read_or_none(root, "%s/%s.png" % (FOLDER, n)) or b""
    return out


def main(argv=None, root=ROOT):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 and name the pictures (and the record) that are out of date")
    parser.add_argument("--all", action="store_true", help="draw every picture, not only the stale ones")
    parser.add_argument("--binary", default=os.path.join(root, DEFAULT_BINARY), help="the furrow_pictures program")
    args = parser.parse_args(argv)
    redraw, files = stale(root)
    if args.check:
        for rel in files:
            print("out of date:", rel)
        if files:
            print("(draw them again: python3 tools/gen_vehicle_pictures.py, with furrow_pictures built)",
                  file=sys.stderr)
        return 1 if files else 0
    if args.all:
        redraw = roster_names(root)
    n = write(root, redraw, args.binary)
    print("drew %d picture%s" % (n, "" if n == 1 else "s"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
