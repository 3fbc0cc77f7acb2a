"""The ads window: the confirmation screen of every video reward, one panel per reward kind (the four timed
boosts, completing a build, an extra queue slot and the offline reward). Only the panel of the reward
asked for is shown; the code fills the amounts."""
from uigen import style as S
from uigen import ui
from uigen.draw import Sprite, fill, outlined, poly, rrect, seg, shade, vgrad

OUTLINE = "#0A1226"
CRATE = "#C98A3C"

VIDEO_COLOR = S.AMBER


def _hero(glyph, color):
    # The big emblem of a boost: a glow behind a disc with the boost's glyph.
    return ui.node("Hero", ui.center(240, 240, y=-16), children=[
        ui.image("Glow", ui.stretch(-60, -60, -60, -60), ui.common("Glow"), S.with_alpha(color, 0.55)),
        ui.image("Disc", ui.stretch(), ui.common("RoundFrame"), S.PANEL_LIGHT),
        ui.image("Icon", ui.center(150, 150), ui.common(glyph), color),
    ])


def _amount(name, material, x):
    # One material on offer: its icon and the number under it ("Iron", "glass" with child "Text").
    return ui.image(name, ui.center(96, 96, x=x, y=-66), "UI/Material_w1/" + material, children=[
        ui.text("Text", ui.anchored("Bottom", 200, 52, 0, -8, pivot=(0.5, 1)), "0", S.NUMBER, S.TEXT,
                dynamic=True, fit=(18, S.NUMBER)),
    ])


def _video_label():
    # The play glyph, and the label beside it rather than under it.
    return [ui.image("Video", ui.anchored("Left", 44, 44, 16, 0, pivot=(0, 0.5)), ui.common("Video"), S.VOID),
            ui.text("Text", ui.stretch(66, 8, 14, 8), "Watch Video", S.BUTTON, S.VOID, fit=(16, S.BUTTON))]


def _watch():
    return ui.button("button", ui.anchored("Bottom", 340, 100, 0, 44, pivot=(0.5, 0)), "", VIDEO_COLOR,
                     children=_video_label())


def _panel(name, title_key, desc_key, body, buttons):
    return ui.node(name, ui.stretch(), active=False, children=[
        ui.text("Title", ui.hband(1, 84, 0, 110, 110, pivot_y=1), title_key, S.TITLE, S.TEXT, fit=(22, S.TITLE)),
        ui.text("Desc", ui.hband(1, 100, -96, 48, 48, pivot_y=1), desc_key, S.BODY, S.TEXT_DIM, fit=(20, S.BODY)),
    ] + body + buttons)


def _boost(name, title_key, desc_key, glyph, color=VIDEO_COLOR):
    return _panel(name, title_key, desc_key, [_hero(glyph, color)], [_watch()])


def _materials():
    return [
        ui.image("Glow", ui.center(320, 320, y=0), ui.common("Glow"), S.with_alpha(S.AMBER, 0.4)),
        ui.image("Image (2)", ui.center(130, 130, y=48), "UI/Material_w1/Mateirlas_w1"),
        _amount("Iron", "Alloy", -110),
        _amount("glass", "Chip", 110),
    ]


def prefabs():
    panels = [
        _panel("Resource", "Resource Package", "Alloy and chips go straight into your lifts' stores.", _materials(),
               [_watch()]),
        _boost("Workers", "Extra Worker", "An extra worker helps out for a while.", "Plus"),
        _boost("Manager", "Manager", "The manager makes every worker twice as fast.", "Arrow"),
        _boost("Vehicle", "Flying Platform", "Workers carry twice as much.", "Platform"),
        _boost("Boost", "Complete Now", "Finish this build at once.", "Bolt", S.CYAN),
        # Two blanks in the name: the code looks the panel up by it.
        _boost("Waiting  List", "Extra Queue Slot", "Queue one more order for 5 minutes.", "Plus", S.CYAN),
        _panel("Offline", "Offline Reward", "While you were away, the lifts kept working.", _materials(), [
            ui.button("btnCollect", ui.anchored("Bottom", 230, 100, -140, 44, pivot=(0.5, 0)), "Collect",
                      S.PANEL_LIGHT),
            _offline_watch(),
        ]),
    ]
    # "BG/Top/btnClose" is where the code finds the close button, so the panel sits at the top level.
    bg = ui.panel("BG", ui.center(660, 640), title_key="", children=panels)
    # A canvas made small by a large interface scale: the panel as large as the screen leaves room for.
    bg["components"].append({"type": "FitInParent", "margin": 20})
    win = ui.window("Win_AdsWindow", "AdsWindow", kind="Modal", anim="ScaleAndAlpha", mask=True,
                    children=[bg])
    return {"UI/Win_AdsWindow": ui.readable(win)}


def _offline_watch():
    # Watching doubles the offline reward: the button says so with a "x2" tag.
    return ui.button("button", ui.anchored("Bottom", 300, 100, 130, 44, pivot=(0.5, 0)), "", VIDEO_COLOR,
                     children=_video_label() + [
                      ui.image("Double", ui.anchored("TopRight", 76, 48, 14, 18, pivot=(1, 1)), ui.common("Button"),
                               S.DANGER, children=[
                                   ui.text("Text", ui.stretch(), "x2", S.SMALL, S.TEXT, dynamic=True,
                                           fit=(16, S.SMALL))]),
                  ])


def _package(img):
    # The resources package: a crate with an alloy ingot and a chip showing over its rim.
    alloy, chip = S.MATERIAL["Alloy"], S.MATERIAL["Chip"]
    outlined(img, poly([(20, 34), (34, 16), (56, 16), (66, 34)]), vgrad(shade(alloy, 0.35), shade(alloy, -0.2), 16, 34),
             OUTLINE, 3.0)
    outlined(img, rrect(52, 12, 78, 38, 4), vgrad(shade(chip, 0.35), shade(chip, -0.2), 12, 38), OUTLINE, 3.0)
    outlined(img, rrect(12, 34, 84, 86, 7), vgrad(shade(CRATE, 0.3), shade(CRATE, -0.3), 34, 86), OUTLINE, 3.0)
    fill(img, rrect(12, 34, 84, 44, 5), shade(CRATE, 0.45))
    for x in (30, 66):
        fill(img, seg(x, 46, x, 82, 4), shade(CRATE, -0.45))


def sprites():
    # "Mateirlas" is the name the package icon is looked up by.
    return {"Atlas/UI/Material_w%d/Mateirlas_w%d" % (fid, fid): Sprite(96, 96, _package) for fid in (1, 2, 3)}
