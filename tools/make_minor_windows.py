#!/usr/bin/env python3
"""Writes the prefabs of the small windows (satellite, tip, next world and its mask, new worker,
settings, language, rating, sidebar), the guide window, the developer panel and their list templates.
Same palette, sizes and node format as tools/UI_STYLE.md; the shared sprites ("UI/Common", "UI/Guide")
and the tutorial's pointing markers come with tools/make_ui.py. Deterministic; --check compares instead of writing
(exit 1 on any difference); --assets DIR writes under another assets folder."""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

sys.path.insert(0, HERE)
# One palette and one set of layout helpers with the main windows' generator (tools/UI_STYLE.md).
from uigen.style import AMBER, BODY, BUTTON, CYAN, LOCKED, MATERIAL, NUMBER, PANEL_LIGHT, SMALL, TEXT  # noqa: E402
from uigen.style import TEXT_DIM, TITLE, VOID, WHITE  # noqa: E402
from uigen.ui import ANCHORS, BORDERS, COMMON, UI_LAYER, _num, _vec, anchored, center, hband  # noqa: E402
from uigen.ui import readable, rect, stretch  # noqa: E402


def node(name, rt=None, comps=None, children=None, active=True):
    n = {"name": name, "layer": UI_LAYER}
    if not active:
        n["active"] = False
    n["components"] = ([rt] if rt else []) + list(comps or [])
    if children:
        n["children"] = list(children)
    return n


def image_comp(sprite=None, color=WHITE, raycast=False, sliced=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = "Atlas/" + sprite
    if sliced is not None:
        c["imageType"] = "Sliced"
        c["border"] = list(sliced) if isinstance(sliced, (list, tuple)) else [sliced] * 4
    return c


def image(name, rt, sprite=None, color=WHITE, raycast=False, children=None, active=True, comps=None):
    sliced = None
    if sprite and sprite.startswith(COMMON) and sprite[len(COMMON):] in BORDERS:
        sliced = BORDERS[sprite[len(COMMON):]]
    return node(name, rt, [image_comp(sprite, color, raycast, sliced)] + list(comps or []), children, active)


def text(name, rt, key="", size=BODY, color=TEXT, align="MiddleCenter", fit=None, dynamic=False,
         active=True, children=None):
    """A static text carries a LangProxy (its key follows the language); a dynamic one is set by code."""
    lo, hi = fit if fit else (min(20, size), size)
    c = {"type": "Text", "text": key, "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": lo,
         "resizeTextMaxSize": hi, "verticalOverflow": "Truncate"}
    comps = [c]
    if not dynamic and key:
        comps.append({"type": "LangProxy"})
    return node(name, rt, comps, children, active)


def button_comp():
    return {"type": "Button", "interactable": True, "transition": "ColorTint", "pressedColor": "#C8C8C8",
            "disabledColor": "#B4B4B4"}


def button(name, rt, key="", color=CYAN, size=BUTTON, dynamic=False, children=None, active=True,
           text_color=TEXT):
    kids = [image("shadow", stretch(0, -6, 0, 6), COMMON + "ButtonShadow", "#00000070")]
    if key or dynamic:
        # The sprite's rounded ends and shadow take about 20 px a side: the label keeps inside the body.
        kids.append(text("Text", stretch(26, 8, 26, 8), key, size, text_color, dynamic=dynamic, fit=(16, size)))
    kids += list(children or [])
    return node(name, rt, [image_comp(COMMON + "Button", color, True, BORDERS["Button"]), button_comp()],
                kids, active)


def close_button(name="btnClose", rt=None):
    return node(name, rt or anchored("Right", 88, 88, -10, 0, pivot=(1, 0.5)),
                [image_comp(COMMON + "Round", "#FFFFFF00", True), button_comp()],
                [image("Icon", center(40, 40), COMMON + "Close", TEXT)])


def title_bar(title_key, close=True, h=84):
    top = [text("Title", stretch(100, 0, 100, 0), title_key, TITLE, TEXT, fit=(22, TITLE))]
    if close:
        top.append(close_button())
    return image("Top", hband(1, h, 0, 0, 0, pivot_y=1), COMMON + "PanelTitle", children=top)


def panel(name, rt, children=None):
    """A window body; it shrinks evenly on a screen too short or narrow for it (FitInParent)."""
    return image(name, rt, COMMON + "Panel", raycast=True, children=children, comps=[{"type": "FitInParent"}])


def window(file_name, component, kind="Modal", anim="ScaleAndAlpha", close_anim=None, mask=True,
           close_on_empty=False, group=0, anim_time=0.25, children=None, fields=None):
    info = {"type": "WindowInfo", "windowType": kind, "openAnimType": anim,
            "closeAnimType": close_anim if close_anim else anim, "animTime": anim_time,
            "closeOnEmpty": close_on_empty, "mask": mask, "group": group}
    comp = {"type": component}
    comp.update(fields or {})
    return node(file_name, stretch(), [info, comp], children)


def nested(name, prefab, active=True):
    n = {"name": name, "prefab": prefab}
    if not active:
        n["active"] = False
    return n


# ---- windows -------------------------------------------------------------------------------------

def gold_item_window():
    def item(name, material):
        return text(name, rect((0.5, 0.5), (0.5, 0.5), (0, -50), (150, 56)), "", NUMBER, TEXT, dynamic=True,
                    fit=(20, NUMBER), children=[
                        image("Frame", center(120, 120, y=92), COMMON + "IconFrame", PANEL_LIGHT),
                        image("imgM", center(96, 96, y=92), "UI/Material_w1/" + material)])
    row = {"type": "HorizontalLayoutGroup", "spacing": 36, "childAlignment": "MiddleCenter",
           "childControlWidth": False, "childControlHeight": False, "childForceExpandWidth": False,
           "childForceExpandHeight": False, "padding": {"left": -100, "right": 0, "top": 0, "bottom": 0}}
    root = panel("Root", center(640, 600), children=[
        image("Glow", center(420, 420, y=190), COMMON + "Glow", "#FFB93855"),
        image("title", hband(1, 84, 0, 0, 0, pivot_y=1), COMMON + "PanelTitle", children=[
            text("txtTitle", stretch(40, 0, 40, 0), "Abandoned Satellite", TITLE, TEXT, fit=(22, TITLE))]),
        text("txtTip", hband(1, 90, -110, 50, 50, pivot_y=1), "Salvage its cargo for your station.", BODY,
             TEXT_DIM, fit=(20, BODY)),
        # Centred between the three-item (-100) and two-item (-17) offsets the window sets.
        node("Item", rect((0, 0.5), (1, 0.5), (29, -40), (-80, 240)), [row], [
            item("txtCount (1)", "Alloy"), item("txtCount", "Chip"), item("txtCount (2)", "EnergyBar")]),
        button("btnOK", anchored("Bottom", 300, 96, 0, 48), "Collect", AMBER, text_color=VOID),
    ])
    return window("Win_GoldItemWindow", "GoldItemWindow", children=[root])


def tip_window():
    # 300 above the centre of a phone's 1334, as a share of the height: a short landscape screen keeps it on.
    # Narrower than the tip and its margins: the width there is.
    wide = rect((0, 0.725), (1, 0.725), (0, 0), (-48, 120))
    narrow = {"type": "CompactRect", "places": [{k: v for k, v in wide.items() if k != "type"}]}
    narrow["places"][0].update({"maxWidth": 668, "pivot": [0.5, 0.5]})
    root = node("Root", anchored((0.5, 0.725), 620, 120, 0, 0, pivot=(0.5, 0.5)), comps=[narrow], children=[
        node("btnClose", stretch(), [image_comp(None, "#00000000", True), button_comp()]),
        image("imgBG", stretch(), COMMON + "Panel", children=[
            text("txtTitle", stretch(30, 10, 30, 10), "", BODY, TEXT, dynamic=True, fit=(20, BODY))]),
    ])
    return window("Win_ZoMsgTipWindow", "ZoMsgTipWindow", kind="Tips", anim="ScaleAndAlpha", close_anim="Alpha",
                  mask=False, anim_time=0.2, children=[root])


def new_world_window():
    bg = panel("BG", center(640, 640), children=[
        title_bar("Next World"),
        image("Glow", center(360, 360, y=70), COMMON + "Glow", "#2EC8FF66"),
        image("Planet", center(200, 200, y=70), COMMON + "Planet", WHITE),
        text("txtDesc", hband(0, 80, 212, 50, 50, pivot_y=0), "The station is complete! Travel to the next world?",
             BODY, TEXT_DIM, fit=(20, BODY)),
        # Where the time-lapse went, or why it could not be saved; set by code.
        text("txtTimelapse", hband(0, 64, 146, 30, 30, pivot_y=0), "", SMALL, CYAN, fit=(SMALL, SMALL), dynamic=True),
        # The secondary action on the left, its progress filling the button from the left.
        button("btnTimelapse", anchored("Bottom", 270, 96, -148, 48), "Save time-lapse", PANEL_LIGHT, text_color=TEXT,
               children=[node("Fill", stretch(8, 8, 8, 8), [dict(image_comp(None, "#2EC8FF70"), imageType="Filled",
                                                                   fillMethod="Horizontal", fillOrigin=0,
                                                                   fillAmount=0)])]),
        button("button", anchored("Bottom", 270, 96, 148, 48), "Go", CYAN, text_color=VOID),
    ])
    # The fill goes under the label, not over it.
    save = next(c for c in bg["children"] if c["name"] == "btnTimelapse")
    save["children"].insert(1, save["children"].pop())
    return window("Win_NewWorldWindow", "NewWorldWindow", children=[bg])


def world_mask_window():
    def shutter(name, top):
        pivot_y = 1 if top else 0
        return image(name, rect((0, 0.5 if top else 0), (1, 1 if top else 0.5), (0, 0), (0, 0), (0.5, pivot_y)),
                     None, VOID, raycast=True, children=[
                         image("Edge", hband(0 if top else 1, 6, 0, 0, 0, pivot_y=0 if top else 1), None, CYAN)])

    grow = [[0, 1, 0, 1], [0.6, 1, 1, 1]]
    shrink = [[0, 1, 1, 1], [0.6, 1, 0, 1]]
    animator = {
        "type": "Animator", "defaultState": "Hidden",
        "parameters": {"Close": "trigger", "Open": "trigger"},
        "clips": [
            {"name": "Hidden", "length": 0.1, "loop": False, "tracks": [
                {"path": "Top", "property": "scale", "keys": [[0, 1, 0, 1]]},
                {"path": "Bottom", "property": "scale", "keys": [[0, 1, 0, 1]]}]},
            {"name": "worldMaskUI_appear", "length": 0.6, "loop": False, "tracks": [
                {"path": "Top", "property": "scale", "keys": grow},
                {"path": "Bottom", "property": "scale", "keys": grow}]},
            {"name": "worldMaskUI_disappear", "length": 0.6, "loop": False, "tracks": [
                {"path": "Top", "property": "scale", "keys": shrink},
                {"path": "Bottom", "property": "scale", "keys": shrink}]},
        ],
        "transitions": [
            {"from": "Any", "to": "worldMaskUI_appear", "conditions": [{"param": "Close"}]},
            {"from": "Any", "to": "worldMaskUI_disappear", "conditions": [{"param": "Open"}]},
        ],
    }
    root = node("Root", stretch(), children=[
        node("worldMask", stretch(), [animator], [shutter("Top", True), shutter("Bottom", False)])])
    # Its own group: the world switch behind it closes group 0, the curtain must stay.
    return window("Win_WorldMaskWindow", "WorldMaskWindow", kind="System", anim="None", mask=False, group=9,
                  children=[root])


def reveal_window():
    root = panel("Root", center(620, 620), children=[
        title_bar("New Worker", close=False),
        image("Glow", center(360, 360, y=60), COMMON + "Glow", "#2EC8FF66"),
        image("Worker", center(180, 180, y=60), COMMON + "Worker", WHITE),
        text("txtDesc", hband(0, 100, 160, 50, 50, pivot_y=0), "A new worker has arrived through the portal!", BODY,
             TEXT_DIM, fit=(20, BODY)),
        button("btnClose", anchored("Bottom", 280, 96, 0, 44), "OK", CYAN, text_color=VOID),
    ])
    return window("Win_RevealWindow", "RevealWindow", children=[root])


def switch(name, rt):
    return node(name, rt, [image_comp(None, "#00000000", True), button_comp()], [
        image("Off", stretch(), COMMON + "Button", LOCKED, children=[
            image("Knob", anchored("Left", 56, 56, 8, 0), COMMON + "Round", TEXT)]),
        image("On", stretch(), COMMON + "Button", CYAN, children=[
            image("Knob", anchored("Right", 56, 56, -8, 0), COMMON + "Round", WHITE)]),
    ])


def settings_window():
    # An authored control opens the language choice.
    lang_button = button("btnLanguage", anchored("Bottom", 360, 90, 0, 40), "Language", PANEL_LIGHT)
    lang_button["components"].append({"type": "OpenWindowProxy", "window": "LanguageWindow"})

    def row(name, y, children):
        return image(name, hband(1, 100, y, 40, 40, pivot_y=1), COMMON + "Row", PANEL_LIGHT, children=children)

    def label(key, right):
        # Left margin 20, the controls keep `right` on the other side.
        return text("Label", rect((0, 0), (1, 1), ((20 - right) / 2, 0), (-(20 + right), 0)), key, BUTTON, TEXT,
                    align="MiddleLeft", fit=(20, BUTTON))

    def switch_row(name, key, y):
        return row(name, y, [label(key, 160), switch("btn" + name, anchored("Right", 130, 72, -24, 0))])

    def step(name, glyph, x):
        return node(name, anchored("Right", 80, 72, x, 0), [image_comp(COMMON + "Button", CYAN, True, BORDERS["Button"]),
                                                           button_comp()],
                    [text("Text", stretch(), glyph, TITLE, VOID, dynamic=True, fit=(24, TITLE))])

    # The interface scale steps by ten percent between its limits; the value sits between the two steps.
    scale_row = row("Scale", -568, [
        label("Interface Scale", 310),
        step("btnScaleDown", "\u2212", -222),
        text("txtScale", anchored("Right", 110, 72, -108, 0), "100%", BUTTON, TEXT, dynamic=True, fit=(20, BUTTON)),
        step("btnScaleUp", "+", -24)])
    # Where a screen has no room for the chosen scale, the note under it tells what it allows.
    scale_note = text("txtScaleNote", hband(1, 40, -674, 50, 50, pivot_y=1), "", SMALL, TEXT_DIM, dynamic=True,
                      fit=(16, SMALL), active=False)
    root = panel("Root", center(620, 870), children=[
        title_bar("Settings"),
        switch_row("Music", "Music", -104),
        switch_row("Sound", "Sound", -220),
        switch_row("Motion", "Reduced Motion", -336),
        switch_row("Marks", "Colour-Blind Marks", -452),
        scale_row,
        scale_note,
        lang_button,
    ])
    fields = {"mBtnClose": "Root/Top/btnClose"}
    for name in ("Music", "Sound", "Motion", "Marks"):
        fields["mBtn" + name] = "Root/%s/btn%s" % (name, name)
        fields["mImg%sOn" % name] = "Root/%s/btn%s/On" % (name, name)
        fields["mImg%sOff" % name] = "Root/%s/btn%s/Off" % (name, name)
    fields.update({"mBtnScaleDown": "Root/Scale/btnScaleDown", "mBtnScaleUp": "Root/Scale/btnScaleUp",
                   "mTxtScale": "Root/Scale/txtScale", "mTxtScaleNote": "Root/txtScaleNote"})
    return window("Win_SettingsWindow", "SettingsWindow", close_on_empty=True, children=[root], fields=fields)


def language_button():
    return button("Button", rect((0, 1), (0, 1), (0, 0), (270, 84), (0, 1)), "", PANEL_LIGHT, BUTTON,
                  dynamic=True)


def language_window():
    grid = {"type": "GridLayoutGroup", "cellSize": [270, 84], "spacing": [20, 16], "startCorner": "UpperLeft",
            "startAxis": "Horizontal", "childAlignment": "UpperCenter", "constraint": "FixedColumnCount",
            "constraintCount": 2, "padding": {"left": 0, "right": 0, "top": 12, "bottom": 12}}
    bg = panel("BG", center(640, 940), children=[
        title_bar("Language"),
        node("Bg", stretch(24, 24, 24, 108), children=[
            node("Layout", stretch(), [grid], [nested("Button", "UI/Prefab/LanguageButton", active=False)])]),
    ])
    return window("Win_LanguageWindow", "LanguageWindow", close_on_empty=True,
                  children=[node("Root", stretch(), children=[bg])])


def rate_window():
    root = panel("Root", center(620, 480), children=[
        title_bar("Rate Us", close=False),
        text("txtDesc", center(540, 150, y=20), "Do you enjoy building your station?", BODY, TEXT_DIM,
             fit=(20, BODY)),
        node("Manager", stretch(), children=[
            button("btnYes", anchored("Bottom", 240, 96, -135, 44), "Yes", CYAN, text_color=VOID),
            button("btnNo", anchored("Bottom", 240, 96, 135, 44), "No", LOCKED)]),
    ])
    return window("Win_RateWindow", "RateWindow", children=[root])


def sidebar_window():
    root = panel("Root", center(600, 360), children=[
        title_bar("Free"),
        image("Glow", center(240, 240, y=-40), COMMON + "Glow", "#FFB93855"),
        image("Icon", center(120, 120, y=-40), COMMON + "Video", AMBER),
    ])
    return window("Win_SidebarRewardWindow", "SidebarRewardWindow", close_on_empty=True, children=[root])


def guide_window():
    def talk(name, end):
        kids = [text("txtTitle", hband(1, 56, -16, 36, 36, pivot_y=1), "", BUTTON, CYAN, align="MiddleLeft",
                     dynamic=True, fit=(20, BUTTON)),
                text("txtDesc", stretch(36, 60 if end else 24, 36, 76), "", BODY, TEXT, align="UpperLeft",
                     dynamic=True, fit=(20, BODY))]
        if end:
            kids.append(text("txtEnd", hband(0, 44, 16, 36, 36, pivot_y=0), "", SMALL, TEXT_DIM,
                             align="MiddleRight", dynamic=True, fit=(18, SMALL)))
        return node(name, stretch(), active=False, children=[
            image("Hint_bg", hband(0, 300, 170, 30, 30, pivot_y=0), COMMON + "Panel", raycast=True, children=kids)])

    func = node("Hint03", stretch(), active=False, children=[
        image("Hint_bg", hband(0, 220, 170, 30, 30, pivot_y=0), COMMON + "Panel", raycast=True),
        button("BtnOk", anchored("Bottom", 240, 90, 0, 200), "OK", CYAN, text_color=VOID)])
    root = node("Root", stretch(), children=[node("Hints", stretch(), children=[
        talk("Hint01", False), talk("Hint02", True), func])])
    return window("Win_GuideWindow", "GuideWindow", kind="Tips", anim="Alpha", mask=False, children=[root])


def cheating_entry():
    return button("Button", rect((0, 1), (1, 1), (0, 0), (0, 76), (0.5, 1)), "", PANEL_LIGHT, 26, dynamic=True)


def cheating_window():
    column = {"type": "VerticalLayoutGroup", "spacing": 12, "childAlignment": "UpperCenter",
              "childControlWidth": True, "childControlHeight": False, "childForceExpandWidth": True,
              "childForceExpandHeight": False, "padding": {"left": 0, "right": 0, "top": 0, "bottom": 0}}
    root = panel("Root", center(600, 1040), children=[
        image("Top", hband(1, 84, 0, 0, 0, pivot_y=1), COMMON + "PanelTitle", children=[
            text("Title", stretch(40, 0, 40, 0), "Developer", TITLE, AMBER, dynamic=True, fit=(22, TITLE))]),
        node("Cheating", stretch(30, 140, 30, 108), [column], [nested("Button", "UI/Prefab/CheatingEntry")]),
        button("Button", anchored("Bottom", 280, 90, 0, 30), "Close", LOCKED),
    ])
    return window("Win_CheatingWindow", "CheatingWindow", children=[root])


def outputs():
    prefabs = {
        "UI/Win_GoldItemWindow": gold_item_window(),
        "UI/Win_ZoMsgTipWindow": tip_window(),
        "UI/Win_NewWorldWindow": new_world_window(),
        "UI/Win_WorldMaskWindow": world_mask_window(),
        "UI/Win_RevealWindow": reveal_window(),
        "UI/Win_SettingsWindow": settings_window(),
        "UI/Win_LanguageWindow": language_window(),
        "UI/Win_RateWindow": rate_window(),
        "UI/Win_SidebarRewardWindow": sidebar_window(),
        "UI/Win_GuideWindow": guide_window(),
        "UI/Win_CheatingWindow": cheating_window(),
        "UI/Prefab/LanguageButton": language_button(),
        "UI/Prefab/CheatingEntry": cheating_entry(),
    }
    return {path + ".prefab.json": (json.dumps(readable(n), indent=1, ensure_ascii=False) + "\n").encode("utf-8")
            for path, n in prefabs.items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--check", action="store_true", help="compare, write nothing")
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(HERE), "assets"))
    a = ap.parse_args()
    bad = []
    files = outputs()
    for rel, data in sorted(files.items()):
        path = os.path.join(a.assets, rel)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if a.check:
            bad.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if a.check:
        if bad:
            print("make_minor_windows: %d file(s) differ, run tools/make_minor_windows.py:" % len(bad))
            for rel in bad:
                print("  " + rel)
            return 1
        print("make_minor_windows: %d files up to date" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
