"""The build progress overlay (pool "UI", asset "BuildUI": assets/Prefab/UI/BuildUI), its own glyphs
("UI/BuildUI/*") and the tutorial's markers (assets/Prefab/Guide/*).

The overlay is a screen-space canvas of its own, drawn under every window: the code projects the build's
anchor point to the screen and puts the face shown ("content" or "schedule") there, kept inside the
screen's safe margins, so it reads at the same size wherever the camera looks. The material face is a
card: the delivered fill, one row per material, a small tail pointing down at the build, and the amber
boost offer above it."""
from uigen import style as S
from uigen import ui
from uigen.draw import Sprite, circle, fill, poly, ring, seg, union

PACK = "UI/BuildUI/"
# The tutorial's world marker is a world-space canvas: 1 canvas unit = 1/100 scene unit.
SCALE = 0.01

# Reference pixels; BuildUIView.cpp reads the sizes it needs from the rects themselves.
CARD_W = 264
ROW_H = 52
BAR_H = 24
TAIL_H = 20
BOOST_W, BOOST_H = 264, 88  # the touch area; the pill drawn inside it is 72 high
PAD = [18, 18, 16, 16]  # left, right, top, bottom


def res_item():
    # "img" and "Text" are what the code finds: the material's icon and its "delivered/needed".
    return ui.node("ResItem", ui.rect((0, 1), (1, 1), (0, 0), (0, ROW_H), (0.5, 1)),
                   comps=[{"type": "LayoutElement", "preferredHeight": ROW_H}], children=[
        ui.image("img", ui.anchored("Left", 56, 56, -4, 0, pivot=(0, 0.5)), None, S.WHITE),
        ui.text("Text", ui.stretch(60, 0, 2, 0), "0/0", S.NUMBER, S.TEXT, align="MiddleRight", dynamic=True,
                fit=(22, S.NUMBER)),
    ])


def build_ui():
    # The card: its height follows the rows (content-size fitter), its bottom sits on the tail.
    layout = ui.node("layout", ui.rect((0.5, 0), (0.5, 0), (0, TAIL_H - 2), (CARD_W, 0), (0.5, 0)), comps=[
        ui.image_comp(ui.common("Panel"), S.WHITE, True, ui.BORDERS["Panel"]),
        {"type": "VerticalLayoutGroup", "spacing": 8, "padding": PAD, "childControlWidth": True,
         "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False,
         "childAlignment": "UpperCenter"},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
    ], children=[
        ui.image("bg", ui.rect((0, 1), (1, 1), (0, 0), (0, BAR_H), (0.5, 1)), ui.common("BarTrack"),
                 comps=[{"type": "LayoutElement", "preferredHeight": BAR_H}], children=[
            ui.image("fill", ui.stretch(3, 3, 3, 3), ui.common("BarFill"), S.CYAN, filled="Horizontal",
                     fill_amount=0),
        ]),
        res_item(),
    ])
    tail = ui.image("Tail", ui.anchored("Bottom", 40, TAIL_H, 0, 0, pivot=(0.5, 0)), PACK + "Tail", S.WHITE)
    # Placed right above the card by the code; the pivot below the rect leaves a gap over the card.
    boost = ui.node("Boost", ui.rect((0.5, 0), (0.5, 0), (0, 0), (BOOST_W, BOOST_H), (0.5, -0.1)), comps=[
        ui.image_comp(None, S.with_alpha(S.WHITE, 0), True),
        {"type": "EventTrigger", "entries": ["PointerDown"]},
    ], children=[
        ui.image("shadow", ui.stretch(0, 2, 0, 14), ui.common("ButtonShadow"), "#00000070"),
        ui.image("Bg", ui.stretch(0, 8, 0, 8), ui.common("Button"), S.AMBER),
        ui.image("Icon", ui.anchored("Left", 44, 44, 16, 0, pivot=(0, 0.5)), ui.common("Video"), S.VOID),
        ui.text("Text", ui.stretch(66, 12, 16, 12), "Complete Now", S.SMALL, S.VOID, fit=(16, S.SMALL)),
    ])
    content = ui.node("content", ui.rect((0.5, 0.5), (0.5, 0.5), (0, 0), (CARD_W, 0), (0.5, 0)),
                      children=[tail, layout, boost])
    # The timer face: a slim pill with a clock, over its build's queue marker.
    schedule = ui.image("schedule", ui.rect((0.5, 0.5), (0.5, 0.5), (0, 0), (240, 56), (0.5, 0)),
                        ui.common("Panel"), S.WHITE, active=False, sliced=[26, 26, 26, 26], children=[
        ui.image("Clock", ui.anchored("Left", 36, 36, 12, 0, pivot=(0, 0.5)), PACK + "Clock", S.AMBER),
        ui.image("track", ui.stretch(56, 16, 16, 16), ui.common("BarTrack")),
        ui.image("fill", ui.stretch(59, 19, 19, 19), ui.common("BarFill"), S.AMBER, filled="Horizontal",
                 fill_amount=0),
    ])
    return ui.node("BuildUI", ui.rect((0.5, 0.5), (0.5, 0.5), (0, 0), (750, 1334)), comps=[
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": -10},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [750, 1334],
         "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"},
        {"type": "CanvasGroup"},
    ], children=[content, schedule])


def _tail(img):
    # A rounded triangle pointing down, in the card's body colour with its light border.
    w, h = img.w, img.h
    tri = poly([(2, 0), (w - 2, 0), (w / 2, h - 3)])
    fill(img, tri, "#5C7CB8E6")
    fill(img, poly([(6, 0), (w - 6, 0), (w / 2, h - 7)]), "#0E1830F5")


def _clock(img):
    c = img.w / 2
    fill(img, ring(c, c, c - 6, 5), "#FFFFFF")
    fill(img, union(seg(c, c, c, c - 15, 5), seg(c, c, c + 11, c + 4, 5)), "#FFFFFF")
    fill(img, circle(c, c, 4), "#FFFFFF")


def sprites():
    return {"Atlas/" + PACK + "Tail": Sprite(80, 40, _tail), "Atlas/" + PACK + "Clock": Sprite(64, 64, _clock)}


def finger_ui():
    return ui.node("Finger_UI", ui.center(120, 120), children=[
        ui.image("Ring", ui.center(110, 110), "UI/Guide/Ring", S.WHITE),
        # The fingertip just below and right of the button's middle: the hand covers less of its label.
        ui.image("Finger", ui.anchored("Center", 96, 96, 16, -14, pivot=(0.2, 0.9)), "UI/Guide/Finger", S.WHITE),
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
    return {"Prefab/UI/BuildUI": ui.readable(build_ui()), "Prefab/Guide/Finger_UI": finger_ui(),
            "Prefab/Guide/Finger_World": finger_world(), "Prefab/Guide/ArrowTip": arrow_tip()}
