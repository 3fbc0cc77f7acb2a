"""The main window (HUD): world progress with the next world's emblem, settings, the reward-offer panel,
the satellite, and the station / facility / next-world buttons; a touch area under everything."""
from uigen import style as S
from uigen import ui


# Narrower than the room: the bottom buttons go to the corners, the progress panel takes the width left.
NARROW = ui.ROOM[0] - 10


def _hud_button(name, glyph, key, x, size=150, color=S.PANEL_LIGHT, active=True, glyph_color=S.CYAN,
                anchor="Bottom"):
    b = ui.icon_button(name, ui.anchored("Bottom", size, size, x, 78, pivot=(0.5, 0)), glyph, color,
                       glyph_color, key=key, active=active, children=[ui.badge("New")])
    return _compact_hud_button(b, anchor)


def _compact_min(n):
    # Shrinks below the readable minimum only where the compact canvas draws it larger (a narrower panel).
    n["components"][1]["_compactMin"] = True
    return n


def _compact_hud_button(b, anchor):
    # Three of them with their captions side by side in the narrowest canvas: smaller, at the corners.
    size, pill = 130, 156
    edge = {"BottomLeft": 12 + pill / 2, "Bottom": 0, "BottomRight": -12 - pill / 2}[anchor]
    ui.compact(b, (NARROW, 0, ui.anchored(anchor, size, size, edge, 78, pivot=(0.5, 0))))
    for kid in b["children"]:
        if kid["name"] == "LabelBg":
            ui.compact(kid, (NARROW, 0, ui.anchored("Bottom", pill, 42, 0, -4, pivot=(0.5, 1))))
        elif kid["name"] == "Glyph":
            ui.compact(kid, (NARROW, 0, ui.center(size * 0.62, size * 0.62)))
    return b


def _offer(name, glyph, sprite=None):
    # An offer on the reward panel: an amber disc with the boost's glyph and the time left to take it.
    return ui.node(name, ui.rect((0, 1), (0, 1), (0, 0), (128, 150), (0, 1)),
                   [ui.image_comp(ui.common("RoundFrame"), S.AMBER, True), ui.button_comp()], [
        ui.image("Image", ui.anchored("Top", 76, 76, 0, -26, pivot=(0.5, 1)), sprite or ui.common(glyph),
                 S.WHITE if sprite else S.PANEL),
        ui.image("TimeBg", ui.anchored("Bottom", 132, 42, 0, -10, pivot=(0.5, 0)), ui.common("Button"),
                 S.with_alpha(S.PANEL, 0.85)),
        ui.text("Text", ui.anchored("Bottom", 124, 40, 0, -9, pivot=(0.5, 0)), "00:00", S.SMALL, S.TEXT,
                dynamic=True, fit=(16, S.SMALL)),
    ], active=False)


def _buff(name, glyph):
    # A running boost: its glyph and the time it still runs, in a dark pill.
    return ui.image(name, ui.rect((0, 1), (0, 1), (0, 0), (140, 60), (0, 1)), ui.common("Button"),
                    S.with_alpha(S.PANEL, 0.88), children=[
        ui.image("icon", ui.anchored("Left", 44, 44, 8, 0, pivot=(0, 0.5)), ui.common(glyph), S.AMBER),
        ui.text("Text", ui.anchored("Right", 84, 44, -6, 0, pivot=(1, 0.5)), "00:00", S.SMALL, S.TEXT,
                dynamic=True, fit=(16, S.SMALL)),
    ], active=False)


def _reward_panel():
    # Down the left edge between the settings button and the bottom buttons; a short screen gets a second
    # column (BoostColumn).
    column = {"type": "BoostColumn", "top": 152, "bottom": 250, "spacing": 14}
    return ui.node("ADRewardTime", ui.anchored("TopLeft", 150, 560, 12, -152, pivot=(0, 1)), [column], [
        _buff("Worker_Buff", "Plus"), _buff("Manager_Buff", "Arrow"), _buff("Carry_Buff", "Platform"),
        _offer("Extra Worker", "Plus"), _offer("Resource Package", None, "UI/Material_w1/Mateirlas_w1"), _offer("Manager", "Arrow"),
        _offer("Carry", "Platform"),
    ])


def prefabs():
    progress = ui.image("World Progress", ui.anchored("Top", 540, 124, 14, -28, pivot=(0.5, 1)),
                        ui.common("Panel"), children=[
        _compact_min(ui.text("Label", ui.rect((0, 1), (1, 1), (-50, -10), (-140, 40), (0.5, 1)), "World Progress",
                             S.SMALL, S.TEXT_DIM, align="MiddleLeft", fit=(16, S.SMALL))),
        ui.image("Track", ui.rect((0, 0), (1, 0), (-62, 22), (-164, 40), (0.5, 0)), ui.common("BarTrack")),
        ui.image("Image", ui.rect((0, 0), (1, 0), (-62, 26), (-172, 32), (0.5, 0)), ui.common("BarFill"), S.CYAN,
                 filled="Horizontal", fill_amount=0),
        ui.text("Text", ui.rect((0, 0), (1, 0), (-62, 66), (-164, 40), (0.5, 0)), "0%", S.NUMBER, S.TEXT,
                align="MiddleRight", dynamic=True, fit=(18, S.NUMBER)),
        ui.node("Wold", ui.anchored("Right", 112, 112, -10, 0, pivot=(1, 0.5)),
                [ui.image_comp("UI/Space/Space_2", S.WHITE, True), ui.button_comp()],
                [ui.image("Ring", ui.stretch(-6, -6, -6, -6), ui.common("Glow"), S.with_alpha(S.WHITE, 0.6))]),
    ])
    ui.compact(progress, (NARROW, 0, ui.rect((0, 1), (1, 1), ((126 - 14) / 2, -28), (-(126 + 14), 124),
                                             (0.5, 1))))
    # Narrow: the label has the top line to itself, the percentage moves beside the bar.
    bar_right = 144 + 70
    narrow_places = {
        "Label": ui.rect((0, 1), (1, 1), ((20 - 130) / 2, -10), (-(20 + 130), 40), (0.5, 1)),
        "Track": ui.rect((0, 0), (1, 0), ((20 - bar_right) / 2, 22), (-(20 + bar_right), 40), (0.5, 0)),
        "Image": ui.rect((0, 0), (1, 0), ((24 - bar_right - 4) / 2, 26), (-(24 + bar_right + 4), 32), (0.5, 0)),
        "Text": ui.anchored("BottomRight", 66, 40, -140, 22, pivot=(1, 0)),
    }
    for kid in progress["children"]:
        if kid["name"] in narrow_places:
            ui.compact(kid, (NARROW, 0, narrow_places[kid["name"]]))
    satellite = ui.node("GoldItem", ui.anchored("Right", 150, 190, -16, 230, pivot=(1, 0.5)), children=[
        ui.icon_button("GoldItem", ui.anchored("Top", 128, 128, 0, -4, pivot=(0.5, 1)), "Satellite", S.AMBER,
                       S.PANEL, key="Free", active=False, glyph_size=0.7),
    ])
    buttons = ui.node("Button", ui.hband(0, 260, 0, 0, 0, pivot_y=0), children=[
        _hud_button("BtnCar", "Station", "Space Station", -200, anchor="BottomLeft"),
        _hud_button("BtnFac", "Factory", "Facilities", 200, anchor="BottomRight"),
        _compact_hud_button(ui.icon_button("BtnMap", ui.anchored("Bottom", 150, 150, 0, 78, pivot=(0.5, 0)),
                                           "Planet", S.AMBER, S.PANEL, key="Next World", active=False), "Bottom"),
        ui.icon_button("BtnShop", ui.anchored("BottomRight", 96, 96, -16, 78, pivot=(1, 0)), "Plus", active=False),
    ])
    # The boosts down the left edge and the satellite on the right need the room's height: a shorter canvas
    # (landscape, at a large interface scale) draws the whole HUD smaller instead.
    root = ui.node("Root", ui.stretch(), comps=[{"type": "RoomFit", "minHeight": ui.ROOM[1]}], children=[
        ui.node("imgCtrl", ui.stretch(), [ui.image_comp(None, "#00000000", True),
                                          {"type": "EventTrigger", "entries": ["PointerDown", "PointerUp", "Drag"]}]),
        progress,
        ui.icon_button("Setting", ui.anchored("TopLeft", 96, 96, 18, -40, pivot=(0, 1)), "Gear", S.PANEL_LIGHT,
                       S.TEXT),
        _reward_panel(),
        satellite,
        buttons,
    ])
    win = ui.window("Win_MainWindow", "MainWindow", kind="Normal", anim="Alpha", close_anim="None",
                    anim_time=0.3, children=[root])
    return {"UI/Win_MainWindow": ui.readable(win)}
