"""The notice of how the game is being saved (component SaveNotice): a band
above the dashboard, between the minimap's column and the pedals, over
everything else (HUD, pause menu, covers),
shown only while progress is not being saved or just after a damaged save
was restored or replaced. Used by the gameplay and main menu scenes."""

BAND = [0.55, 0.1, 0.08, 0.92]


def notice():
    text = {"name": "SaveNoticeText", "active": False, "components": [
        {"type": "UISprite", "color": BAND, "cornerRadius": 8,
         "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "offsetMin": [-355, 122], "offsetMax": [355, 164]},
    ], "children": [
        {"name": "SaveNoticeLabel", "components": [
            {"type": "UILabel", "fontSize": 17, "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
             "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [12, 0], "offsetMax": [-12, 0]}]},
    ]}
    return {"name": "SaveNotice", "components": [
        {"type": "UIRoot", "sortingOrder": 30},
        {"type": "SaveNotice", "text": "SaveNotice/SaveNoticeText/SaveNoticeLabel", "band": "SaveNotice/SaveNoticeText"},
    ], "children": [text]}
