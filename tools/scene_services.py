"""What the platform services add to the scenes: the gameplay scene's
cloud copy (CloudSave), achievements (AchievementsWrapper) and services
facade (PluginsWrapper, which hides the pause menu's social-login group
after a login), wired into the gameplay controller; and the main menu's
services facade (the menu signs in by itself through it and its share
buttons reach it). gen_gameplay_scene.py and gen_frontend_scenes.py call
`add_gameplay` and `add_menu` on their documents.
"""

LOGIN_GROUP = "Pause_Holder/panel_main/container_login_fb"


def add_gameplay(doc):
    objects = doc["objects"]
    for o in objects:
        if o["name"] == "MainGameplay":
            o["components"][0].update({"cloud_save": "Services", "pluginsWrapper": "Services",
                                       "ach_wrapper": "Services"})
    objects.append({"name": "Services", "components": [
        {"type": "CloudSave"},
        {"type": "AchievementsWrapper"},
        {"type": "PluginsWrapper", "container_login_fb": LOGIN_GROUP}]})
    return doc


def add_menu(doc):
    doc["objects"].append({"name": "Services", "components": [{"type": "PluginsWrapper"}]})
    return doc
