#!/usr/bin/env python3
"""Writes assets/Scenes/Gameplay.json: the gameplay controller, the button
handlers, the main camera with its views, the day-night cycle, the camera
tour, the minimap (its camera over the marker plane, the player's arrow, the
route line and the destination), the gameplay sounds, the ground painter, the
whole HUD (driving panels with the minimap and the two mirrors, point and job
panels, walking controls, tutorial panels 0 to 12, the covers) and the pause
menu with its panels and the map. Every on-screen button carries an
InputButton bound to one handler of the InputController. The render textures
it names are in assets/RenderTextures/, the mirror materials in
assets/Materials/.

Run from the repository root:  python3 tools/gen_gameplay_scene.py [--check]
The output is committed; tests/gameplay walks it.
HUD layout is in reference pixels of a 1280 x 720 screen.
"""
import sys

import gameplay_firstgame as firstgame
import gameplay_frontend
import gameplay_pause
import gameplay_save_notice
import scene_services
from contentgen import generated_by, mesh_renderer, run
import gameplay_machines as machines

IC = "InputController"

# Colours of the HUD.
PANEL = [0.08, 0.1, 0.12, 0.72]
BUTTON = [0.95, 0.95, 0.95, 0.9]
ACCENT = [1.0, 0.76, 0.03, 1.0]
GREEN = [0.2, 0.75, 0.3, 1.0]
RED = [0.85, 0.2, 0.2, 1.0]
BLUE = [0.16, 0.42, 0.75, 1.0]
DARK = [0.1, 0.1, 0.1, 1.0]


def rect(anchor, offset_min, offset_max, pivot=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "offsetMin": list(offset_min),
         "offsetMax": list(offset_max)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def at(anchor, x, y, w, h):
    """A w x h rectangle whose centre is (x, y) reference pixels from the anchor."""
    return rect(anchor, (x - w / 2, y - h / 2), (x + w / 2, y + h / 2))


def side(anchor_min, anchor_max, offset_min, offset_max):
    """A column along one side of the screen, as tall as the screen at any
    aspect (the top buttons stay at the top on a 4:3 screen)."""
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "offsetMin": list(offset_min),
            "offsetMax": list(offset_max)}


def stretch():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}


def label(name, key, r, size=22, color=None, text=None, align="MiddleCenter"):
    c = {"type": "UILabel", "fontSize": size, "alignment": align}
    c.update(r)
    if key:
        c["key"] = key
    if text is not None:
        c["text"] = text
    if color:
        c["color"] = color
    return {"name": name, "components": [c]}


def sprite(name, r, color, children=None, radius=8):
    c = {"type": "UISprite", "color": color, "cornerRadius": radius}
    c.update(r)
    e = {"name": name, "components": [c]}
    if children:
        e["children"] = children
    return e


def button(name, handler, r, key=None, color=BUTTON, children=None, text_color=DARK, size=18, handlers=None):
    """A button bound to one handler (or several)."""
    c = {"type": "UISprite", "color": color, "cornerRadius": 10, "raycastTarget": True}
    c.update(r)
    binds = [{"target": IC, "method": h} for h in (handlers or [handler])]
    e = {"name": name, "components": [c, {"type": "UIButton"}, {"type": "InputButton", "onPress": binds}]}
    kids = []
    if key:
        # Names wrap onto a second line (and shrink) where a language needs it.
        text = label("Text", key, stretch(), size=size, color=text_color)
        text["components"][0].update({"wrap": True, "offsetMin": [4, 2], "offsetMax": [-4, -2]})
        kids.append(text)
    if children:
        kids += children
    if kids:
        e["children"] = kids
    return e


def panel(name, r, children, color=PANEL, bottom=False, hidden=True, active=None):
    c = {"type": "UISprite", "color": color, "cornerRadius": 14}
    c.update(r)
    comps = [c, {"type": "UIAnimation"}, {"type": "FlyPanel", "start_hidden": hidden, "bottom_slide": bottom}]
    e = {"name": name, "components": comps, "children": children}
    if active is not None:
        e["active"] = active
    return e


def group(name, r, children, active=None):
    c = {"type": "UIRect"}
    c.update(r)
    e = {"name": name, "components": [c], "children": children}
    if active is not None:
        e["active"] = active
    return e


def popup(name, title_key, buttons, text_key=None, extra=None, w=520, h=300):
    kids = [label("Title", title_key, at((0.5, 1), 0, -36, w - 40, 44), size=28, color=ACCENT)]
    if text_key:
        kids.append(label("Message", text_key, at((0.5, 0.5), 0, 20, w - 60, 120), size=20))
        kids[-1]["components"][0]["wrap"] = True
    if extra:
        kids += extra
    kids += buttons
    return panel(name, at((0.5, 0.5), 0, 0, w, h), kids)


def close_button(handler="BtnClosePanels", x=0):
    return button("BtnClose", handler, at((0.5, 0), x, 40, 180, 54), key="hud_close")


# ------------------------------------------------------------------ HUD

def dashboard():
    return firstgame.dashboard(sys.modules[__name__])


# The minimap sits under the left button rows; the two mirrors at the top,
# either side of the middle of the screen (a 120 px gap at 1280 wide).
MINIMAP_X, MINIMAP_Y, MINIMAP_SIZE = 112, -238, 196
MIRROR_X, MIRROR_Y, MIRROR_W, MIRROR_H = 480, -56, 210, 84
MINIMAP_TEXTURE = "RenderTextures/minimap"
PAUSE_MAP_TEXTURE = "RenderTextures/pausemap"


def minimap_widget():
    """A framed square showing what the minimap camera draws."""
    frame = {"type": "UISprite", "color": [0.08, 0.1, 0.12, 0.85], "cornerRadius": 12, "borderWidth": 2,
             "borderColor": [1, 1, 1, 0.85]}
    frame.update(at((0, 1), MINIMAP_X, MINIMAP_Y, MINIMAP_SIZE, MINIMAP_SIZE))
    picture = {"type": "UITexture", "texture": MINIMAP_TEXTURE, "anchorMin": [0, 0], "anchorMax": [1, 1],
               "offsetMin": [5, 5], "offsetMax": [-5, -5]}
    return {"name": "MinimapFrame", "components": [frame], "children": [
        {"name": "minimap_texture", "components": [picture]}]}


def mirror_widget(name, texture, r):
    """A framed rear-view picture, flipped left to right as a mirror shows it.
    The object is what the mirror modes switch; its child holds the texture."""
    frame = {"type": "UISprite", "color": [0.05, 0.05, 0.05, 0.9], "cornerRadius": 10}
    frame.update(r)
    picture = {"type": "UITexture", "texture": texture, "uvRect": [1, 0, -1, 1], "anchorMin": [0, 0],
               "anchorMax": [1, 1], "offsetMin": [4, 4], "offsetMax": [-4, -4]}
    return {"name": name, "active": False, "components": [frame], "children": [
        {"name": "Picture", "components": [picture]}]}


def left_panel():
    steering = group("Container_SteeringButtons", at((0, 0), 150, 90, 300, 150), [
        button("BtnSteerLeft", "BtnSteerLeft", at((0.5, 0.5), -70, 0, 120, 120), key="hud_left"),
        button("BtnSteerRight", "BtnSteerRight", at((0.5, 0.5), 70, 0, 120, 120), key="hud_right"),
    ], active=False)
    kids = [
        steering,
        firstgame.signal_button(sys.modules[__name__], "BtnBlinkLeft", "BtnBlinkLeft", at((0, 1), 50, -40, 70, 50),
                                "arrow_left.png"),
        button("BtnLightsSwitch", "BtnLightsSwitch", at((0, 1), 130, -40, 70, 50), key="hud_lights"),
        button("BtnHorn", "BtnHorn", at((0, 1), 210, -40, 70, 50), key="hud_horn"),
        button("BtnHandbrake", "BtnHandbrake", at((0, 1), 50, -100, 70, 50), key="hud_handbrake",
               children=[sprite("sprite_handbrake", at((1, 1), -8, -8, 12, 12), [1, 1, 1, 1], radius=6)]),
        button("BtnCamera", "BtnCamera", at((0, 1), 130, -100, 70, 50), key="hud_camera"),
        button("btn_mirrors", "BtnMirrors", at((0, 1), 210, -100, 70, 50), key="hud_mirrors"),
        button("BtnMinimapZoom", "BtnMinimapZoom", at((0, 1), 290, -100, 70, 50), key="hud_zoom"),
        minimap_widget(),
        mirror_widget("ui_mirror_l", "RenderTextures/mirror_l", at((0, 1), MIRROR_X, MIRROR_Y, MIRROR_W, MIRROR_H)),
    ]
    return panel("Panel_Left", side((0, 0), (0, 1), (0, 0), (420, 0)), kids, color=[0, 0, 0, 0], hidden=False)


def right_panel():
    pedals = group("container_normalpedals", at((1, 0), -150, 90, 300, 160), [
        button("PedalBrakePress", "PedalBrakePress", at((0.5, 0.5), -80, 0, 100, 140), key="hud_brake", color=RED),
        button("PedalGasPress", "PedalGasPress", at((0.5, 0.5), 50, 0, 110, 150), key="hud_gas", color=GREEN),
        button("PedalClutchPress", "PedalClutchPress", at((0.5, 0.5), -80, 120, 100, 60), key="hud_clutch"),
    ])
    sliders = group("container_sliderpedals", at((1, 0), -150, 110, 300, 200), [
        {"name": "slider_brake", "components": [{"type": "UISlider", "value": 1, "direction": "BottomToTop",
                                                 "fillColor": RED, **at((0.5, 0.5), -70, 0, 60, 180)},
                                                machines.slider_pedal()]},
        {"name": "slider_gas", "components": [{"type": "UISlider", "value": 1, "direction": "BottomToTop",
                                               "fillColor": GREEN, **at((0.5, 0.5), 60, 0, 60, 180)},
                                              machines.slider_pedal()]},
    ], active=False)
    work = button("work_button", "BtnWork", at((1, 1), -160, -100, 90, 50), key="hud_work", children=[
        sprite("work_button_sprite0", at((0, 1), 10, -10, 14, 14), [1, 1, 1, 1], radius=7),
        sprite("work_button_sprite1", at((0, 1), 10, -10, 14, 14), [1, 1, 1, 1], radius=7),
        sprite("work_button_sprite2", at((0, 1), 10, -10, 14, 14), [1, 1, 1, 1], radius=7),
    ])
    work["active"] = False
    auto = button("autodrive_button", "BtnAutoDrive", at((1, 1), -260, -100, 90, 50), key="hud_autodrive", children=[
        sprite("autodrive_sprite", at((0, 1), 10, -10, 14, 14), [1, 1, 1, 1], radius=7)])
    auto["active"] = False
    detach = button("detach_button", "BtnDetachMachinery", at((1, 1), -60, -160, 90, 50), key="hud_detach")
    detach["active"] = False
    kids = [
        pedals, sliders,
        firstgame.signal_button(sys.modules[__name__], "BtnBlinkRight", "BtnBlinkRight",
                                at((1, 1), -260, -40, 70, 50), "arrow_right.png"),
        button("BtnAutoGearSwitch", "BtnAutoGearSwitch", at((1, 1), -160, -40, 90, 50), key="hud_gear_reverse"),
        button("BtnPause", "BtnPause", at((1, 1), -60, -40, 90, 50), key="hud_pause", color=BLUE,
               text_color=[1, 1, 1, 1]),
        button("BtnSwitchVehicle", "BtnSwitchVehicle", at((1, 1), -60, -100, 90, 50), key="hud_switch"),
        # The buttons that come and go take the first free places (HudIndicators).
        work, auto, detach,
        button("btn_engine", "BtnEngine", at((1, 1), -160, -160, 90, 50), key="hud_engine_stop", color=ACCENT),
        button("btn_get_out", "BtnDriverInOut", at((1, 1), -260, -160, 90, 50), key="hud_get_out"),
        machines.manual_gears(),
        mirror_widget("ui_mirror_r", "RenderTextures/mirror_r", at((1, 1), -MIRROR_X, MIRROR_Y, MIRROR_W, MIRROR_H)),
    ]
    return panel("Panel_Right", side((1, 0), (1, 1), (-420, 0), (0, 0)), kids, color=[0, 0, 0, 0], hidden=False)


def walking_panels():
    g = sys.modules[__name__]
    left = panel("Panel_Walking_Left", rect((0, 0), (0, 0), (400, 400)), [
        firstgame.walking_stick(g, "joystick_left", at((0, 0), 160, 160, 200, 200), "hud_walk", knob=True),
        button("btn_get_out2", "BtnDriverInOut", at((0, 0), 330, 60, 100, 56), key="hud_get_in"),
    ], color=[0, 0, 0, 0])
    right = panel("Panel_Walking_Right", rect((1, 0), (-400, 0), (0, 400)), [
        firstgame.walking_stick(g, "joystick_right", at((1, 0), -160, 160, 200, 200), "hud_look"),
        button("BtnPauseWalking", "BtnPause", at((1, 0), -330, 60, 80, 56), key="hud_pause", color=BLUE,
               text_color=[1, 1, 1, 1]),
    ], color=[0, 0, 0, 0])
    return [left, right]


def point_panels():
    seeds = popup("Panel_SeedType", "hud_seed_title", [
        button("BtnSeedTypeWheat", "BtnSeedTypeWheat", at((0.5, 0.5), -180, 0, 110, 80), key="hud_wheat"),
        button("BtnSeedTypeCorn", "BtnSeedTypeCorn", at((0.5, 0.5), -60, 0, 110, 80), key="hud_corn"),
        button("BtnSeedTypeSunflower", "BtnSeedTypeSunflower", at((0.5, 0.5), 60, 0, 110, 80), key="hud_sunflower"),
        button("BtnSeedTypeOat", "BtnSeedTypeOat", at((0.5, 0.5), 180, 0, 110, 80), key="hud_oat"),
        close_button(),
    ])
    fuel0 = popup("Panel_Fuel_0", "hud_fuel_title", [close_button()], text_key="hud_fuel_stop_engine")
    fuel1 = popup("Panel_Fuel_1", "hud_fuel_title", [
        button("BtnRefill", "BtnRefill", at((0.5, 0), -100, 40, 180, 54), key="hud_refill", color=GREEN),
        close_button(x=100)], text_key="hud_fuel_offer")
    fuel_wait = popup("Panel_Fuel_Wait", "hud_fuel_title", [], text_key="hud_fuel_wait")
    driving = popup("Panel_DrivingMode", "hud_steering_title", [
        button("BtnDrivingMode0", "BtnDrivingMode0", at((0.5, 0.5), -180, -10, 110, 80), key="hud_mode_tilt"),
        button("BtnDrivingMode1", "BtnDrivingMode1", at((0.5, 0.5), -60, -10, 110, 80), key="hud_mode_buttons"),
        button("BtnDrivingMode2", "BtnDrivingMode2", at((0.5, 0.5), 60, -10, 110, 80), key="hud_mode_wheel"),
        button("BtnDrivingMode3", "BtnDrivingMode3", at((0.5, 0.5), 180, -10, 110, 80), key="hud_mode_real"),
    ])
    jobdone = popup("Panel_JobDone", "hud_job_done_title", [close_button()], text_key="hud_job_done")
    jobdone_wh = popup("Panel_JobDone_WoodHays", "hud_job_done_title", [close_button()], text_key="hud_load_sold")
    woodhays = popup("Panel_WoodHays", "hud_wood_title", [close_button()], text_key="hud_wood_loading")
    unlock = popup("Panel_UnlockCurrentFarm", "hud_unlock_title", [
        button("BtnUnlockCurrentFarm", "BtnUnlockCurrentFarm", at((0.5, 0), -100, 40, 180, 54), key="hud_buy",
               color=GREEN),
        close_button(x=100)], text_key="hud_unlock_text",
        extra=[label("val_unlock_farm_price", None, at((0.5, 0.5), 0, -30, 300, 40), size=30, color=ACCENT,
                     text="")])
    animals = gameplay_pause.animals_panel(sys.modules[__name__])
    return [seeds, fuel0, fuel1, fuel_wait, driving, jobdone, jobdone_wh, woodhays, unlock, animals]


def tutorial_panels():
    return firstgame.tutorial_panels(sys.modules[__name__])


def hud():
    drag = {"name": "CameraDragArea", "components": [
        {"type": "UISprite", "color": [0, 0, 0, 0], "raycastTarget": True, **stretch()}, {"type": "UIButton"},
        {"type": "InputButton", "onPress": [{"target": IC, "method": "BtnrRestrictPressedCamera"}]}]}
    kids = [drag, dashboard(), left_panel(), right_panel(), machines.steering_wheel()] + walking_panels() + \
        point_panels() + tutorial_panels()
    kids.append(firstgame.messages(sys.modules[__name__]))
    kids.append({"name": "Covers", "components": [{"type": "UIRoot", "sortingOrder": 20}], "children": [
        {"name": "black_transition", "active": False,
         "components": [{"type": "UISprite", "color": [0, 0, 0, 1], "alpha": 0, **stretch()}]},
        {"name": "load_transition",
         "components": [{"type": "UISprite", "color": [0.05, 0.08, 0.05, 1], "raycastTarget": True, **stretch()}],
         "children": [label("Loading", "hud_loading", at((0.5, 0.5), 0, 0, 400, 60), size=36, color=ACCENT)]},
    ]})
    return {"name": "HUD", "components": [{"type": "UIRoot", "sortingOrder": 0}], "children": kids}


# ------------------------------------------------------------------ pause menu

def pause_menu():
    return gameplay_pause.pause_menu(sys.modules[__name__])


# ------------------------------------------------------------------ world objects

def controller():
    h = "HUD/"
    d = h + "Panel_Dashboard/"
    l = h + "Panel_Left/"
    r = h + "Panel_Right/"
    fields = {
        "type": "MainGameplay",
        "pause_menu": "Pause_Holder",
        "main_camera": "Main Camera",
        "basic_painting": "BasicPainting",
        "cinematic_intro": "CinematicIntro",
        "minimap": "Minimap",
        "weather_controller": "WeatherController",
        "cloud_parent": "Clouds",
        "Panel_Dashboard": h + "Panel_Dashboard", "Panel_Left": h + "Panel_Left", "Panel_Right": h + "Panel_Right",
        "Panel_Walking_Left": h + "Panel_Walking_Left", "Panel_Walking_Right": h + "Panel_Walking_Right",
        "Panel_Animals": h + "Panel_Animals", "Panel_SeedType": h + "Panel_SeedType",
        "Panel_Fuel_0": h + "Panel_Fuel_0", "Panel_Fuel_1": h + "Panel_Fuel_1", "Panel_Fuel_Wait": h + "Panel_Fuel_Wait",
        "Panel_DrivingMode": h + "Panel_DrivingMode", "Panel_JobDone": h + "Panel_JobDone",
        "Panel_JobDone_WoodHays": h + "Panel_JobDone_WoodHays", "Panel_WoodHays": h + "Panel_WoodHays",
        "Panel_UnlockCurrentFarm": h + "Panel_UnlockCurrentFarm",
        "Panels_Tutorial": [h + "Panel_Tutorial%d" % i for i in range(13)],
        "Pause_Holder": "Pause_Holder",
        "Container_SteeringButtons": l + "Container_SteeringButtons",
        "container_normalpedals": r + "container_normalpedals",
        "container_sliderpedals": r + "container_sliderpedals",
        "slider_gas": r + "container_sliderpedals/slider_gas",
        "slider_brake": r + "container_sliderpedals/slider_brake",
        "joystick_left": h + "Panel_Walking_Left/joystick_left",
        "joystick_right": h + "Panel_Walking_Right/joystick_right",
        "ui_mirror_left": l + "ui_mirror_l/Picture", "ui_mirror_right": r + "ui_mirror_r/Picture",
        "ui_mirror_l": l + "ui_mirror_l", "ui_mirror_r": r + "ui_mirror_r",
        "btn_mirrors": l + "btn_mirrors",
        "val_speed": d + "val_speed", "val_speed_metric": d + "val_speed_metric", "val_time": d + "val_time",
        "val_progress_fuel": d + "val_progress_fuel",
        "val_progress_work": d + "progress_work/val_progress_work",
        "total_money_label": d + "Money/total_money_label",
        "val_unlock_farm_price": h + "Panel_UnlockCurrentFarm/val_unlock_farm_price",
        "progress_fuel": d + "progress_fuel", "progress_work": d + "progress_work",
        "btn_engine": r + "btn_engine", "btn_get_out": r + "btn_get_out",
        "btn_get_out2": h + "Panel_Walking_Left/btn_get_out2",
        "work_button": r + "work_button", "autodrive_button": r + "autodrive_button",
        "detach_button": r + "detach_button",
        "headlights_off": d + "headlights_off", "headlights_low": d + "headlights_low",
        "headlights_high": d + "headlights_high",
        "gear_forward_sprite": d + "gear_forward_sprite", "gear_reverse_sprite": d + "gear_reverse_sprite",
        "work_button_sprite": r + "work_button/work_button_sprite0",
        "work_button_sprite0": r + "work_button/work_button_sprite0",
        "work_button_sprite1": r + "work_button/work_button_sprite1",
        "work_button_sprite2": r + "work_button/work_button_sprite2",
        "sprite_handbrake": l + "BtnHandbrake/sprite_handbrake",
        "autodrive_sprite": r + "autodrive_button/autodrive_sprite",
        "load_transition": h + "Covers/load_transition",
        "black_transition": h + "Covers/black_transition",
        "mirror_l": "RenderTextures/mirror_l", "mirror_r": "RenderTextures/mirror_r",
        "mirror_l_hd": "RenderTextures/mirror_l_hd", "mirror_r_hd": "RenderTextures/mirror_r_hd",
        "mat_mirror_l": "Materials/MirrorL", "mat_mirror_r": "Materials/MirrorR",
        "fuel_refill_audio": "GameplaySounds/fuel_refill_audio",
        "sound_watersplash": "GameplaySounds/sound_watersplash",
        "sound_engine_start_fail": "GameplaySounds/sound_engine_start_fail",
    }
    fields.update(machines.controller_fields(h, r))
    fields.update(firstgame.controller_fields())
    return {"name": "MainGameplay", "components": [fields]}


# Layers the cameras care about.
LAYER_MARKERS = 12   # the minimap's marker plane
LAYER_CAB_BODY = 23  # the driven vehicle's body while the cab view is on

# Minimap: the camera looks straight down from a mount point above the
# player's marker (at 1005). Zoom 0 shows about 230 m across (the yard and
# the first two fields), zoom 1 about 580 m.
MINIMAP_FOV = 60
MINIMAP_ZOOM_HEIGHTS = (200, 500)
MINIMAP_BACKGROUND = "#35592b"
MARKER_CAMERA_FAR = 1000
ROUTE_COLOR = "#ff7a1a"
PLAYER_COLOR = "#ffffff"
DESTINATION_COLOR = "#e53935"


def camera():
    # The orbit turns by degrees per pixel of drag: a drag across a 1280 px
    # screen is about one turn, a drag down it about the whole pitch range.
    orbit = {"type": "CamTouchExt", "xSpeed": 0.3, "ySpeed": 0.14}
    view = {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.5, "farClipPlane": 4000,
            "cullingLayers": [l for l in range(32) if l != LAYER_CAB_BODY]}
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 12, -20], "rotation": [20, 0, 0],
            "components": [view,
                           {"type": "CameraController", "main": "MainGameplay",
                            "cam_exterior": "Main Camera", "cam_interior": "Main Camera",
                            "cam_fixed": "Main Camera"},
                           orbit, {"type": "CamTouchInt"}, {"type": "CamFixed"}, machines.shower_effect(),
                           {"type": "AudioListener"}]}


def minimap():
    def marker(mesh, color):
        return mesh_renderer(mesh, color, "Materials/Minimap", shadows=False, receive=False)

    def shape(name, mesh, color, pos, scale):
        return {"name": name, "layer": LAYER_MARKERS, "position": pos, "scale": scale,
                "components": [marker(mesh, color)]}

    # The minimap camera draws only the marker plane: the far plane reaches
    # the corners of the view but stops short of the ground, 1000 m below the
    # plane (the wheels down there share the layer).
    cam = {"type": "Camera", "fieldOfView": MINIMAP_FOV, "nearClipPlane": 1, "farClipPlane": MARKER_CAMERA_FAR,
           "clearFlags": "color", "backgroundColor": MINIMAP_BACKGROUND, "cullingLayers": [LAYER_MARKERS],
           "targetTexture": MINIMAP_TEXTURE, "depth": -1}
    h0, h1 = MINIMAP_ZOOM_HEIGHTS
    return {"name": "Minimap", "components": [{"type": "Minimap", "main": "MainGameplay",
                                                 "line_renderer": "Minimap/RouteLine",
                                                 "destination_point": "Minimap/Destination",
                                                 "gps_truck": "Minimap/gps_truck",
                                                 "minimap_camera": "Minimap/MinimapCamera",
                                                 "cam_zoom_point_0": "Minimap/gps_truck/Zoom0",
                                                 "cam_zoom_point_1": "Minimap/gps_truck/Zoom1"}],
            "children": [
                {"name": "Destination", "layer": LAYER_MARKERS, "position": [0, 1010, 0], "children": [
                    shape("Ring", "cylinder", "#ffffff", [0, 0, 0], [14, 0.2, 14]),
                    shape("Dot", "cylinder", DESTINATION_COLOR, [0, 0.3, 0], [10, 0.2, 10])]},
                {"name": "RouteLine", "layer": LAYER_MARKERS,
                 "components": [marker("cube", ROUTE_COLOR),
                                {"type": "RouteLine", "width": 4, "thickness": 0.2}]},
                # The player's marker turns with the vehicle: the minimap is
                # heading-up and the arrow (a pyramid lying on its side, tip
                # forward) sits just above the machines' icons.
                {"name": "gps_truck", "position": [0, 1005, 0],
                 "children": [dict(shape("PlayerArrowEdge", "pyramid", "#111111", [0, 0.6, -0.6], [15, 18, 0.3]),
                                   rotation=[90, 0, 0]),
                              dict(shape("PlayerArrow", "pyramid", PLAYER_COLOR, [0, 1, 0], [11, 14, 0.3]),
                                   rotation=[90, 0, 0]),
                              {"name": "Zoom0", "position": [0, h0, 0], "rotation": [90, 0, 0]},
                              {"name": "Zoom1", "position": [0, h1, 0], "rotation": [90, 0, 0]}]},
                {"name": "MinimapCamera", "position": [0, 1005 + h0, 0], "rotation": [90, 0, 0],
                 "components": [cam, {"type": "CamFixed", "target": "Minimap/gps_truck/Zoom0"}]}]}


def sounds():
    """The gameplay controller's own sounds, heard the same wherever the camera is."""
    def source(name, clip, loop=False, volume=1.0, pitch=1.0):
        return {"name": name, "components": [{"type": "AudioSource", "clip": clip, "loop": loop, "volume": volume,
                                              "pitch": pitch, "spatialBlend": 0, "playOnAwake": False}]}
    return {"name": "GameplaySounds", "children": [
        source("fuel_refill_audio", "Sounds/refuel", loop=True, volume=0.8),
        source("sound_watersplash", "Sounds/splash", volume=0.9),
        source("sound_engine_start_fail", "Vehicles/Sounds/start_engine", volume=0.8, pitch=0.7)]}


def world():
    return [
        firstgame.weather(),
        {"name": "Clouds", "position": [0, 160, 0]},
        gameplay_pause.tour(),
        minimap(),
        sounds(),
        {"name": "BasicPainting", "components": [{"type": "BasicPainting", "main": "MainGameplay"}]},
        {"name": IC, "components": [{"type": "InputController", "main": "MainGameplay",
                                     "pause_menu": "Pause_Holder"}]},
        machines.physic_materials(),
        firstgame.tutorial_marker(),
        firstgame.farm_sounds(),
    ] + gameplay_pause.livestock()


def build():
    return scene_services.add_gameplay(gameplay_frontend.add({"comment": generated_by(__file__),
                                  "objects": [controller(), camera()] + world() + [hud(), pause_menu(), gameplay_save_notice.notice()]}))


def outputs():
    return {"assets/Scenes/Gameplay.json": build()}


if __name__ == "__main__":
    run(outputs, __doc__)
