"""What the front end adds to the gameplay scene (gen_gameplay_scene.py
calls `add` on its document): the loader that keeps the map's decoration
prefabs loaded, the night glow of the lamp material, and on the main camera
the sun shafts and colour grading with the switch that turns the shafts off
under water (it looks for the water round the camera itself, so the camera
needs no body and sets off no other trigger).
"""


def add(doc):
    objects = doc["objects"]
    for o in objects:
        if o["name"] == "MainGameplay":
            o["components"][0]["glow_night_script"] = "GlowNightMaterials"
        if o["name"] == "Main Camera":
            o["components"] += [
                {"type": "SunShafts", "intensity": 0.7},
                {"type": "ColorGrading", "saturation": 1.08, "contrast": 1.04, "gain": [1.02, 1.0, 0.97],
                 "vignette": 0.2},
                {"type": "DisableEffectUnderWater", "TagThatDisables": "Water", "SunShaftsEffect": "Main Camera",
                 "probe_radius": 0.3}]
    objects += [
        {"name": "MainLoader", "components": [{"type": "MainLoader"}]},
        {"name": "GlowNightMaterials", "components": [{"type": "GlowNightMaterials",
                                                        "mats_to_change": ["Materials/LampGlow"]}]},
    ]
    return doc
