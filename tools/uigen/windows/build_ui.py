"""The build progress overlay (pool "UI", asset "BuildUI": assets/Prefab/UI/BuildUI) and the tutorial's
markers (assets/Prefab/Guide/*)."""
from uigen import style as S
from uigen import ui

# The overlay is a world-space canvas: 1 canvas unit = 1/100 scene unit.
SCALE = 0.01


def res_item():
    return ui.image("ResItem", ui.rect((0, 1), (1, 1), (0, 0), (0, 52), (0.5, 1)), ui.common("Row"),
                    S.with_alpha(S.WHITE, 0.95), comps=[{"type": "LayoutElement", "preferredHeight": 52}],
                    children=[
        ui.image("img", ui.anchored("Left", 40, 40, 10, 0, pivot=(0, 0.5)), None, S.WHITE),
        ui.text("Text", ui.stretch(58, 2, 12, 2), "0/0", S.BODY, S.TEXT, align="MiddleRight", dynamic=True,
                fit=(16, S.BODY)),
    ])


def build_ui():
    layout = ui.node("layout", ui.rect((0.5, 0), (0.5, 0), (0, 0), (230, 0), (0.5, 0)), comps=[
        {"type": "VerticalLayoutGroup", "spacing": 6, "padding": [0, 0, 0, 0], "childControlWidth": True,
         "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False,
         "childAlignment": "LowerCenter"},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
    ], children=[
        ui.image("bg", ui.rect((0, 1), (1, 1), (0, 0), (0, 26), (0.5, 1)), ui.common("BarTrack"),
                 comps=[{"type": "LayoutElement", "preferredHeight": 26}], children=[
            ui.image("fill", ui.stretch(4, 4, 4, 4), ui.common("BarFill"), S.CYAN, filled="Horizontal",
                     fill_amount=0),
        ]),
        res_item(),
    ])
    boost = ui.node("Boost", ui.rect((0.5, 0), (0.5, 0), (0, 0), (150, 64), (0.5, 0)), comps=[
        ui.image_comp(ui.common("Button"), S.AMBER, True, ui.BORDERS["Button"]),
        {"type": "EventTrigger", "entries": ["PointerDown"]},
    ], children=[
        ui.image("Icon", ui.anchored("Left", 40, 40, 14, 0, pivot=(0, 0.5)), ui.common("Video"), S.TEXT),
        ui.image("Bolt", ui.anchored("Right", 44, 44, -14, 0, pivot=(1, 0.5)), "UI/Material_w1/EnergyBar", S.WHITE),
    ])
    schedule = ui.image("schedule", ui.rect((0.5, 0), (0.5, 0), (0, 0), (230, 34), (0.5, 0)), ui.common("BarTrack"),
                        active=False, children=[
        ui.image("fill", ui.stretch(5, 5, 5, 5), ui.common("BarFill"), S.AMBER, filled="Horizontal", fill_amount=0),
        ui.image("Clock", ui.anchored("Left", 40, 40, -46, 0, pivot=(0, 0.5)), ui.common("Gear"), S.AMBER),
    ])
    root = ui.node("BuildUI", ui.rect((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 300), (0.5, 0)), comps=[
        {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 10},
        {"type": "GraphicRaycaster"},
        {"type": "LookAtCameraProxy"},
    ], children=[ui.node("content", ui.stretch(), children=[layout, boost]), schedule])
    root["transform"] = {"s": [SCALE, SCALE, SCALE]}
    return root


def finger_ui():
    return ui.node("Finger_UI", ui.center(120, 120), children=[
        ui.image("Ring", ui.center(110, 110), "UI/Guide/Ring", S.WHITE),
        ui.image("Finger", ui.anchored("Center", 110, 110, 30, -40, pivot=(0.2, 0.9)), "UI/Guide/Finger", S.WHITE),
    ])


def finger_world():
    root = ui.node("Finger_World", ui.center(160, 160), comps=[
        {"type": "Canvas", "renderMode": "WorldSpace", "sortingOrder": 20}, {"type": "LookAtCameraProxy"}],
        children=[ui.image("Ring", ui.center(140, 140), "UI/Guide/Ring", S.WHITE),
                  ui.image("Finger", ui.anchored("Center", 140, 140, 36, -50, pivot=(0.2, 0.9)), "UI/Guide/Finger",
                           S.WHITE)])
    root["transform"] = {"s": [SCALE, SCALE, SCALE]}
    return root


def arrow_tip():
    return ui.node("ArrowTip", ui.center(96, 96), children=[
        ui.image("Arrow", ui.center(96, 96), "UI/Guide/ArrowTip", S.WHITE)])


def prefabs():
    return {"Prefab/UI/BuildUI": build_ui(), "Prefab/Guide/Finger_UI": finger_ui(),
            "Prefab/Guide/Finger_World": finger_world(), "Prefab/Guide/ArrowTip": arrow_tip()}
