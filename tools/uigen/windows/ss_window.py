"""The station window: the building queue and the list of building parts under their buildings."""
from uigen import parts
from uigen import style as S
from uigen import ui

TOP = 84          # title bar
QUEUE = 160       # queue panel
PANEL_MARGIN = (18, 16, 18, 162)  # left, bottom, right, top: the world progress stays in sight above
LIST_TOP = PANEL_MARGIN[3] + TOP + QUEUE + 8


# A two-line title beside the build button and a two-line lock text in a band below both, all at the
# smallest readable size.
ROW_H = 190


def part_row():
    btn_rt = ui.anchored("TopRight", 184, 92, -18, -14, pivot=(1, 1))
    row = ui.image("FacilityItem", ui.rect((0, 1), (1, 1), (0, 0), (0, ROW_H), (0.5, 1)), ui.common("Row"),
                   active=True, comps=[{"type": "LayoutElement", "preferredHeight": ROW_H}], children=[
        ui.image("IconBg", ui.anchored("Left", 116, 116, 18, 0, pivot=(0, 0.5)), ui.common("IconFrame")),
        ui.image("Icon", ui.anchored("Left", 100, 100, 26, 0, pivot=(0, 0.5)), None, S.WHITE),
        ui.text("title", ui.rect((0, 1), (1, 1), (-26, -10), (-356, 64), (0.5, 1)), "", S.ROW_TITLE, S.TEXT,
                align="MiddleLeft", dynamic=True, fit=(S.MIN_TEXT, S.ROW_TITLE)),
        ui.image("Lock", ui.rect((0, 0), (1, 0), (67, 12), (-170, 66), (0.5, 0)), ui.common("Button"),
                 S.with_alpha(S.VOID, 0.55), active=False, children=[
            ui.image("Icon", ui.anchored("Left", 26, 26, 10, 0, pivot=(0, 0.5)), ui.common("Lock"), S.LOCKED),
            ui.text("txt", ui.stretch(42, 4, 12, 4), "", S.MIN_TEXT, S.TEXT_DIM, align="MiddleLeft", dynamic=True,
                    fit=(S.MIN_TEXT, S.MIN_TEXT)),
        ]),
        parts.new_pill(ui.anchored("TopLeft", 136, 36, 6, -6, pivot=(0, 1))),
        parts.shadow_for(btn_rt),
        parts.build_button(btn_rt),
    ])
    # Narrow: a narrower build button leaves the title room for two lines.
    narrow = parts.QUEUE_NARROW
    btn_narrow = ui.anchored("TopRight", 150, 92, -18, -14, pivot=(1, 1))
    for kid in row["children"]:
        if kid["name"] == "title":
            ui.compact(kid, (narrow, 0, ui.rect((0, 1), (1, 1), (-9, -10), (-322, 64), (0.5, 1))))
        elif kid["name"] == "build button":
            ui.compact(kid, (narrow, 0, btn_narrow))
        elif kid["name"] == "shadow":
            ui.compact(kid, (narrow, 0, ui.anchored("TopRight", 150, 92, -18, -20, pivot=(1, 1))))
    return row


def subtitle():
    return ui.node("Subtitle", ui.rect((0, 1), (1, 1), (0, 0), (0, 60), (0.5, 1)),
                   comps=[{"type": "LayoutElement", "preferredHeight": 60}], children=[
        ui.image("Bar", ui.anchored("Left", 8, 36, 12, 0, pivot=(0, 0.5)), ui.common("Button"), S.CYAN),
        ui.text("title", ui.stretch(32, 0, 12, 0), "", S.ROW_TITLE, S.CYAN, align="MiddleLeft", dynamic=True,
                fit=(S.MIN_TEXT, S.ROW_TITLE)),
    ])


def list_window(file_name, component, panel_name, title_key, templates):
    l, b, r, t = PANEL_MARGIN
    # A narrow canvas gives the queue's label a band of its own above the slots.
    narrow, extra = parts.QUEUE_NARROW, parts.QUEUE_LABEL
    panel = ui.panel(panel_name, ui.stretch(l, b, r, t), title_key=title_key, children=[
        ui.compact(parts.schedule_panel("Schedule", ui.hband(1, QUEUE, -TOP - 4, 8, 8, pivot_y=1)),
                   (narrow, 0, ui.hband(1, QUEUE + extra, -TOP - 4, 8, 8, pivot_y=1))),
        ui.compact(ui.image("Divider", ui.hband(1, 2, -TOP - QUEUE - 4, 24, 24, pivot_y=1), ui.common("Dim"),
                            S.with_alpha(S.BORDER, 0.5)),
                   (narrow, 0, ui.hband(1, 2, -TOP - QUEUE - extra - 4, 24, 24, pivot_y=1))),
    ])
    root = ui.node("Root", ui.stretch(), children=[
        panel,
        ui.compact(parts.scroll_view(ui.stretch(l + 14, b + 14, r + 14, LIST_TOP), templates),
                   (narrow, 0, ui.stretch(l + 14, b + 14, r + 14, LIST_TOP + extra))),
        # Inside the list's top edge, clear of the queue's texts above it.
        ui.compact(parts.more_hint("MoreUp", ui.anchored("Top", 120, 56, 0, -LIST_TOP - 46, pivot=(0.5, 0.5)),
                                   down=False),
                   (narrow, 0, ui.anchored("Top", 120, 56, 0, -LIST_TOP - extra - 46, pivot=(0.5, 0.5)))),
        parts.more_hint("MoreDown", ui.anchored("Bottom", 120, 56, 0, b + 24, pivot=(0.5, 0.5)), down=True),
    ])
    return ui.window(file_name, component, kind="Normal", anim="ScaleAndAlpha", mask=True, close_on_empty=False,
                     group=1, anim_time=0.22, children=[root])


def prefabs():
    return {"UI/Win_SSWindow": list_window("Win_SSWindow", "SSWindow", "Airplane", "Space Station",
                                           [subtitle(), part_row()])}
