"""What the first game adds to the gameplay scene (tools/gen_gameplay_scene.py
calls these): the tutorial panels, the HUD's short messages, and the marker
in the world over where the tutorial leads.

Not a generator of its own; `g` is the scene generator's module (its widget
helpers and colours).
"""

TUTORIAL_PANELS = 13
ICONS = "HudIcons/"
DASH_PANEL = [0.05, 0.06, 0.08, 0.9]
DASH_BORDER = [1, 1, 1, 0.55]
DIM = [1, 1, 1, 0.22]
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


def icon(g, name, picture, r, color=(1, 1, 1, 1), active=None):
    e = {"name": name, "components": [dict({"type": "UITexture", "texture": ICONS + picture, "color": list(color)}, **r)]}
    if active is not None:
        e["active"] = active
    return e


def fitted(e):
    """A label that shrinks where a language's word is wider than its place."""
    e["components"][0]["wrap"] = True
    return e


def dashboard(g):
    """The dashboard at the bottom: the speed and the gear on the left, the
    clock and the money in the middle, and on the right the fuel and work
    bars, each with its icon and word, over a row of lamps (indicators,
    headlights, handbrake). An opaque dark panel with a light rim, so that it
    reads over a bright field at noon and a dark one at night."""
    at, label = g.at, g.label
    ic, wd, bar, pc = 38, 80, 158, 226    # columns of the right block: icon, word, bar, percent
    work = {"name": "progress_work", "active": False,
            "components": [{"type": "UIProgressBar", "value": 0, "fillColor": g.GREEN, "cornerRadius": 4,
                            "backgroundColor": [1, 1, 1, 0.18], **at((0.5, 0.5), bar, 4, 100, 14)}],
            "children": [label("val_progress_work", None, at((1, 0.5), 36, 0, 60, 20), size=16, text="0%"),
                         icon(g, "WorkIcon", "work.png", at((0, 0.5), ic - bar + 50, 0, 24, 24), g.GREEN),
                         fitted(label("WorkWord", "hud_bar_work", at((0, 0.5), wd - bar + 50, 0, 60, 20), size=14,
                                      color=[1, 1, 1, 0.85]))]}
    gear_box = g.sprite("GearBox", at((0.5, 0.5), -122, 2, 58, 84), [1, 1, 1, 0.06], radius=10)
    gear_box["components"][0].update({"borderWidth": 1.5, "borderColor": [1, 1, 1, 0.35]})
    gear_box["children"] = [fitted(label("GearWord", "hud_gear_word", at((0.5, 1), 0, -11, 56, 16), size=12,
                                         color=[1, 1, 1, 0.7]))]
    kids = [
        label("val_speed", None, at((0.5, 0.5), -200, 12, 100, 60), size=46, text="0"),
        label("val_speed_metric", None, at((0.5, 0.5), -200, -30, 100, 22), size=15, text="KM/H",
              color=[1, 1, 1, 0.8]),
        gear_box,
        label("gear_forward_sprite", None, at((0.5, 0.5), -122, 8, 40, 30), size=26, color=g.GREEN, text="D"),
        {**label("gear_reverse_sprite", None, at((0.5, 0.5), -122, 8, 40, 30), size=26, color=[1, 0.35, 0.3, 1],
                 text="R"), "active": False},
        label("val_gear_dash", None, at((0.5, 0.5), -122, -22, 50, 26), size=20, text="N"),
        label("val_time", None, at((0.5, 0.5), -38, 26, 110, 30), size=24, text="7:00"),
        {"name": "Money", "components": [{"type": "UIRect", **at((0.5, 0.5), -38, -10, 130, 30)}], "children": [
            label("total_money_label", None, g.stretch(), size=22, color=g.ACCENT, text="")]},
        icon(g, "FuelIcon", "fuel.png", at((0.5, 0.5), ic, 32, 24, 24), [1, 0.42, 0.36, 1]),
        fitted(label("FuelWord", "hud_bar_fuel", at((0.5, 0.5), wd, 32, 60, 20), size=14, color=[1, 1, 1, 0.85])),
        {"name": "progress_fuel", "components": [{"type": "UIProgressBar", "value": 1, "fillColor": [1, 0.42, 0.36, 1],
                                                   "backgroundColor": [1, 1, 1, 0.18], "cornerRadius": 4,
                                                   **at((0.5, 0.5), bar, 32, 100, 14)}]},
        label("val_progress_fuel", None, at((0.5, 0.5), pc, 32, 56, 20), size=16, text="100%"),
        work,
        icon(g, "BlinkLeftIcon", "arrow_left.png", at((0.5, 0.5), ic, -32, 26, 26), DIM),
        icon(g, "headlights_off", "lights_off.png", at((0.5, 0.5), ic + 52, -32, 30, 30), DIM),
        icon(g, "headlights_low", "lights_low.png", at((0.5, 0.5), ic + 52, -32, 30, 30), [0.35, 1, 0.45, 1],
             active=False),
        icon(g, "headlights_high", "lights_high.png", at((0.5, 0.5), ic + 52, -32, 30, 30), [0.4, 0.65, 1, 1],
             active=False),
        icon(g, "HandbrakeIcon", "handbrake.png", at((0.5, 0.5), ic + 104, -32, 30, 30), DIM),
        icon(g, "BlinkRightIcon", "arrow_right.png", at((0.5, 0.5), ic + 156, -32, 26, 26), DIM),
    ]
    p = g.panel("Panel_Dashboard", at((0.5, 0), 0, 66, 520, 122), kids, bottom=True, hidden=False, color=DASH_PANEL)
    p["components"][0].update({"borderWidth": 2, "borderColor": DASH_BORDER})
    return p


def signal_button(g, name, handler, r, picture):
    """An indicator button: its arrow over the word Signal."""
    b = g.button(name, handler, r, color=g.BUTTON)
    b["children"] = [icon(g, "Arrow", picture, g.at((0.5, 1), 0, -17, 24, 24), [0.1, 0.1, 0.1, 1]),
                     g.label("Text", "hud_signal", g.at((0.5, 0), 0, 11, 66, 16), size=13, color=g.DARK)]
    return b


# The buttons that come and go, in the order they take their places, and the
# places (centres from the right panel's top right corner): beside the next
# vehicle button, then the row below.
CONTEXT_BUTTONS = ["work_button", "autodrive_button", "detach_button", "btn_engine", "btn_get_out"]
CONTEXT_SLOTS = [[-160, -100], [-260, -100], [-60, -160], [-160, -160], [-260, -160], [-360, -160]]


def controller_fields():
    d, l, r = "HUD/Panel_Dashboard/", "HUD/Panel_Left/", "HUD/Panel_Right/"
    return {"tutorial_marker": "TutorialMarker", "camera_drag_area": "HUD/CameraDragArea",
            "joystick_left_knob": "HUD/Panel_Walking_Left/joystick_left/Knob",
            "val_gear_dash": d + "val_gear_dash", "work_icon": d + "progress_work/WorkIcon",
            "work_word": d + "progress_work/WorkWord", "icon_work": ICONS + "work.png",
            "icon_tank": ICONS + "tank.png", "icon_load": ICONS + "load.png",
            "blink_left_icon": d + "BlinkLeftIcon", "blink_right_icon": d + "BlinkRightIcon",
            "handbrake_icon": d + "HandbrakeIcon", "engine_text": r + "btn_engine/Text",
            "gear_text": r + "BtnAutoGearSwitch/Text", "work_text": r + "work_button/Text",
            "blink_left_button": l + "BtnBlinkLeft", "blink_right_button": r + "BtnBlinkRight",
            "context_buttons": [r + n for n in CONTEXT_BUTTONS], "context_slots": CONTEXT_SLOTS}


def weather():
    """The weather and the day: a day of 24 minutes, dry spells of two to six
    hours and showers of three quarters of an hour to two in turn (the first
    spell dry), and the roads and pavements of the map looking wet after the
    rain."""
    return {"name": "WeatherController", "components": [
        {"type": "WeatherController", "initialHour": 7, "dayLength": 1440, "weatherType": 4,
         "changes": True, "seed": 4, "drySpell": [2, 6], "rainSpell": [0.75, 2], "turnHours": 0.25,
         "dryingHours": 1.5, "rainType": 2, "dryType": 4},
        {"type": "WetSurfaces", "objects": ["Map0/Roads"], "darken": 0.45}]}


def farm_sounds():
    """The farm's sounds (FarmSounds): the machines at work, grain pouring
    (heard where it pours), a sale, the HUD's taps and the outdoors beds;
    the window build synthesises each by its name."""
    def source(name, clip, loop=True, volume=0.8, spatial=0.0):
        return {"name": name, "components": [{"type": "AudioSource", "clip": "Sounds/" + clip, "loop": loop,
                                              "volume": volume, "spatialBlend": spatial, "playOnAwake": False,
                                              "minDistance": 4, "maxDistance": 120}]}
    kids = [source("sound_plough", "plough_work"), source("sound_seeder", "seeder_work"),
            source("sound_sprayer", "sprayer_work"), source("sound_header", "header_work"),
            source("sound_grain", "grain_flow", spatial=1.0), source("sound_sale", "sale", loop=False, volume=0.9),
            source("sound_tap", "ui_tap", loop=False, volume=0.5), source("sound_day", "outdoor_day", volume=0),
            source("sound_night", "outdoor_night", volume=0), source("sound_rain", "rain", volume=0)]
    fields = {k["name"]: "FarmSounds/" + k["name"] for k in kids}
    return {"name": "FarmSounds", "components": [dict({"type": "FarmSounds", "bed_volume": 0.45,
                                                       "rain_volume": 0.7}, **fields)],
            "children": kids}
