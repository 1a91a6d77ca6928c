"""What the machines add to the gameplay scene (tools/gen_gameplay_scene.py
calls these): the surfaces' grip table (PhysicMaterials), the on-screen
steering wheel, the real mode's gear buttons, the slider pedals' spring-back
and the main camera's water streaks (ShowerEffect).

Not a generator of its own.
"""
import map0_surfaces as surfaces


def physic_materials():
    """The grip table of the ground surfaces the map's colliders carry
    (tools/map0_surfaces.py); the grip, rolling and static friction of each
    keep their defaults."""
    return {"name": "PhysicMaterials", "components": [{
        "type": "PhysicMaterials", "track": surfaces.TRACK, "grass": surfaces.GRASS, "sand": surfaces.SAND,
        "offRoad": surfaces.OFF_ROAD}]}


# ------------------------------------------------------------------ HUD

IC = "InputController"
WHEEL_SIZE = 230


def _rect(anchor, x, y, w, h):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "offsetMin": [x - w / 2, y - h / 2],
            "offsetMax": [x + w / 2, y + h / 2]}


def _label(name, r, text, size=22, color=(0.1, 0.1, 0.1, 1.0)):
    return {"name": name, "components": [dict({"type": "UILabel", "fontSize": size, "alignment": "MiddleCenter",
                                               "text": text, "color": list(color)}, **r)]}


def _button(name, handler, r, text, color):
    stretch = {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}
    return {"name": name, "components": [
        dict({"type": "UISprite", "color": list(color), "cornerRadius": 10, "raycastTarget": True}, **r),
        {"type": "UIButton"}, {"type": "InputButton", "onPress": [{"target": IC, "method": handler}]}],
        "children": [_label("Text", stretch, text, size=30)]}


def steering_wheel():
    """The on-screen steering wheel of the wheel steering mode: bottom left,
    where the steering buttons sit in the buttons mode. A finger (or the
    mouse) turns it; the HUD shows it in the wheel mode only."""
    ring = {"type": "UISprite", "color": [0.92, 0.92, 0.92, 1], "cornerRadius": WHEEL_SIZE / 2,
            "borderWidth": 14, "borderColor": [0.12, 0.12, 0.14, 1], "raycastTarget": True}
    ring.update(_rect((0, 0), 160, 150, WHEEL_SIZE, WHEEL_SIZE))
    spoke = lambda name, w, h, y: {"name": name, "components": [dict({
        "type": "UISprite", "color": [0.12, 0.12, 0.14, 1], "cornerRadius": 6}, **_rect((0.5, 0.5), 0, y, w, h))]}
    return {"name": "UISteeringWheel", "active": False,
            "components": [ring, {"type": "UIButton"},
                           {"type": "UISteeringWheel", "main": "MainGameplay", "maxAngle": 500, "wheelFreeSpeed": 10,
                            "centerDeadZoneRadius": 5, "defaultAlpha": 0.5, "activeAlpha": 1}],
            "children": [spoke("Spoke", WHEEL_SIZE - 30, 18, 0), spoke("Hub", 50, 50, 0),
                         spoke("Top", 18, 30, WHEEL_SIZE / 2 - 22)]}


def manual_gears():
    """The gear buttons of the real steering mode's manual gearbox, above the
    pedals, with the gear in: shown in that mode only."""
    grey = [0.95, 0.95, 0.95, 0.9]
    return {"name": "container_manualgears", "active": False,
            "components": [dict({"type": "UIRect"}, **_rect((1, 0), -50, 290, 90, 200))],
            "children": [_button("BtnGearUp", "BtnGearUp", _rect((0.5, 0.5), 0, 62, 80, 60), "+", grey),
                         _label("val_gear", _rect((0.5, 0.5), 0, 0, 80, 50), "N", size=34,
                                color=(1.0, 0.76, 0.03, 1.0)),
                         _button("BtnGearDown", "BtnGearDown", _rect((0.5, 0.5), 0, -62, 80, 60), "-", grey)]}


def slider_pedal():
    """A slider pedal springs back to rest when the finger lets go."""
    return {"type": "SliderPedal"}


def controller_fields(hud, right):
    """The gameplay controller's fields for these widgets (`hud` and `right`
    are the paths of the HUD and of its right panel, ending in "/")."""
    return {"ui_steering_wheel": hud + "UISteeringWheel",
            "container_manualgears": right + "container_manualgears",
            "val_gear": right + "container_manualgears/val_gear"}


def shower_effect():
    """The main camera's water streaks while the driven vehicle splashes
    through water (the shader "ShowerEffectShader", the normal map
    "NormShower" that tools/gen_vehicles.py draws)."""
    return {"type": "ShowerEffect", "alpha": 0.03, "intensity": 1, "scrollSpeed": 0.5}
