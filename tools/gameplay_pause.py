"""The gameplay scene's pause menu (main panel, shop, the field reset's
confirmation, rescue, map, statistics), the animals panel with its manager
and the pen animals' holder, and the first game's camera tour.

Called from tools/gen_gameplay_scene.py, whose layout helpers (`ui`: the
generator module itself) it builds with; nothing here is written on its own.
"""

# Where the shop's picture of a vehicle goes, in reference pixels; the
# pictures (tools/gen_vehicle_pictures.py) have the same shape.
PICTURE_W, PICTURE_H = 420, 240
# The animal models, by kind (tools/gen_animals.py).
ANIMALS = ["cow", "sheep", "chicken", "pig", "turkey"]
# Unit prices of the produce the manager has no default for.
HAM_PRICE = 20
TURKEY_PRICE = 15

# The camera tour's marks, relative to the driven vehicle as it stands on its
# start point (the tractor in the west of the farm yard, facing east towards
# the first two fields): 0 high over the main road at the yard's south-west
# corner, the machines in front and fields 0 and 1 beyond; 1 low in front of
# the row of machines; 2 high south of the first two fields; 3 behind the
# tractor, where the orbit takes over.
TOUR_MARKS = [
    ([83, 14, -33], [8, -45, 0]),
    ([38, 3, 57], [4, -163, 0]),
    ([128, 35, 82], [15, -63, 0]),
    ([0, 5, -12], [14, 0, 0]),
]

MENU_PANEL = [0.06, 0.08, 0.1, 0.92]


def click_button(ui, name, target, component, method, r, key=None, color=None, size=18):
    """A button whose tap calls a component's method by name (UIClickBinding)."""
    c = {"type": "UISprite", "color": color or ui.BUTTON, "cornerRadius": 10, "raycastTarget": True}
    c.update(r)
    binding = {"type": "UIClickBinding",
               "onClick": [{"target": target, "component": component, "method": method}]}
    e = {"name": name, "components": [c, {"type": "UIButton"}, binding]}
    if key:
        e["children"] = [ui.label("Text", key, ui.stretch(), size=size, color=ui.DARK)]
    return e


# ------------------------------------------------------------------ pause menu

def pause_menu(ui):
    at, label, panel, button = ui.at, ui.label, ui.panel, ui.button

    def pbtn(name, handler, x, y, key, color=ui.BUTTON):
        return button(name, handler, at((0.5, 0.5), x, y, 230, 56), key=key, color=color, size=18)

    main = panel("panel_main", at((0.5, 0.5), 0, 0, 760, 520), [
        label("Title", "pause_title", at((0.5, 1), 0, -40, 600, 50), size=34, color=ui.ACCENT),
        pbtn("PauseBtnResume", "PauseBtnResume", -250, 140, "pause_resume", ui.GREEN),
        pbtn("PauseBtnVehicles", "PauseBtnVehicles", 0, 140, "pause_shop"),
        pbtn("PauseBtnRescue", "PauseBtnRescue", 250, 140, "pause_rescue"),
        pbtn("PauseBtnMap", "PauseBtnMap", -250, 70, "pause_map"),
        pbtn("PauseBtnStats", "PauseBtnStats", 0, 70, "pause_stats"),
        pbtn("PauseBtnResetFields", "PauseBtnResetFields", 250, 70, "pause_reset_fields", ui.RED),
        pbtn("PauseBtnSaveCloud", "PauseBtnSaveCloud", -250, 0, "pause_save_cloud"),
        pbtn("PauseBtnLoadCloud", "PauseBtnLoadCloud", 0, 0, "pause_load_cloud"),
        pbtn("PauseBtnAchievements", "PauseBtnAchievements", 250, 0, "pause_achievements"),
        pbtn("PauseBtnSubmitScores", "PauseBtnSubmitScores", -250, -70, "pause_submit_scores"),
        pbtn("PauseBtnViewScores", "PauseBtnViewScores", 0, -70, "pause_view_scores"),
        pbtn("PauseBtnLoginRegister", "PauseBtnLoginRegister", 250, -70, "pause_sign_in"),
        {"name": "container_login_fb", "components": [{"type": "UIRect", **ui.stretch()}], "children": [
            pbtn("PauseBtnLoginFB", "PauseBtnLoginFB", -250, -140, "pause_social_login")]},
        pbtn("PauseBtnMainMenu", "PauseBtnMainMenu", 250, -140, "pause_main_menu", ui.RED),
    ], color=MENU_PANEL)
    # The picture sits on a frame a shade lighter than the panel.
    picture_frame = {"name": "PictureFrame", "components": [
        {"type": "UISprite", "color": [0.16, 0.18, 0.2, 1], "cornerRadius": 8,
         **at((0.5, 0.5), 0, 40, PICTURE_W + 12, PICTURE_H + 12)}]}
    shop = panel("panel_vehicles", at((0.5, 0.5), 0, 0, 760, 520), [
        label("Title", "pause_shop", at((0.5, 1), 0, -40, 600, 50), size=34, color=ui.ACCENT),
        picture_frame,
        {"name": "vehicle_texture", "components": [{"type": "UITexture",
                                                     **at((0.5, 0.5), 0, 40, PICTURE_W, PICTURE_H)}]},
        label("val_price", None, at((0.5, 0.5), 0, -110, 300, 40), size=28, color=ui.ACCENT, text=""),
        label("val_money", None, at((0, 1), 120, -40, 200, 40), size=22, text=""),
        button("PauseBtnPrevVeh", "PauseBtnPrevVeh", at((0.5, 0.5), -315, 40, 70, 90), key="pause_prev", size=30),
        button("PauseBtnNextVeh", "PauseBtnNextVeh", at((0.5, 0.5), 315, 40, 70, 90), key="pause_next", size=30),
        pbtn("btn_purchaseveh", "PauseBtnPurchaseVeh", 0, -180, "pause_buy", ui.GREEN),
        pbtn("PauseBtnBack", "PauseBtnBack", -260, -200, "pause_back"),
    ], color=MENU_PANEL)
    reset = panel("panel_reset", at((0.5, 0.5), 0, 0, 640, 340), [
        label("Title", "pause_reset_title", at((0.5, 1), 0, -40, 580, 50), size=30, color=ui.ACCENT),
        label("Message", "pause_reset_text", at((0.5, 0.5), 0, 30, 600, 120), size=18),
        click_button(ui, "BtnResetFieldsConfirm", "Pause_Holder", "PauseMenu", "ResetAllFields",
                     at((0.5, 0.5), -140, -110, 230, 56), key="pause_reset_yes", color=ui.RED),
        pbtn("PauseBtnBack", "PauseBtnBack", 140, -110, "pause_reset_no"),
    ], color=MENU_PANEL)
    rescue = panel("panel_rescue", at((0.5, 0.5), 0, 0, 760, 400), [
        label("Title", "pause_rescue", at((0.5, 1), 0, -40, 600, 50), size=34, color=ui.ACCENT),
        label("Message", "pause_rescue_text", at((0.5, 0.5), 0, 60, 680, 80), size=20),
        pbtn("PauseBtnRescueCurrVeh", "PauseBtnRescueCurrVeh", -150, -40, "pause_rescue_current", ui.GREEN),
        pbtn("PauseBtnRescueAllVeh", "PauseBtnRescueAllVeh", 150, -40, "pause_rescue_all"),
        pbtn("PauseBtnBack", "PauseBtnBack", 0, -140, "pause_back"),
    ], color=MENU_PANEL)
    # The map: an orthographic camera high over the minimap's marker plane,
    # north up, the whole ring road in view; it lives in the panel, so it
    # draws only while the map is open.
    map_cam = {"name": "PauseMapCamera", "position": [0, 1050, 0], "rotation": [90, 0, 0], "components": [
        {"type": "Camera", "orthographic": True, "orthographicSize": 640, "nearClipPlane": 1,
         "farClipPlane": ui.MARKER_CAMERA_FAR,
         "clearFlags": "color", "backgroundColor": ui.MINIMAP_BACKGROUND, "cullingLayers": [ui.LAYER_MARKERS],
         "targetTexture": ui.PAUSE_MAP_TEXTURE, "depth": -1},
        {"type": "CamPinchZoom"}]}
    mapp = panel("panel_map", at((0.5, 0.5), 0, 0, 900, 600), [
        label("Title", "pause_map", at((0.5, 1), 0, -40, 600, 50), size=34, color=ui.ACCENT),
        {"name": "map_texture", "components": [{"type": "UITexture", "texture": ui.PAUSE_MAP_TEXTURE,
                                                 **at((0.5, 0.5), 0, 10, 820, 440)}]},
        map_cam,
        pbtn("PauseBtnBack", "PauseBtnBack", 0, -250, "pause_back"),
    ], color=MENU_PANEL)
    stats = panel("panel_stats", at((0.5, 0.5), 0, 0, 760, 520), [
        label("Title", "pause_stats", at((0.5, 1), 0, -40, 600, 50), size=34, color=ui.ACCENT),
        label("stats_money", None, at((0.5, 0.5), 120, 150, 300, 40), size=24, text=""),
        label("stats_vehicles", None, at((0.5, 0.5), 120, 100, 300, 40), size=24, text=""),
        label("stats_farms", None, at((0.5, 0.5), 120, 50, 300, 40), size=24, text=""),
        label("val_farmlevel", None, at((0.5, 0.5), 120, 0, 300, 40), size=24, text=""),
        label("val_upgradefarmlevel_price", None, at((0.5, 0.5), 120, -50, 300, 40), size=24, text=""),
        label("StatsMoneyCaption", "pause_stats_money", at((0.5, 0.5), -160, 150, 260, 40), size=22),
        label("StatsVehiclesCaption", "pause_stats_vehicles", at((0.5, 0.5), -160, 100, 260, 40), size=22),
        label("StatsFarmsCaption", "pause_stats_fields", at((0.5, 0.5), -160, 50, 260, 40), size=22),
        label("StatsLevelCaption", "pause_stats_level", at((0.5, 0.5), -160, 0, 260, 40), size=22),
        pbtn("btn_upgradefarmvelel", "PauseBtnUpgradeFarm", 0, -130, "pause_upgrade", ui.GREEN),
        pbtn("PauseBtnMain", "PauseBtnMain", -260, -200, "pause_back"),
    ], color=MENU_PANEL)
    base = "Pause_Holder/"
    menu = {"type": "PauseMenu", "main": "MainGameplay", "panel_main": base + "panel_main",
            "panel_vehicles": base + "panel_vehicles", "panel_reset": base + "panel_reset",
            "panel_rescue": base + "panel_rescue", "panel_map": base + "panel_map",
            "panel_stats": base + "panel_stats",
            "val_money": base + "panel_vehicles/val_money", "val_price": base + "panel_vehicles/val_price",
            "vehicle_texture": base + "panel_vehicles/vehicle_texture",
            "btn_purchaseveh": base + "panel_vehicles/btn_purchaseveh",
            "stats_money": base + "panel_stats/stats_money", "stats_vehicles": base + "panel_stats/stats_vehicles",
            "stats_farms": base + "panel_stats/stats_farms", "val_farmlevel": base + "panel_stats/val_farmlevel",
            "val_upgradefarmlevel_price": base + "panel_stats/val_upgradefarmlevel_price",
            "btn_upgradefarmvelel": base + "panel_stats/btn_upgradefarmvelel",
            "container_login_fb": base + "panel_main/container_login_fb"}
    # The game behind the menu is dimmed, and its HUD takes no touches (an
    # object draws one widget: the dimming has an object of its own).
    dim = {"name": "Dim", "components": [{"type": "UISprite", "color": [0, 0, 0, 0.5], "raycastTarget": True,
                                          **ui.stretch()}]}
    return {"name": "Pause_Holder", "active": False,
            "components": [{"type": "UIRoot", "sortingOrder": 10}, menu],
            "children": [dim, main, shop, reset, rescue, mapp, stats]}


# ------------------------------------------------------------------ animals

# One row of the panel per kind: its caption, the count label, its buy
# method, the produce caption, the produce and value labels, its sell method.
ANIMAL_ROWS = [
    ("animals_cow", "cow_number", "BuyCows", 800, "animals_milk", "milk_q", "milk_m", "SellMilk"),
    ("animals_sheep", "sheep_number", "BuySheeps", 350, "animals_cheese", "cheese_q", "cheese_m", "SellCheese"),
    ("animals_chicken", "chicken_number", "BuyChickens", 5, "animals_eggs", "eggs_q", "eggs_m", "SellEggs"),
    ("animals_pig", "pigs_number", "BuyPigs", 500, "animals_ham", "pigs_q", "pigs_m", "sellHam"),
    ("animals_turkey", "turkeys_number", "BuyTurkeys", 85, "animals_turkey_meat", "turkeys_q", "turkeys_m",
     "sellTurkeys"),
]
MANAGER = "AnimalsManagement"


def animals_panel(ui):
    """The animal market's panel: a row per kind with its head count and buy
    button (with the price), its produce, the produce's value and the sell
    button; feeding, discarding the produce and closing below."""
    at, label = ui.at, ui.label
    w, h = 900, 560
    kids = [label("Title", "hud_animals_title", at((0.5, 1), 0, -34, w - 40, 44), size=28, color=ui.ACCENT)]
    head_y = 190
    for key, x, width in [("animals_kind", -370, 150), ("animals_count", -265, 80), ("animals_produce", 20, 130),
                          ("animals_value", 215, 90)]:
        kids.append(label("Header_" + key, key, at((0.5, 0.5), x, head_y, width, 30), size=18,
                          color=[0.75, 0.78, 0.8, 1]))
    for i, (kind, count, buy, price, produce, qty, value, sell) in enumerate(ANIMAL_ROWS):
        y = 130 - i * 62
        name = ANIMALS[i]
        kids += [
            label("Caption_" + name, kind, at((0.5, 0.5), -370, y, 150, 40), size=22, align="MiddleLeft"),
            label(count, None, at((0.5, 0.5), -265, y, 80, 40), size=24, text="0"),
            click_button(ui, "Btn" + buy, MANAGER, MANAGER, buy, at((0.5, 0.5), -170, y, 100, 48),
                         key="animals_buy", color=ui.GREEN),
            label("Price_" + name, None, at((0.5, 0.5), -85, y, 80, 40), size=18, color=ui.ACCENT,
                  text="%s §" % format(price, ",")),
            label("Produce_" + name, produce, at((0.5, 0.5), 20, y, 130, 40), size=20),
            label(qty, None, at((0.5, 0.5), 120, y, 80, 40), size=24, text="0"),
            label(value, None, at((0.5, 0.5), 215, y, 90, 40), size=24, color=ui.ACCENT, text="0"),
            click_button(ui, "Btn" + sell[0].upper() + sell[1:], MANAGER, MANAGER, sell,
                         at((0.5, 0.5), 335, y, 110, 48), key="animals_sell", color=ui.ACCENT),
        ]
    kids += [
        click_button(ui, "BtnFeedAnimals", MANAGER, MANAGER, "FeedAnimals", at((0.5, 0), -250, 44, 200, 54),
                     key="animals_feed"),
        click_button(ui, "BtnResetQuantity", MANAGER, MANAGER, "ResetQuantity", at((0.5, 0), 0, 44, 220, 54),
                     key="animals_discard", color=ui.RED),
        ui.button("BtnCloseAnimalsPanel", "BtnCloseAnimalsPanel", at((0.5, 0), 250, 44, 200, 54), key="hud_close"),
    ]
    return ui.panel("Panel_Animals", at((0.5, 0.5), 0, 0, w, h), kids, color=MENU_PANEL)


def livestock():
    """The animals' manager (its labels are the animals panel's) and the
    object the pen animals are made under."""
    p = "HUD/Panel_Animals/"
    fields = {"type": "AnimalsManagement", "main": "MainGameplay", "animals_holder": "AnimalsHolder",
              "pigs_price": HAM_PRICE, "turkey_price": TURKEY_PRICE}
    for _, count, _, _, _, qty, value, _ in ANIMAL_ROWS:
        fields[count] = p + count
        fields[qty] = p + qty
        fields[value] = p + value
    for kind in ANIMALS:
        fields[kind] = "Animals/" + kind
    return [{"name": MANAGER, "components": [fields]}, {"name": "AnimalsHolder"}]


# ------------------------------------------------------------------ camera tour

def tour():
    return {"name": "CinematicIntro", "components": [{
        "type": "CinematicIntro", "main": "MainGameplay", "main_camera": "Main Camera",
        "cam_pos_0": "CinematicIntro/CamPos0", "cam_pos_1": "CinematicIntro/CamPos1",
        "cam_pos_2": "CinematicIntro/CamPos2", "cam_pos_3": "CinematicIntro/CamPos3",
        "black_transition": "HUD/Covers/black_transition", "tutorial_panel": "HUD/Panel_Tutorial0",
        "Panel_DrivingMode": "HUD/Panel_DrivingMode"}],
        "children": [{"name": "CamPos%d" % i, "position": p, "rotation": a} for i, (p, a) in enumerate(TOUR_MARKS)]}
