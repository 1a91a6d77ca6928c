"""What the first game adds to the gameplay scene (tools/gen_gameplay_scene.py
calls these): the tutorial panels, the HUD's short messages, and the marker
in the world over where the tutorial leads.

Not a generator of its own; `g` is the scene generator's module (its widget
helpers and colours).
"""

TUTORIAL_PANELS = 13
MESSAGE_LINES = 3
MARKER_COLOR = "#ff7a1a"


def tutorial_panels(g):
    """Panels 0 to 12 at the top of the screen, under the mirrors and between
    the button rows: a title, the text of the step (it wraps, and shrinks
    where a language needs more room) and the button that closes it."""
    out = []
    for i in range(TUTORIAL_PANELS):
        title = g.label("Title", "hud_tutorial_title", g.at((0.5, 1), 0, -20, 560, 26), size=18, color=g.ACCENT)
        text = g.label("Text", "hud_tutorial_%d" % i, g.at((0.5, 0.5), 0, 4, 580, 84), size=20)
        text["components"][0]["wrap"] = True
        out.append(g.panel("Panel_Tutorial%d" % i, g.at((0.5, 1), 0, -190, 620, 160), [
            title, text,
            g.button("BtnCloseTutorials", "BtnCloseTutorials", g.at((1, 0), -64, 26, 100, 36), key="hud_ok"),
        ], color=[0.08, 0.1, 0.12, 0.9]))
    return out


def messages(g):
    """The short messages: three lines just above the dashboard, newest at
    the bottom, drawn over the HUD and the pause menu."""
    lines = []
    for i in range(MESSAGE_LINES):
        text = g.label("Text", None, g.stretch(), size=18, text="")
        text["components"][0]["wrap"] = True
        text["components"][0].update({"offsetMin": [12, 2], "offsetMax": [-12, -2]})
        line = g.sprite("Line%d" % i, g.at((0.5, 0), 0, 142 + i * 40, 460, 34), [0.08, 0.1, 0.12, 0.88],
                        children=[text], radius=10)
        line["components"][0].update({"borderWidth": 1.5, "borderColor": [1.0, 0.76, 0.03, 0.9]})
        line["active"] = False
        lines.append(line)
    comp = {"type": "HudMessages", "lines": ["HUD/Messages/Line%d/Text" % i for i in range(MESSAGE_LINES)],
            "sale_summary": "HUD/Panel_JobDone/Message", "wood_summary": "HUD/Panel_JobDone_WoodHays/Message",
            "seconds": 4, "fadeSeconds": 0.6, "savedEvery": 5}
    return {"name": "Messages", "components": [{"type": "UIRoot", "sortingOrder": 15}, comp], "children": lines}


def tutorial_marker():
    """An arrow pointing down, drawn unlit so that it glows at night too."""
    mat = {"shader": "Unlit", "color": MARKER_COLOR}

    def part(name, mesh, pos, scale, rot=None):
        e = {"name": name, "position": pos, "scale": scale,
             "components": [{"type": "MeshRenderer", "mesh": mesh, "material": mat, "castShadows": False,
                             "receiveShadows": False}]}
        if rot:
            e["rotation"] = rot
        return e

    arrow = {"name": "Arrow", "children": [
        part("Head", "cone", [0, 0.9, 0], [2.2, 1.8, 2.2], rot=[180, 0, 0]),
        part("Shaft", "cylinder", [0, 2.8, 0], [0.8, 2.2, 0.8]),
    ]}
    return {"name": "TutorialMarker",
            "components": [{"type": "TutorialMarker", "arrow": "TutorialMarker/Arrow", "height": 6, "bob": 0.6}],
            "children": [arrow]}


def walking_stick(g, name, r, key, knob=False):
    """A walking pad that shows what it does: a ring with arrows at its four
    sides, its word in the middle (Walk, Look) and, on the walking one, a
    knob that follows the finger."""
    ring = {"type": "UISprite", "color": [0.08, 0.1, 0.12, 0.45], "cornerRadius": 100, "borderWidth": 3,
            "borderColor": [1, 1, 1, 0.75], "raycastTarget": True}
    ring.update(r)
    arrows = [g.label("Arrow" + n, None, g.at(anchor, dx, dy, 30, 30), size=26, color=[1, 1, 1, 0.85], text=t)
              for n, anchor, dx, dy, t in (("Up", (0.5, 1), 0, -20, "^"), ("Down", (0.5, 0), 0, 20, "v"),
                                           ("Left", (0, 0.5), 20, 0, "<"), ("Right", (1, 0.5), -20, 0, ">"))]
    kids = arrows + [g.label("Word", key, g.at((0.5, 0.5), 0, 0, 120, 30), size=22, color=g.ACCENT)]
    if knob:
        kids.insert(0, g.sprite("Knob", g.at((0.5, 0.5), 0, 0, 76, 76), [1, 1, 1, 0.35], radius=38))
    return {"name": name, "components": [ring, {"type": "UIButton"}], "children": kids}


def controller_fields():
    return {"tutorial_marker": "TutorialMarker", "camera_drag_area": "HUD/CameraDragArea",
            "joystick_left_knob": "HUD/Panel_Walking_Left/joystick_left/Knob"}
