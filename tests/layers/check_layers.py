#!/usr/bin/env python3
"""Checks every #include of src/ against the layers of the game code.

A folder includes only folders of its own layer or below; the engine layer
(platform/) includes no game folder; no two game folders include each other,
directly or round about; every quoted include names a header that exists; no
feature is switched by whether a header exists (__has_include). Each fault is
printed as FILE:LINE: the rule broken, and the exit status is 1.

    check_layers.py SRC_DIR        check a source tree
    check_layers.py --self-test    check that each rule catches its fault
"""
import os
import re
import sys
import tempfile

# Layer of each top folder of src/ (platform/* is one layer).
LAYERS = {
    "app": 6,
    "gameplay": 5,
    "menus": 4,
    "cameras": 3,
    "vehicles": 2, "fieldwork": 2, "traffic": 2, "livestock": 2,
    "save": 1, "services": 1, "session": 1,
    "platform": 0,
}
GAME = {f for f in LAYERS if f not in ("platform", "app")}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
HAS_INCLUDE = re.compile(r'__has_include')


def sources(src):
    for root, _, files in os.walk(src):
        for f in sorted(files):
            if f.endswith((".h", ".cpp", ".hpp", ".inl")):
                yield os.path.join(root, f)


def folder_of(src, path):
    return os.path.relpath(path, src).split(os.sep)[0]


def check(src):
    faults = []
    edges = {}  # folder -> {included folder: first "file:line"}
    for path in sources(src):
        rel = os.path.relpath(path, os.path.dirname(os.path.abspath(src)))
        me = folder_of(src, path)
        if me not in LAYERS:
            faults.append(f"{rel}:1: folder '{me}' is not in the layer table")
            continue
        with open(path, encoding="utf-8", errors="replace") as fh:
            for n, line in enumerate(fh, 1):
                if HAS_INCLUDE.search(line) and not line.lstrip().startswith("//"):
                    faults.append(f"{rel}:{n}: a feature switched by whether a header exists (__has_include)")
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                first = target.split("/")[0]
                if "/" not in target:
                    continue
                here = f"{rel}:{n}"
                if not os.path.isfile(os.path.join(src, target)) and \
                        not os.path.isfile(os.path.join(os.path.dirname(path), target)):
                    if first in LAYERS:
                        faults.append(f"{here}: includes \"{target}\", a header that does not exist")
                    continue
                if first not in LAYERS or first == me:
                    continue
                if me == "platform":
                    faults.append(f"{here}: platform/ includes the game folder {first}/ "
                                  f"(the engine layer never includes game code)")
                elif LAYERS[first] > LAYERS[me]:
                    faults.append(f"{here}: {me}/ (layer {LAYERS[me]}) includes {first}/ (layer {LAYERS[first]}): "
                                  f"a folder includes only its own layer or below")
                # A cycle through folders of different layers has an upward
                # include, reported above; the folders of one layer must not
                # go round either.
                if me in GAME and first in GAME and LAYERS[first] == LAYERS[me]:
                    edges.setdefault(me, {}).setdefault(first, here)
    faults += cycles(edges)
    return faults


def cycles(edges):
    """One fault per cycle between game folders of one layer, naming the
    include that closes it."""
    faults, seen = [], set()
    for start in sorted(edges):
        stack = [(start, [start])]
        while stack:
            node, path = stack.pop()
            for nxt in sorted(edges.get(node, {})):
                if nxt == start:
                    ring = path + [start]
                    key = frozenset(ring)
                    if key not in seen:
                        seen.add(key)
                        where = edges[path[-1]][start]
                        faults.append(f"{where}: the game folders {' -> '.join(ring)} include each other "
                                      f"(no cycle between folders)")
                elif nxt not in path:
                    stack.append((nxt, path + [nxt]))
    return faults


def self_test():
    """Each rule, broken once in a small tree, is reported with file and line."""
    cases = {
        "upward": ({"vehicles/Vehicle.cpp": '#include "gameplay/MainGameplay.h"\n',
                    "gameplay/MainGameplay.h": ""},
                   "vehicles/Vehicle.cpp:1: vehicles/ (layer 2) includes gameplay/ (layer 5)"),
        "platform": ({"platform/core/Engine.cpp": '\n#include "save/Level.h"\n', "save/Level.h": ""},
                     "platform/core/Engine.cpp:2: platform/ includes the game folder save/"),
        "missing": ({"gameplay/A.cpp": '#include "services/Nothing.h"\n'},
                    "gameplay/A.cpp:1: includes \"services/Nothing.h\", a header that does not exist"),
        "has_include": ({"vehicles/V.cpp": '#if __has_include("traffic/X.h")\n#endif\n'},
                        "vehicles/V.cpp:1: a feature switched by whether a header exists"),
        "cycle": ({"vehicles/V.cpp": '#include "fieldwork/F.h"\n', "fieldwork/F.h": "",
                   "fieldwork/F.cpp": '#include "vehicles/V.h"\n', "vehicles/V.h": ""},
                  "the game folders fieldwork -> vehicles -> fieldwork include each other"),
        "unknown folder": ({"shop/Shop.cpp": ""}, "shop/Shop.cpp:1: folder 'shop' is not in the layer table"),
    }
    ok = True
    for name, (files, expected) in cases.items():
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src")
            for rel, text in files.items():
                p = os.path.join(src, rel)
                os.makedirs(os.path.dirname(p), exist_ok=True)
                with open(p, "w") as fh:
                    fh.write(text)
            faults = check(src)
            if not any(expected in f for f in faults):
                print(f"self-test '{name}': expected a fault containing\n  {expected}\ngot\n  " + "\n  ".join(faults))
                ok = False
    with tempfile.TemporaryDirectory() as tmp:  # a clean tree passes
        src = os.path.join(tmp, "src")
        for rel, text in {"gameplay/G.cpp": '#include "vehicles/V.h"\n#include "session/S.h"\n',
                          "vehicles/V.h": '#include "session/S.h"\n#include <vector>\n',
                          "session/S.h": '#include "platform/core/Ref.h"\n',
                          "platform/core/Ref.h": ""}.items():
            p = os.path.join(src, rel)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "w") as fh:
                fh.write(text)
        if check(src):
            print("self-test 'clean tree': unexpected faults\n  " + "\n  ".join(check(src)))
            ok = False
    return 0 if ok else 1


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    faults = check(argv[1])
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) break the layers of the game code")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
