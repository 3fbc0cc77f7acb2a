"""The facility window: the facility queue and the facilities with level, costs and build / upgrade."""
from uigen import parts
from uigen import style as S
from uigen import ui
from uigen.windows import ss_window

# A two-line title and four lines of description beside the icon, the lock text in a band across the row
# below them: all at the smallest readable size.
ROW_H = 284
NARROW_ROW_H = 360


def facility_row():
    btn_rt = ui.anchored("TopRight", 212, 132, -18, -20, pivot=(1, 1))
    mats = []
    for i in range(3):
        mats.append(ui.node("mat%d" % i, ui.anchored("Top", 64, 54, -68 + i * 68, -8, pivot=(0.5, 1)), children=[
            ui.image("Image", ui.anchored("Top", 34, 34, 0, 0, pivot=(0.5, 1)), None, S.WHITE),
            ui.text("Count", ui.anchored("Bottom", 68, 30, 0, -10, pivot=(0.5, 0)), "0", S.MIN_TEXT, S.WHITE,
                    dynamic=True, fit=(S.MIN_TEXT, S.MIN_TEXT)),
        ]))
    row = ui.image("FacilityItem", ui.rect((0, 1), (1, 1), (0, 0), (0, ROW_H), (0.5, 1)), ui.common("Row"),
                   comps=[{"type": "LayoutElement", "preferredHeight": ROW_H}], children=[
        ui.image("IconBg", ui.anchored("TopLeft", 124, 124, 18, -18, pivot=(0, 1)), ui.common("IconFrame")),
        ui.image("Icon", ui.anchored("TopLeft", 108, 108, 26, -26, pivot=(0, 1)), None, S.WHITE),
        ui.image("LvBg", ui.anchored("TopLeft", 96, 38, 32, -150, pivot=(0, 1)), ui.common("Button"),
                 S.with_alpha(S.QUEUE_BLUE, 0.0)),
        ui.text("LV", ui.anchored("TopLeft", 124, 38, 18, -150, pivot=(0, 1)), "", S.SMALL, S.CYAN, dynamic=True,
                fit=(S.MIN_TEXT, S.SMALL)),
        ui.text("title", ui.rect((0, 1), (1, 1), (-41, -12), (-406, 64), (0.5, 1)), "", S.ROW_TITLE, S.TEXT,
                align="MiddleLeft", dynamic=True, fit=(S.MIN_TEXT, S.ROW_TITLE)),
        ui.text("Content", ui.rect((0, 1), (1, 1), (-41, -80), (-406, 118), (0.5, 1)), "", S.SMALL, S.TEXT_DIM,
                align="UpperLeft", dynamic=True, fit=(S.MIN_TEXT, S.SMALL)),
        ui.image("Lock", ui.rect((0, 0), (1, 0), (0, 12), (-36, 66), (0.5, 0)), ui.common("Button"),
                 S.with_alpha(S.VOID, 0.55), active=False, children=[
            ui.image("Icon", ui.anchored("Left", 26, 26, 10, 0, pivot=(0, 0.5)), ui.common("Lock"), S.LOCKED),
            ui.text("txt", ui.stretch(42, 4, 8, 4), "", S.SMALL, S.TEXT_DIM, align="MiddleLeft", dynamic=True,
                    fit=(S.MIN_TEXT, S.SMALL)),
        ]),
        parts.new_pill(ui.anchored("TopLeft", 136, 36, 6, -6, pivot=(0, 1))),
        parts.shadow_for(btn_rt),
        parts.build_button(btn_rt, extra=mats, label_rt=ui.rect((0, 0), (1, 0), (14, 8), (-52, 44), (0.5, 0)),
                           lock_rt=ui.anchored("BottomLeft", 28, 28, 10, 16, pivot=(0, 0))),
    ])
    # Narrow: the texts take the width beside the icon, the build button goes below them beside the lock
    # band, in a taller row.
    narrow, tall = parts.QUEUE_NARROW, NARROW_ROW_H
    places = {
        "title": ui.rect((0, 1), (1, 1), (66, -12), (-168, 64), (0.5, 1)),
        "Content": ui.rect((0, 1), (1, 1), (66, -80), (-168, 118), (0.5, 1)),
        "Lock": ui.rect((0, 0), (1, 0), (-112, 12), (-260, 66), (0.5, 0)),
        "build button": ui.anchored("BottomRight", 212, 132, -18, 18, pivot=(1, 0)),
        "shadow": ui.anchored("BottomRight", 212, 132, -18, 12, pivot=(1, 0)),
    }
    for kid in row["children"]:
        if kid["name"] in places:
            ui.compact(kid, (narrow, 0, places[kid["name"]]))
    ui.compact(row, (narrow, 0, dict(ui.rect((0, 1), (1, 1), (0, 0), (0, tall), (0.5, 1)), preferredHeight=tall)))
    return row


def prefabs():
    return {"UI/Win_FacilityWindow": ss_window.list_window("Win_FacilityWindow", "FacilityWindow", "Facility",
                                                           "Facilities", [facility_row()])}
