#!/usr/bin/env python3
"""Writes the front end's scenes and what they load:

  assets/Scenes/Intro.json         the first scene: the intro's controller, the
                                   logo's presentation and a slow travelling
                                   shot over a field behind it
  assets/Scenes/MainMenu.json      the main menu: its controller, button
                                   handlers, settings panel logic, promotion,
                                   music, the circling camera over a small farm
                                   (beacon, hanging sign, smoke, dust, light
                                   specks, crops, the next-gen lamp) and every
                                   panel the menu switches to
  assets/Scenes/LoadGameplay.json  the loading scene between menu and game
  assets/Sounds/menu_theme.wav     the menu's music: a short plucked tune
  assets/PrefabsLevels/, Prefabs/, Vegetation/ and their name lists
  (prefabs_levels.txt, MapsTXT/map.txt, forest.txt): the pieces the
                                   gameplay scene's loader keeps loaded

Run from the repository root:  python3 tools/gen_frontend_scenes.py [--check]
The output is committed; a test runs --check. Layout is in reference pixels
of a 1280 x 720 screen; every button carries a UIClickBinding that calls
one handler of MainMenu_Buttons (or a scene action of Options) and a
UIKeyNavigation, so that keys and a game controller reach it.
"""
import math
import struct

from contentgen import generated_by, mesh_renderer, run, shape
from gen_gameplay_scene import at, label, rect, sprite, stretch
import gameplay_save_notice
import scene_services

# Colours of the menu.
PANEL = [0.07, 0.09, 0.11, 0.86]
BUTTON = [0.96, 0.96, 0.94, 0.95]
ACCENT = [1.0, 0.76, 0.03, 1.0]
GREEN = [0.22, 0.7, 0.3, 1.0]
RED = [0.82, 0.22, 0.2, 1.0]
GREY = [0.55, 0.57, 0.6, 1.0]
DARK = [0.1, 0.1, 0.1, 1.0]
WHITE = [1, 1, 1, 1]

MENU = "MainMenu"  # the controller's object: MainMenu, MainMenu_Buttons
SETTINGS = "UI/Panel_Settings"  # the settings panel: Options


# ------------------------------------------------------------------ widgets

def button(name, handler, r, key=None, text=None, color=BUTTON, text_color=DARK, size=22, active=True,
           component="MainMenu_Buttons", target=MENU):
    """A menu button calling one handler of the menu's buttons (or a scene
    action of another component on `target`) when it is released, reachable
    by keys and pad."""
    c = {"type": "UISprite", "color": color, "cornerRadius": 12, "raycastTarget": True}
    c.update(r)
    bind = {"target": target, "component": component, "method": handler}
    e = {"name": name, "components": [c, {"type": "UIButton"}, {"type": "UIClickBinding", "onClick": [bind]},
                                      {"type": "UIKeyNavigation"}]}
    if key or text is not None:
        e["children"] = [label(name + "_Text", key, stretch(), size=size, color=text_color, text=text)]
    if not active:
        e["active"] = False
    return e


def custom_panel(name, r, children, start_active=False, on_show=None, color=PANEL, extra=None):
    """A sliding panel of the menu, known by its PanelName (its object's name)."""
    c = {"type": "UISprite", "color": color, "cornerRadius": 18}
    c.update(r)
    panel = {"type": "CustomPanel", "panel_name": name, "start_active": start_active}
    if on_show:
        panel["onShow"] = on_show
    comps = [c, {"type": "UIAnimation"}, panel] + (extra or [])
    e = {"name": name, "components": comps, "children": children}
    if not start_active:
        e["active"] = False
    return e


def title(name, key, w):
    return label(name, key, at((0.5, 1), 0, -42, w - 60, 52), size=36, color=ACCENT)


def back_button(name, y=44, x=0, key="back"):
    return button(name, "BtnBack", at((0.5, 0), x, y, 220, 60), key=key)


# ------------------------------------------------------------------ panels

def main_panel():
    def big(name, handler, y, key, color=BUTTON, text_color=DARK):
        return button(name, handler, at((0.5, 1), 0, y, 340, 66), key=key, color=color, text_color=text_color, size=28)
    kids = [
        big("BtnCareer", "BtnCareer", -60, "menu_career", GREEN, WHITE),
        big("BtnSettings", "BtnSettings", -140, "menu_settings"),
        big("BtnStats", "BtnStats", -220, "menu_stats"),
        big("BtnAbout", "BtnAbout", -300, "menu_about"),
        big("BtnBeforeQuit", "BtnBeforeQuit", -380, "menu_quit", RED, WHITE),
        button("BtnShareFB", "BtnShareFB", at((0.5, 0), -88, 40, 164, 48), key="menu_share", size=18),
        button("BtnShareGoogle", "BtnShareGoogle", at((0.5, 0), 88, 40, 164, 48), key="menu_share_score", size=18),
    ]
    return custom_panel("Panel_Main", rect((0, 0.5), (60, -335), (460, 175)), kids, start_active=True)


def about_panel():
    def link(name, handler, x, y, text=None, key=None):
        return button(name, handler, at((0.5, 0.5), x, y, 250, 56), key=key, text=text, size=20)
    kids = [
        title("AboutTitle", "menu_about_title", 760),
        label("AboutText", "menu_about_text", at((0.5, 1), 0, -120, 680, 80), size=22),
        link("BtnAboutSite", "BtnAboutSite", -270, 20, key="menu_site"),
        link("BtnAboutFB", "BtnAboutFB", 0, 20, text="Facebook"),
        link("BtnAboutGoogle", "BtnAboutGoogle", 270, 20, text="Google"),
        link("BtnAboutInsta", "BtnAboutInsta", -270, -50, text="Instagram"),
        link("BtnAboutYoutube", "BtnAboutYoutube", 0, -50, text="YouTube"),
        link("BtnMoreGames", "BtnMoreGames", 270, -50, key="menu_more_games"),
        link("BtnPrivacyPolicy", "BtnPrivacyPolicy", 0, -120, key="menu_privacy"),
        back_button("BtnBackAbout"),
    ]
    return custom_panel("Panel_About", at((0.5, 0.5), 0, -20, 860, 520), kids)


def toggle_row(key, y, base, handler=None, component="MainMenu_Buttons"):
    """A setting that is on or off: its caption and a pair of buttons, the
    `_on` one (shown while the setting is 0: it switches it on) and the `_off`
    one (shown while it is 1)."""
    target = SETTINGS if component == "Options" else MENU
    return [
        label(base + "Caption", key, at((0.5, 1), -160, y, 420, 44), size=22, align="MiddleLeft"),
        button("btn_%s_on" % base, handler, at((0.5, 1), 230, y, 150, 48), key="set_state_off", color=GREY,
               text_color=WHITE, component=component, target=target),
        button("btn_%s_off" % base, handler, at((0.5, 1), 230, y, 150, 48), key="set_state_on", color=GREEN,
               text_color=WHITE, component=component, target=target, active=False),
    ]


def arrow_row(key, y, left, right, value_name, value_children=None):
    """A setting picked with arrows: caption, left arrow, the value, right arrow."""
    row = [
        label(key + "_Caption", key, at((0.5, 1), -160, y, 420, 44), size=22, align="MiddleLeft"),
        button(left, left, at((0.5, 1), 100, y, 56, 48), text="<", size=28),
        button(right, right, at((0.5, 1), 360, y, 56, 48), text=">", size=28),
    ]
    if value_children is None:
        row.append(label(value_name, None, at((0.5, 1), 230, y, 200, 44), size=22, color=ACCENT, text=""))
    else:
        row += value_children
    return row


def slider_row(key, y, name, components):
    return [
        label(name + "Caption", key, at((0.5, 1), -160, y, 420, 44), size=22, align="MiddleLeft"),
        {"name": name, "components": [{"type": "UISlider", "value": 0.5, "fillColor": ACCENT, "thumbSize": 34,
                                        **at((0.5, 1), 230, y, 230, 26)}, {"type": "UIKeyNavigation"}] + components},
    ]


def tab(name, title_key, rows, active):
    e = {"name": name, "components": [{"type": "UIRect", **stretch()}],
         "children": [label(name + "Title", title_key, at((0.5, 1), 0, -110, 400, 40), size=26, color=WHITE)] + rows}
    if not active:
        e["active"] = False
    return e


def settings_panel():
    steering = [label(n, k, at((0.5, 1), 230, -170, 200, 44), size=22, color=ACCENT) for n, k in (
        ("steering_tilt", "set_mode_tilt"), ("steering_buttons", "set_mode_buttons"),
        ("steering_wheel", "set_mode_wheel"), ("steering_real", "set_mode_real"))]
    for s in steering[1:]:
        s["active"] = False
    driving = tab("TabDriving", "set_tab_driving", (
        arrow_row("set_steering", -170, "BtnSteeringLeft", "BtnSteeringRight", None, steering) +
        arrow_row("set_units", -226, "BtnMetricsLeft", "BtnMetricsRight", "metrics") +
        arrow_row("set_gearbox", -282, "BtnTransmissionLeft", "BtnTransmissionRight", "transmission") +
        toggle_row("set_pedals", -338, "pedals", "BtnSliderPedalsToggle") +
        toggle_row("set_esp", -394, "esp", "BtnESPToggle") +
        toggle_row("set_arcade", -450, "arcader", "ChangeArcader", component="Options") +
        slider_row("set_sensitivity", -506, "sensitivity_slider", [{"type": "SliderSensitivity"}])), True)
    graphics = tab("TabGraphics", "set_tab_graphics", (
        arrow_row("set_quality", -170, "BtnGraphicsLeft", "BtnGraphicsRight", "graphics") +
        arrow_row("set_resolution", -226, "BtnResolutionLeft", "BtnResolutionRight", "resolution") +
        toggle_row("set_mirrors", -282, "mirrors", "BtnMirrorsToggle") +
        toggle_row("set_shadows", -338, "shadows", "BtnShadowsToggle") +
        toggle_row("set_antialiasing", -394, "antialiasing", "BtnAntialiasingToggle") +
        toggle_row("set_lights", -450, "lights", "BtnLightsToggle") +
        arrow_row("set_weather", -506, "BtnWeatherLeft", "BtnWeatherRight", "weather")), False)
    langs = [("BtnLangEng", "English"), ("BtnLangIta", "Italiano"), ("BtnLangGer", "Deutsch"),
             ("BtnLangFrench", "Français"), ("BtnLangSpa", "Español"), ("BtnLangBra", "Português")]
    lang_buttons = [button(h, h, at((0.5, 1), -190 + 190 * (i % 3), -300 - 64 * (i // 3), 176, 52), text=t, size=22)
                    for i, (h, t) in enumerate(langs)]
    sound = tab("TabSound", "set_tab_sound", (
        slider_row("set_volume", -170, "volume_slider", []) +
        [label("LanguageCaption", "set_language", at((0.5, 1), 0, -236, 400, 44), size=22)] + lang_buttons), False)
    kids = [
        title("SettingsTitle", "menu_settings", 900),
        button("BtnSettingsNextTab", "BtnSettingsNextTab", at((0.5, 1), -260, -110, 64, 48), text="<", size=28),
        button("BtnSettingsPrevTab", "BtnSettingsPrevTab", at((0.5, 1), 260, -110, 64, 48), text=">", size=28),
        driving, graphics, sound,
        back_button("BtnBackSettings", y=40),
    ]
    base = SETTINGS + "/"
    d, g, s = base + "TabDriving/", base + "TabGraphics/", base + "TabSound/"
    options = {"type": "Options",
               "steering_tilt": d + "steering_tilt", "steering_buttons": d + "steering_buttons",
               "steering_wheel": d + "steering_wheel", "steering_real": d + "steering_real",
               "metrics": d + "metrics", "transmission": d + "transmission",
               "graphics": g + "graphics", "resolution": g + "resolution", "weather": g + "weather",
               "nextGenLights": "MenuWorld/Barn/NextGenLight",
               "sensitivity_slider": d + "sensitivity_slider", "volume_slider": s + "volume_slider",
               "tabs": [base + "TabDriving", base + "TabGraphics", base + "TabSound"]}
    for tab_path, names in ((d, ("pedals", "esp", "arcader")), (g, ("mirrors", "shadows", "antialiasing", "lights"))):
        for n in names:
            options["btn_%s_on" % n] = tab_path + "btn_%s_on" % n
            options["btn_%s_off" % n] = tab_path + "btn_%s_off" % n
    return custom_panel("Panel_Settings", at((0.5, 0.5), 0, -10, 960, 640), kids, extra=[options])


def small_panel(name, title_key, text_key, buttons, w=640, h=340, on_show=None, extra_children=None):
    kids = [title(name + "Title", title_key, w)]
    if text_key:
        kids.append(label(name + "Text", text_key, at((0.5, 0.5), 0, 20, w - 60, 100), size=24))
    kids += (extra_children or []) + buttons
    return custom_panel(name, at((0.5, 0.5), 0, 0, w, h), kids, on_show=on_show)


def rate_panel():
    return small_panel("Panel_Rate", "menu_rate_title", "menu_rate_text", [
        button("BtnRate", "BtnRate", at((0.5, 0), -130, 50, 220, 60), key="menu_rate_now", color=GREEN, text_color=WHITE),
        back_button("BtnBackRate", y=50, x=130, key="menu_later")])


def before_quit_panel():
    return small_panel("Panel_BeforeQuit", "menu_quit_title", None, [
        button("BtnQuit", "BtnQuit", at((0.5, 0), -130, 60, 220, 64), key="yes", color=RED, text_color=WHITE),
        back_button("BtnBackQuit", y=60, x=130, key="no")], h=260)


def stats_panel():
    rows = []
    for i, (name, key) in enumerate((("stats_money", "menu_stats_money"), ("stats_vehicles", "menu_stats_vehicles"),
                                     ("stats_fields", "menu_stats_fields"), ("stats_visits", "menu_stats_visits"))):
        y = 70 - 52 * i
        rows.append(label(name + "_Caption", key, at((0.5, 0.5), -130, y, 320, 44), size=24, align="MiddleLeft"))
        rows.append(label(name, None, at((0.5, 0.5), 190, y, 220, 44), size=24, color=ACCENT, text="",
                          align="MiddleRight"))
    on_show = [{"target": MENU, "component": "MainMenu", "method": "RefreshStats"}]
    return small_panel("Panel_Stats", "menu_stats", None, [back_button("BtnBackStats")], w=680, h=420,
                       on_show=on_show, extra_children=rows)


def ad_panel():
    picture = {"name": "adTexture", "components": [{"type": "UITexture", **at((0.5, 0.5), 0, 30, 300, 300)}]}
    return small_panel("Panel_FutureAd", "ad_title", None, [
        button("BtnFutureAd", "BtnFutureAd", at((0.5, 0), -130, 44, 220, 60), key="ad_open", color=GREEN,
               text_color=WHITE),
        button("BtnCloseAd", "BtnCloseAd", at((0.5, 0), 130, 44, 220, 60), key="close")],
        w=600, h=520, extra_children=[picture])


def placeholder_panels():
    """The panels the way back passes through: garage, map, free ride, the
    level choice and the garage's customisation."""
    out = []
    for name, key in (("Panel_Garage", "menu_garage"), ("Panel_Map", "menu_map"), ("Panel_FreeRide", "menu_freeride"),
                      ("Panel_GarageCustomization", "menu_customize")):
        out.append(small_panel(name, key, "menu_coming", [back_button("BtnBack_" + name)]))
    # The level cards line up with the anchor on the left when they appear.
    cards = [{"name": "AnchorLeft", "position": [-200, 0, 0], "components": [{"type": "UIRect", **stretch()}]}]
    cards.append({"name": "Level0Card", "position": [40, 0, 0],
                  "components": [{"type": "UISprite", "color": [0.2, 0.3, 0.2, 1], "cornerRadius": 10,
                                  **at((0.5, 0.5), 0, 10, 200, 120)},
                                 {"type": "InitPosLevels", "anchor_left_point": "UI/Panel_Level/AnchorLeft"}],
                  "children": [label("Level0Text", "menu_level", stretch(), size=24)]})
    out.append(small_panel("Panel_Level", "menu_level", None, [back_button("BtnBack_Panel_Level")],
                           extra_children=cards))
    return out


PANEL_NAMES = ["Panel_Main", "Panel_About", "Panel_Settings", "Panel_Garage", "Panel_Map", "Panel_FreeRide",
               "Panel_Rate", "Panel_Stats", "Panel_BeforeQuit", "Panel_FutureAd", "Panel_Level",
               "Panel_GarageCustomization"]


def menu_ui():
    logo = {"name": "logo_game", "components": [{"type": "UIRect", **rect((0, 1), (60, -170), (700, -16))}],
            "children": [label("LogoTitle", None, rect((0, 0), (0, 50), (640, 150)), size=84, color=ACCENT,
                               text="FURROW", align="MiddleLeft"),
                         label("LogoTagline", "intro_tagline", rect((0, 0), (6, 4), (640, 48)), size=28,
                               color=WHITE, align="MiddleLeft")]}
    pad = {"name": "Gamepad_Connected", "active": False,
           "components": [{"type": "UISprite", "color": [0, 0, 0, 0.55], "cornerRadius": 10,
                           **at((1, 1), -70, -40, 100, 44)}],
           "children": [label("GamepadText", None, stretch(), size=20, color=WHITE, text="PAD")]}
    background = {"name": "background_texture",
                  "components": [{"type": "UISprite", "color": [0.02, 0.05, 0.02, 0.25], **stretch()}]}
    panels = [main_panel(), about_panel(), settings_panel(), rate_panel(), stats_panel(), before_quit_panel(),
              ad_panel()] + placeholder_panels()
    return {"name": "UI", "components": [{"type": "UIRoot", "sortingOrder": 0}],
            "children": [background, logo, pad] + panels}


def transition_root(name="Transition_Panel"):
    return {"name": name, "components": [{"type": "UIRoot", "sortingOrder": 20}], "children": [
        {"name": "transition", "components": [{"type": "UISprite", "color": [0, 0, 0, 1], "raycastTarget": True,
                                               **stretch()}]}]}


# ------------------------------------------------------------------ the menu's world

def part(name, pos, size, color, mesh="cube", rot=None, material=None):
    return shape(name, pos, size, color, mesh=mesh, rot=rot, material=material)


def crops(name, x0, z0, rows, length, color, extra=None):
    kids = [part("Row%d" % i, (x0 + i * 1.6, 0.35, z0), (0.7, 0.7, length), color) for i in range(rows)]
    e = {"name": name, "children": kids}
    if extra:
        e["components"] = extra
    return e


def particles(name, pos, **fields):
    return {"name": name, "position": list(pos), "components": [{"type": "ParticleSystem", **fields}]}


def menu_world():
    barn = {"name": "Barn", "position": [-6, 0, 10], "rotation": [0, 20, 0], "children": [
        part("Walls", (0, 3, 0), (10, 6, 14), "#b3261e"),
        part("Roof", (0, 7.2, 0), (11, 2.4, 14.6), "#3c3c46", mesh="wedge", rot=(0, 90, 0)),
        part("Door", (0, 2.2, -7.05), (4, 4.4, 0.1), "#f4e3b5"),
        {"name": "NextGenLight", "position": [0, 5, -8.5],
         "components": [{"type": "Light", "lightType": "point", "color": "#ffd28a", "intensity": 2.2,
                         "range": 14}]},
    ]}
    silo = {"name": "Silo", "position": [6, 0, 14], "children": [
        part("Tank", (0, 6, 0), (5, 12, 5), "#d7d7d2", mesh="cylinder"),
        part("Cap", (0, 12.8, 0), (5.2, 1.6, 5.2), "#9ea3a8", mesh="cone"),
        {"name": "Beacon", "position": [0, 13.8, 0], "components": [{"type": "BeaconLight"}], "children": [
            part("Base", (0, 0, 0), (0.5, 0.3, 0.5), "#333333", mesh="cylinder"),
            {"name": "reflektor", "position": [0, 0.35, 0], "children": [
                part("Dome", (0, 0, 0), (0.45, 0.45, 0.45), "#ff8c00", mesh="sphere",
                     material={"shader": "Unlit", "color": "#ff9d1a"}),
                part("Reflector", (0.18, 0, 0), (0.1, 0.3, 0.3), "#ffffff",
                     material={"shader": "Unlit", "color": "#ffffff"}),
                {"name": "BeaconLamp", "position": [0.6, 0, 0], "rotation": [0, 90, 0],
                 "components": [{"type": "Light", "lightType": "spot", "color": "#ff9d1a", "intensity": 3,
                                 "range": 25, "spotAngle": 40}]}]}]},
    ]}
    house = {"name": "House", "position": [-22, 0, -4], "rotation": [0, -30, 0], "children": [
        part("Walls", (0, 2.5, 0), (8, 5, 7), "#f4e3b5"),
        part("Roof", (0, 6, 0), (8.6, 2, 7.6), "#7a2e1f", mesh="wedge", rot=(0, 90, 0)),
        part("Chimney", (2, 6.5, 1.5), (0.8, 2.5, 0.8), "#6b4423"),
        particles("smoke_particles", (2, 8, 1.5), startLifetime=4, startSpeed=1.2, startSize=0.8, endSize=3,
                  startColor=[0.85, 0.85, 0.85, 0.6], endColor=[0.9, 0.9, 0.9, 0], maxParticles=60,
                  emissionRate=8, coneAngle=12, gravityModifier=-0.02),
    ]}
    sign = {"name": "FarmSign", "position": [-2, 0, -14], "children": [
        part("PostL", (-1.4, 1.6, 0), (0.15, 3.2, 0.15), "#6e4522"),
        part("PostR", (1.4, 1.6, 0), (0.15, 3.2, 0.15), "#6e4522"),
        part("Bar", (0, 3.2, 0), (3.2, 0.15, 0.15), "#6e4522"),
        {"name": "Board", "position": [0, 3.1, 0], "components": [{"type": "Hanging", "hang_angle": 14}],
         "children": [part("Panel", (0, -0.7, 0), (2.4, 1.1, 0.08), "#e3c04a")]},
    ]}
    flag = {"name": "Billboard", "position": [14, 0, -6], "children": [
        part("Pole", (0, 2, 0), (0.2, 4, 0.2), "#9ea3a8", mesh="cylinder"),
        {"name": "Face", "position": [0, 4.6, 0], "components": [{"type": "LookAtCam", "garage_cam": False}],
         "children": [part("Disc", (0, 0, 0), (2.2, 0.1, 2.2), "#2b6cb0", mesh="cylinder", rot=(90, 0, 0)),
                      part("Mark", (0, 0, -0.08), (1.2, 0.3, 0.05), "#ffffff")]},
    ]}
    combine = {"name": "Combine", "position": [14, 0, 16], "rotation": [0, -60, 0], "children": [
        part("Body", (0, 2.2, 0), (3.2, 2.6, 6.5), "#2e8b3a"),
        part("Cab", (0, 4.4, 1.6), (2.2, 1.8, 2.2), "#cfe8f0"),
        part("Header", (0, 0.9, 4.4), (6, 0.8, 1.2), "#e3c04a"),
        part("WheelL", (-1.7, 1.1, 1.5), (2.2, 0.6, 2.2), "#222222", mesh="cylinder", rot=(0, 0, 90)),
        part("WheelR", (1.7, 1.1, 1.5), (2.2, 0.6, 2.2), "#222222", mesh="cylinder", rot=(0, 0, 90)),
    ]}
    trees = [{"name": "Tree%d" % i, "position": [x, 0, z], "children": [
        part("Trunk", (0, 1.5, 0), (0.5, 3, 0.5), "#6b4423", mesh="cylinder"),
        part("Crown", (0, 5, 0), (3.6, 5.5, 3.6), ["#2f7d32", "#3f8f2a", "#1f6a3a"][i % 3], mesh="cone")]}
        for i, (x, z) in enumerate(((-30, 20), (-26, 30), (22, 30), (30, 4), (-36, -16), (26, -26)))]
    flowers = {"name": "Flowers", "components": [{"type": "AutoDestroy"}], "children": [
        part("Flower%d" % i, (-8 + i * 1.2, 0.25, -12 + (i % 3) * 0.8), (0.4, 0.5, 0.4),
             ["#f2c14e", "#e84a5f", "#ffffff"][i % 3], mesh="sphere") for i in range(12)]}
    return {"name": "MenuWorld", "children": [
        part("Ground", (0, 0, 0), (400, 1, 400), "#5d9b3a", mesh="plane"),
        part("Yard", (0, 0.02, 4), (40, 1, 30), "#bcaa84", mesh="plane"),
        part("Field", (-44, 0.03, 8), (30, 1, 40), "#6b4a2b", mesh="plane"),
        crops("plants", -57, 8, 17, 34, "#d9b441"),
        particles("dust_particles", (-44, 1, 8), startLifetime=6, startSpeed=0.4, startSize=1.2, endSize=2.5,
                  startColor=[0.85, 0.72, 0.45, 0.35], endColor=[0.85, 0.72, 0.45, 0], maxParticles=80,
                  emissionRate=10, radius=14, coneAngle=60),
        particles("bokeh_particles", (0, 6, -10), startLifetime=5, startSpeed=0.3, startSize=0.25, endSize=0.1,
                  startColor=[1, 0.95, 0.7, 0.8], endColor=[1, 0.95, 0.7, 0], maxParticles=40, emissionRate=6,
                  radius=10, coneAngle=80),
        barn, silo, house, sign, flag, combine, flowers,
        {"name": "Focus", "position": [0, 3, 6]},
    ] + trees}


def menu_camera():
    # The rig circles the yard (VideoTemp); the camera under it leans with the
    # device (AccelerometerCam eases to pitch 12, yaw 60: the parent turns it
    # back by 60 so that it looks at the yard).
    camera = {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 800},
        {"type": "SunShafts", "intensity": 0.8},
        {"type": "ColorGrading", "saturation": 1.12, "contrast": 1.06, "lift": [0.02, 0.01, 0.0],
         "gain": [1.04, 1.0, 0.95], "vignette": 0.35},
        {"type": "AccelerometerCam"}, {"type": "AudioListener"}]}
    return {"name": "CameraRig", "position": [4, 8, -35], "components": [{"type": "VideoTemp", "target": "MenuWorld/Focus"}],
            "children": [{"name": "Lean", "rotation": [0, -60, 0], "children": [camera]}]}


def menu_controller():
    menu = {"type": "MainMenu",
            "Panels": ["UI/" + n for n in PANEL_NAMES],
            "Transition_Panel": "Transition_Panel", "transition": "Transition_Panel/transition",
            "background_texture": "UI/background_texture", "logo_game": "UI/logo_game",
            "options": SETTINGS, "smoke_particles": "MenuWorld/House/smoke_particles",
            "bokeh_particles": "MenuWorld/bokeh_particles", "dust_particles": "MenuWorld/dust_particles",
            "plants": "MenuWorld/plants", "menu_theme": "MenuTheme", "Gamepad_Connected": "UI/Gamepad_Connected",
            "futureAd": "FutureAd", "adTexture": "UI/Panel_FutureAd/adTexture",
            "stats_money": "UI/Panel_Stats/stats_money", "stats_vehicles": "UI/Panel_Stats/stats_vehicles",
            "stats_fields": "UI/Panel_Stats/stats_fields", "stats_visits": "UI/Panel_Stats/stats_visits"}
    return [
        {"name": "FutureAd", "components": [{"type": "FutureAd"}]},
        {"name": "MenuTheme", "components": [{"type": "AudioSource", "clip": "Sounds/menu_theme", "volume": 0.6,
                                               "spatialBlend": 0, "playOnAwake": False}]},
        {"name": MENU, "components": [menu, {"type": "MainMenu_Buttons", "mainMenu": MENU, "options": SETTINGS}]},
    ]


def weather(hour):
    return {"name": "WeatherController", "components": [{"type": "WeatherController", "initialHour": hour,
                                                         "dayLength": 0, "weatherType": 4, "dayShadows": True}]}


def build_menu():
    return scene_services.add_menu({"comment": generated_by(__file__),
            "objects": [weather(17.2), menu_world(), menu_camera(), menu_ui(), transition_root(),
                        gameplay_save_notice.notice()] + menu_controller()})


# ------------------------------------------------------------------ intro and loading

def build_intro():
    # Towards the morning sun (east, about 21 degrees up at 7:30), the field
    # and the barn in front, the sun shafts through the sky above them.
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [-40, 4, 14], "rotation": [-6, 99, 0],
              "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 600},
                             {"type": "SunShafts", "intensity": 0.9},
                             {"type": "ColorGrading", "saturation": 1.1, "vignette": 0.45},
                             {"type": "RecordingCamera", "dir": 1.5, "left_or_right": True},
                             {"type": "AudioListener"}]}
    world = {"name": "IntroWorld", "children": [
        part("Ground", (0, 0, 0), (400, 1, 400), "#5d9b3a", mesh="plane"),
        part("Field", (0, 0.03, 10), (50, 1, 36), "#6b4a2b", mesh="plane"),
        crops("Crop", -20, 10, 26, 32, "#d9b441"),
        part("Barn", (24, 3, 36), (10, 6, 14), "#b3261e"),
        part("BarnRoof", (24, 7.2, 36), (11, 2.4, 14.6), "#3c3c46", mesh="wedge", rot=(0, 90, 0)),
        # A tall tree between the camera and the sun: the shafts stream past it.
        part("SunTreeTrunk", (-8, 6, 12.8), (0.8, 12, 0.8), "#6b4423", mesh="cylinder"),
        part("SunTreeCrown", (-8, 16, 12.8), (7, 11, 7), "#1f6a3a", mesh="cone")]}
    # The title on a dark band the whole width of the screen.
    band = {"type": "UISprite", "color": [0, 0, 0, 0.45], "anchorMin": [0, 0.5], "anchorMax": [1, 0.5],
            "offsetMin": [0, -110], "offsetMax": [0, 110]}
    logo = {"name": "Logo", "components": [{"type": "UIRect", **stretch()}], "children": [
        {"name": "LogoBand", "components": [band]},
        label("IntroTitle", None, at((0.5, 0.5), 0, 22, 900, 140), size=120, color=ACCENT, text="FURROW"),
        label("IntroTagline", "intro_tagline", at((0.5, 0.5), 0, -70, 900, 50), size=34, color=WHITE)]}
    ui = {"name": "UI", "components": [{"type": "UIRoot", "sortingOrder": 0}], "children": [logo]}
    intro = {"name": "Intro", "components": [
        {"type": "Intro"},
        {"type": "IntroPresentation", "logo": "UI/Logo", "fade_in": 0.4, "hold": 1.0, "fade_out": 0.4,
         "onFinished": [{"target": "Intro", "component": "Intro", "method": "LoadMainMenu"}]}]}
    return {"comment": generated_by(__file__), "objects": [weather(7.5), world, camera, ui, intro]}


def build_loading():
    ui = {"name": "UI", "components": [{"type": "UIRoot", "sortingOrder": 0}], "children": [
        {"name": "Cover", "components": [{"type": "UISprite", "color": [0.05, 0.08, 0.05, 1], **stretch()}],
         "children": [label("Loading", "hud_loading", at((0.5, 0.5), 0, 0, 400, 60), size=36, color=ACCENT)]}]}
    return {"comment": generated_by(__file__), "objects": [
        {"name": "LoadGameplay", "components": [{"type": "LoadGameplay"}]},
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "clearFlags": "color", "backgroundColor": [0.05, 0.08, 0.05, 1]}]},
        ui]}


# ------------------------------------------------------------------ what the gameplay scene's loader keeps

def prefab(name, children):
    return {"name": name, "comment": generated_by(__file__), "children": children}


def hay_stack():
    return prefab("hay_stack", [part("Bale%d" % i, (x, y, 0), (1.4, 1.2, 2.4), "#e3c04a", mesh="cylinder",
                                     rot=(0, 0, 90)) for i, (x, y) in enumerate(((-0.75, 0.6), (0.75, 0.6), (0, 1.7)))])


def beacon_post():
    return prefab("beacon_post", [
        part("Post", (0, 0.9, 0), (0.18, 1.8, 0.18), "#f2f2f2", mesh="cylinder"),
        part("Stripe", (0, 1.2, 0), (0.2, 0.3, 0.2), "#e53935", mesh="cylinder"),
        {"name": "Beacon", "position": [0, 1.95, 0], "components": [{"type": "BeaconLight"}], "children": [
            {"name": "reflektor", "children": [
                part("Dome", (0, 0, 0), (0.28, 0.28, 0.28), "#ff8c00", mesh="sphere",
                     material={"shader": "Unlit", "color": "#ff9d1a"}),
                part("Reflector", (0.12, 0, 0), (0.06, 0.2, 0.2), "#ffffff",
                     material={"shader": "Unlit", "color": "#ffffff"})]}]}])


def hanging_lamp():
    return prefab("hanging_lamp", [
        part("Post", (0, 2.5, 0), (0.2, 5, 0.2), "#6e4522"),
        part("Arm", (0.8, 5, 0), (1.8, 0.15, 0.15), "#6e4522"),
        {"name": "Lamp", "position": [1.5, 4.95, 0], "components": [{"type": "Hanging", "hang_angle": 10}],
         "children": [part("Chain", (0, -0.3, 0), (0.05, 0.6, 0.05), "#333333"),
                      part("Shade", (0, -0.75, 0), (0.6, 0.4, 0.6), "#fff8e1", mesh="cone",
                           material="Materials/LampGlow")]}])


def billboard():
    return prefab("billboard", [
        part("Pole", (0, 2, 0), (0.2, 4, 0.2), "#9ea3a8", mesh="cylinder"),
        {"name": "Face", "position": [0, 4.6, 0], "components": [{"type": "LookAtCam", "garage_cam": False}],
         "children": [part("Disc", (0, 0, 0), (2.0, 0.1, 2.0), "#2b6cb0", mesh="cylinder", rot=(90, 0, 0)),
                      part("Mark", (0, 0, -0.08), (1.1, 0.28, 0.05), "#ffffff")]}])


def tree(name, height, color):
    return prefab(name, [part("Trunk", (0, height * 0.2, 0), (0.5, height * 0.4, 0.5), "#6b4423", mesh="cylinder"),
                         part("Crown", (0, height * 0.65, 0), (height * 0.45, height * 0.7, height * 0.45), color,
                              mesh="cone")])


LEVEL_PREFABS = {"hay_stack": hay_stack, "beacon_post": beacon_post, "hanging_lamp": hanging_lamp,
                 "billboard": billboard}
MAP_PREFABS = ["hay_stack", "billboard"]
VEGETATION = {"pine": (9.0, "#1f6a3a"), "poplar": (12.0, "#3f8f2a"), "shrub": (3.0, "#2f7d32")}


def name_list(names):
    """A list text: the names, each followed by a comma."""
    return ("".join(n + "," for n in names) + "\n").encode()


# ------------------------------------------------------------------ the menu's music

RATE = 11025


def menu_theme():
    """A calm plucked tune of eight bars over a low drone, about 9 s, made to loop."""
    notes = [0, 4, 7, 9, 7, 4, 2, 4, 0, 4, 7, 12, 11, 7, 4, 2]
    beat = 0.56
    n = int(RATE * beat * len(notes))
    out = [0.0] * n
    for i, semis in enumerate(notes):
        f = 261.63 * 2 ** (semis / 12.0)
        start = int(i * beat * RATE)
        for k in range(int(RATE * beat * 1.6)):
            j = start + k
            if j >= n:
                break
            t = k / RATE
            env = math.exp(-t * 3.2) * min(1.0, t * 200)
            out[j] += 0.32 * env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t))
    for j in range(n):
        t = j / RATE
        out[j] += 0.06 * math.sin(2 * math.pi * 65.41 * t) * (0.8 + 0.2 * math.sin(2 * math.pi * 0.25 * t))
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in out)
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(data)) + data)


def outputs():
    files = {
        "assets/Scenes/Intro.json": build_intro(),
        "assets/Scenes/MainMenu.json": build_menu(),
        "assets/Scenes/LoadGameplay.json": build_loading(),
        "assets/Sounds/menu_theme.wav": menu_theme(),
        "assets/prefabs_levels.txt": name_list(sorted(LEVEL_PREFABS)),
        "assets/MapsTXT/map.txt": name_list(MAP_PREFABS),
        "assets/forest.txt": name_list(sorted(VEGETATION)),
    }
    for name, make in sorted(LEVEL_PREFABS.items()):
        files["assets/PrefabsLevels/%s.json" % name] = make()
    for name in MAP_PREFABS:
        files["assets/Prefabs/%s.json" % name] = LEVEL_PREFABS[name]()
    for name, (h, c) in sorted(VEGETATION.items()):
        files["assets/Vegetation/%s.json" % name] = tree(name, h, c)
    return files


if __name__ == "__main__":
    run(outputs, __doc__)
