"""The platform layer's pieces ("Prefab/Platform/*"), placed by the ad placement manager on its own overlay
canvas (reference 750 x 1350): the first-start privacy dialog and the user agreement, the advertisement
tip, the log viewer and its row, the two reward boxes (portrait and landscape, two looks each) and the
desktop's stand-in advertisements and exit question. The code finds the parts by the names used here."""
from uigen import style as S
from uigen import ui

P = "Prefab/Platform/"
STAND_IN = "#3A2A5A"  # the stand-in ads' own violet, so nobody mistakes them for the game's panels


def _dim(alpha=0.72):
    # Takes every tap behind the piece.
    return ui.image("Dim", ui.stretch(), ui.common("Dim"), S.with_alpha(S.VOID, alpha), raycast=True)


def _root(name, comps, children):
    return ui.node(name, ui.stretch(), comps=comps, children=children)


def _link(name, rt, key):
    # A text button in the cyan of links, no body of its own.
    return ui.node(name, rt, [ui.image_comp(ui.common("Dim"), "#FFFFFF01", True), ui.button_comp()],
                   [ui.text("Text", ui.stretch(), key, S.BODY, S.CYAN, fit=(18, S.BODY))])


def first_start_tip():
    panel = ui.panel("Panel", ui.center(660, 820), title_key="", close=False, children=[
        ui.text("Title", ui.hband(1, 84, 0, 40, 40, pivot_y=1), "Privacy and User Agreement", 34, S.TEXT,
                wrap=False, fit=(20, 34)),
        ui.image("Glow", ui.anchored("Top", 260, 260, 0, -70, pivot=(0.5, 1)), ui.common("Glow"),
                 S.with_alpha(S.CYAN, 0.35)),
        ui.image("Shield", ui.anchored("Top", 120, 120, 0, -140, pivot=(0.5, 1)), ui.common("Lock"), S.CYAN),
        ui.text("Desc", ui.hband(1, 250, -280, 48, 48, pivot_y=1),
                "Before you start building, please read the User Agreement and the Privacy Policy. "
                "Tap Agree to accept them and start the game.", S.BODY, S.TEXT_DIM, fit=(20, S.BODY)),
        _link("BtnUserAgreement", ui.anchored("Bottom", 280, 72, -150, 200, pivot=(0.5, 0)), "User Agreement"),
        _link("BtnPrivacyPolicy", ui.anchored("Bottom", 280, 72, 150, 200, pivot=(0.5, 0)), "Privacy Policy"),
        ui.button("BtnDisagree", ui.anchored("Bottom", 250, 100, -145, 48, pivot=(0.5, 0)), "Disagree", S.LOCKED),
        ui.button("BtnAgree", ui.anchored("Bottom", 250, 100, 145, 48, pivot=(0.5, 0)), "Agree", S.CYAN),
    ])
    return _root("FirstStartTip", [{"type": "PrivacyPolicy"}], [_dim(), panel])


AGREEMENT_KEYS = [
    "This agreement is made between you and {OperatingCompany}, the operator of this game.",
    "The game stores your progress on this device only. It shows advertisements; watching a video is always your choice.",
    "We do not sell your personal data. The advertisement partners may use an advertising identifier as their own privacy policies describe.",
    "Questions or requests: write to {OperatingCompanyEmail} or to {OperatingCompanyAddr}.",
]


def user_agreement():
    body = ui.text("Content", ui.rect((0, 1), (1, 1), (0, 0), (-40, 1500), (0.5, 1)), "\n".join(AGREEMENT_KEYS),
                   S.SMALL, S.TEXT, align="UpperLeft", dynamic=True, fit=(S.SMALL, S.SMALL))
    content = ui.node("Content", ui.rect((0, 1), (1, 1), (0, 0), (0, 1500), (0.5, 1)), children=[body])
    viewport = ui.node("Viewport", ui.stretch(), comps=[
        ui.image_comp(None, "#FFFFFF01", True), {"type": "RectMask2D"}], children=[content])
    scroll = ui.node("Scroll View", ui.center(600, 840, y=0), comps=[
        {"type": "ScrollRect", "horizontal": False, "vertical": True, "movementType": "Clamped",
         "content": "Viewport/Content", "viewport": "Viewport", "inertia": True}], children=[viewport])
    panel = ui.panel("Panel", ui.center(660, 1060), title_key="User Agreement", close=False)
    close = ui.node("BtnClose", ui.anchored("Center", 88, 88, 276, 486),
                    [ui.image_comp(ui.common("Round"), "#FFFFFF00", True), ui.button_comp()],
                    [ui.image("Icon", ui.center(40, 40), ui.common("Close"), S.TEXT)])
    # The credits line: the operator and the project id, filled from the build's identity.
    credits = ui.node("Auther", ui.anchored("Center", 600, 44, 0, -486), comps=[{"type": "Auther"}], children=[
        ui.text("auther", ui.rect((0, 0), (0.6, 1), (0, 0), (0, 0)), "", 20, S.TEXT_DIM, align="MiddleLeft",
                dynamic=True, fit=(16, 20)),
        ui.text("auther_number", ui.rect((0.6, 0), (1, 1), (0, 0), (0, 0)), "", 20, S.TEXT_DIM,
                align="MiddleRight", dynamic=True, fit=(16, 20))])
    return _root("UserAgreement", [{"type": "PrivacyPolicy"}], [_dim(0.5), panel, scroll, close, credits])


def ad_tip():
    return ui.node("ADTip", ui.anchored("Center", 620, 110, 0, -260), children=[
        ui.image("Bg", ui.stretch(), ui.common("Button"), S.with_alpha(S.PANEL, 0.92)),
        ui.text("Text", ui.stretch(28, 10, 28, 10), "", S.BODY, S.TEXT, dynamic=True, fit=(18, S.BODY)),
    ])


ROW_H = 44
ROWS = 20


def log_view():
    panel = ui.panel("Panel", ui.stretch(16, 16, 16, 16), title_key="Log", children=[
        ui.image("ListBg", ui.rect((0, 1), (1, 1), (0, -96), (-32, ROW_H * ROWS + 8), (0.5, 1)),
                 ui.common("Row"), S.VOID),
        ui.node("List", ui.rect((0, 1), (1, 1), (0, -100), (-48, ROW_H * ROWS), (0.5, 1)), comps=[
            ui.image_comp(None, "#FFFFFF01", True),
            {"type": "ScrollRect", "horizontal": False, "vertical": True, "movementType": "Clamped",
             "content": "Viewport/Content", "viewport": "Viewport", "inertia": True},
            {"type": "ScrollRectEx", "cellPrefab": P + "LogRow", "spacing": [0, 0]}], children=[
            ui.node("Viewport", ui.stretch(), comps=[{"type": "RectMask2D"}], children=[
                ui.node("Content", ui.rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)))])]),
        ui.image("DetailBg", ui.stretch(16, 130, 16, ROW_H * ROWS + 120), ui.common("Row"), S.PANEL_LIGHT, children=[
            ui.text("Detail", ui.stretch(16, 8, 16, 8), "", 20, S.TEXT, align="UpperLeft", dynamic=True,
                    fit=(16, 20))]),
        ui.button("BtnUp", ui.anchored("Bottom", 200, 88, -120, 24, pivot=(0.5, 0)), "Earlier", S.PANEL_LIGHT),
        ui.button("BtnDown", ui.anchored("Bottom", 200, 88, 120, 24, pivot=(0.5, 0)), "Later", S.PANEL_LIGHT),
    ])
    return _root("Log", [{"type": "LogView"}], [_dim(0.6), panel])


def log_row():
    return ui.node("LogRow", ui.rect((0, 1), (0, 1), (0, 0), (650, ROW_H), (0.5, 1)),
                   [ui.image_comp(ui.common("Dim"), "#FFFFFF01", True), ui.button_comp()], [
        ui.text("Text", ui.stretch(8, 2, 8, 2), "", 18, S.TEXT_DIM, align="MiddleLeft", dynamic=True,
                fit=(14, 18))])


def _birth_clip(models):
    # A hop of the box that is showing: squash, stretch, settle.
    keys = [[0, 1, 1, 1], [0.08, 1.18, 0.84, 1], [0.18, 0.9, 1.14, 1], [0.3, 1, 1, 1]]
    return {"type": "Animator", "defaultState": "Idle", "parameters": {"Birth": "trigger"},
            "clips": [{"name": "Idle", "length": 1, "loop": True, "tracks": []},
                      {"name": "Birth", "length": 0.3, "loop": False,
                       "tracks": [{"path": m, "property": "scale", "keys": keys} for m in models]}],
            "transitions": [{"from": "Any", "to": "Birth", "conditions": [{"param": "Birth"}]},
                            {"from": "Birth", "to": "Idle", "exitTime": 1}]}


def _models(size):
    crate = ui.node("Model0", ui.center(size, size), children=[
        ui.image("Glow", ui.stretch(-70, -70, -70, -70), ui.common("Glow"), S.with_alpha(S.AMBER, 0.5)),
        ui.image("Body", ui.stretch(), ui.common("Button"), S.AMBER),
        ui.image("Shine", ui.stretch(size * 0.08, size * 0.55, size * 0.08, size * 0.08), ui.common("Button"),
                 S.with_alpha(S.WHITE, 0.18)),
        ui.image("Video", ui.center(size * 0.46, size * 0.46), ui.common("Video"), S.WHITE),
    ])
    pod = ui.node("Model1", ui.center(size, size), active=False, children=[
        ui.image("Glow", ui.stretch(-70, -70, -70, -70), ui.common("Glow"), S.with_alpha(S.CYAN, 0.5)),
        ui.image("Body", ui.stretch(), ui.common("Round"), S.CYAN),
        ui.image("Star", ui.center(size * 0.5, size * 0.5), ui.common("Plus"), S.VOID),
    ])
    return ui.node("Models", ui.center(size, size, y=40), comps=[_birth_clip(["Model0", "Model1"])],
                   children=[crate, pod])


def _slider(rt):
    return ui.image("Bar", rt, ui.common("BarTrack"), comps=[
        {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 0, "interactable": False,
         "fillRect": "Fill Area/Fill"}], children=[
        ui.node("Fill Area", ui.stretch(6, 6, 6, 6), children=[
            ui.image("Fill", ui.stretch(), ui.common("BarFill"), S.AMBER)])])


def _box(name, portrait):
    if portrait:
        card_rt, model, bar_rt = ui.center(620, 860), 300, ui.anchored("Bottom", 500, 44, 0, 190, pivot=(0.5, 0))
        title_rt = ui.hband(1, 90, -40, 40, 40, pivot_y=1)
        hint_rt = ui.anchored("Bottom", 540, 70, 0, 100, pivot=(0.5, 0))
    else:
        card_rt, model, bar_rt = ui.center(1000, 600), 240, ui.anchored("Bottom", 760, 40, 0, 140, pivot=(0.5, 0))
        title_rt = ui.hband(1, 80, -26, 40, 40, pivot_y=1)
        hint_rt = ui.anchored("Bottom", 760, 60, 0, 60, pivot=(0.5, 0))
    card = ui.panel("Card", card_rt, children=[
        ui.text("Title", title_rt, "Reward Box", S.TITLE, S.TEXT, fit=(22, S.TITLE)),
        _models(model),
        _slider(bar_rt),
        ui.text("Hint", hint_rt, "Tap fast to fill the bar and open the box!", S.BODY, S.TEXT_DIM, fit=(18, S.BODY)),
        # The tap area covers the card, so a tap anywhere on it counts.
        ui.node("Click", ui.stretch(), [ui.image_comp(ui.common("Dim"), "#FFFFFF01", True), ui.button_comp()]),
    ])
    return ui.node(name, ui.stretch(), comps=[{"type": "VideoBox"}], active=False, children=[_dim(0.85), card])


def _stand_in_label(kind_key, rt):
    return [ui.text("Label", rt, "STAND-IN AD", S.TITLE, S.AMBER, fit=(22, S.TITLE)),
            ui.text("Kind", ui.hband(0.5, 80, 0, 40, 40), kind_key, S.BODY, S.TEXT, fit=(18, S.BODY))]


def _stand_in_close(rt):
    return ui.button("BtnClose", rt, "Close", S.PANEL_LIGHT)


def stand_in_interstitial():
    card = ui.image("Card", ui.stretch(), ui.common("Dim"), STAND_IN, raycast=True, children=[
        *_stand_in_label("Interstitial advertisement", ui.hband(0.62, 90, 0, 40, 40)),
        _stand_in_close(ui.anchored("Bottom", 260, 100, 0, 180, pivot=(0.5, 0))),
    ])
    return ui.node("StandInInterstitial", ui.stretch(), children=[card])


def stand_in_custom():
    # Centred, full width, a third of the screen high.
    card = ui.image("Card", ui.rect((0, 1 / 3), (1, 2 / 3), (0, 0), (0, 0)), ui.common("Panel"), STAND_IN,
                    raycast=True, children=[
        *_stand_in_label("Custom advertisement", ui.hband(1, 80, -24, 40, 40, pivot_y=1)),
        _stand_in_close(ui.anchored("Bottom", 220, 88, 0, 24, pivot=(0.5, 0))),
    ])
    return ui.node("StandInCustomAd", ui.stretch(), children=[card])


def stand_in_banner():
    return ui.image("StandInBanner", ui.hband(0, 110, 0, 0, 0, pivot_y=0), ui.common("Dim"), STAND_IN,
                    raycast=True, children=[
        ui.text("Label", ui.stretch(24, 8, 24, 8), "STAND-IN BANNER", S.BODY, S.AMBER, fit=(18, S.BODY))])


def exit_dialog():
    card = ui.panel("Card", ui.center(600, 400), children=[
        ui.text("Title", ui.hband(1, 120, -40, 40, 40, pivot_y=1), "Quit the game?", S.TITLE, S.TEXT,
                fit=(22, S.TITLE)),
        ui.button("BtnCancel", ui.anchored("Bottom", 230, 100, -135, 48, pivot=(0.5, 0)), "Cancel", S.CYAN),
        ui.button("BtnQuit", ui.anchored("Bottom", 230, 100, 135, 48, pivot=(0.5, 0)), "Quit", S.LOCKED),
    ])
    return ui.node("ExitDialog", ui.stretch(), children=[_dim(), card])


def prefabs():
    return {
        P + "FirstStartTip": first_start_tip(),
        P + "UserAgreement": user_agreement(),
        P + "ADTip": ad_tip(),
        P + "Log": log_view(),
        P + "LogRow": log_row(),
        P + "PortraitBox": _box("PortraitBox", True),
        P + "LandscapeBox": _box("LandscapeBox", False),
        P + "StandInInterstitial": stand_in_interstitial(),
        P + "StandInCustomAd": stand_in_custom(),
        P + "StandInBanner": stand_in_banner(),
        P + "ExitDialog": exit_dialog(),
    }
