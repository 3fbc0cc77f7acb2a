"""Pieces shared by the list windows: the queue panel, the scroll list, the more-above / more-below hints
and the row build button."""
from uigen import style as S
from uigen import ui


# Narrower than this the queue's label goes above its slots, which share the width.
QUEUE_NARROW = 740
QUEUE_LABEL = 40  # the label's band above the slots when narrow


def schedule_panel(name, rt, slots=4, slot=96, gap=50):
    """The queue row: label "Waiting List", then `slots` slots; slot i is child i of "Layout" (the queued
    item's "standby" frame and "imgIcon") and child i of "out" (its "standby" with "Lock", "Add",
    "button" and "continued"). A narrow canvas puts the label above the slots, spread over the width."""
    # A slot's text ("Permanent", a timer) may be as wide as the slot and its gap at the readable size; the
    # label sits above the first slot's text.
    x0 = 150
    layout, out = [], []
    for i in range(slots):
        x = x0 + i * (slot + gap)
        rt_slot = ui.anchored("TopLeft", slot, slot, x, -8)
        fx = (i + 0.5) / slots
        narrow_slot = (QUEUE_NARROW, 0, ui.rect((fx, 1), (fx, 1), (0, -8 - QUEUE_LABEL), (slot, slot), (0.5, 1)))
        layout.append(ui.compact(ui.node("Slot%d" % i, rt_slot, children=[
            ui.image("standby", ui.stretch(), ui.common("IconFrame"), active=False),
            ui.image("imgIcon", ui.stretch(10, 10, 10, 10), None, S.WHITE, active=False),
        ]), narrow_slot))
        continued = ui.text("continued", ui.anchored("Bottom", slot + gap, 36, 0, -6, pivot=(0.5, 1)), "",
                            S.SMALL, S.TEXT, dynamic=True, fit=(S.MIN_TEXT, S.SMALL), active=False)
        # The slots' pitch in the narrowest canvas's queue (the list panel less its margins).
        ui.compact(continued, (QUEUE_NARROW, 0, ui.anchored("Bottom", 128, 36, 0, -6, pivot=(0.5, 1))))
        out.append(ui.compact(ui.node("Slot%d" % i, rt_slot, children=[
            ui.node("standby", ui.stretch(), children=[
                ui.image("Lock", ui.center(40, 40, y=14), ui.common("Lock"), S.with_alpha(S.LOCKED, 0.9)),
                ui.image("Add", ui.stretch(), ui.common("Slot"), S.WHITE, active=False),
                # The whole slot takes the finger; the video badge says what the tap does.
                ui.button("button", ui.stretch(), color=S.with_alpha(S.AMBER, 0.3), children=[
                    ui.image("Badge", ui.anchored("Bottom", 56, 36, 0, 6, pivot=(0.5, 0)), ui.common("Button"),
                             S.AMBER),
                    ui.image("Icon", ui.anchored("Bottom", 28, 28, 0, 10, pivot=(0.5, 0)), ui.common("Video"),
                             S.TEXT)], shadow=False),
                continued,
            ]),
        ]), narrow_slot))
    return ui.node(name, rt, children=[
        ui.compact(ui.text("Label", ui.anchored("Left", 124, 80, 16, 16, pivot=(0, 0.5)), "Waiting List",
                           S.BODY, S.TEXT_DIM, align="MiddleLeft", fit=(S.MIN_TEXT, S.BODY)),
                   (QUEUE_NARROW, 0, ui.hband(1, QUEUE_LABEL - 4, -2, 16, 16, pivot_y=1))),
        ui.node("Layout", ui.stretch(), children=layout),
        ui.node("out", ui.stretch(), children=out),
    ])


def scroll_view(rt, templates, spacing=12):
    """"Scroll View" with "Viewport" (clipped) and "Content" (a column sized to its rows)."""
    content = ui.node("Content", ui.rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), comps=[
        {"type": "VerticalLayoutGroup", "spacing": spacing, "padding": [0, 0, 6, 16],
         "childControlWidth": True, "childControlHeight": False, "childForceExpandWidth": True,
         "childForceExpandHeight": False, "childAlignment": "UpperCenter"},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
    ], children=templates)
    viewport = ui.node("Viewport", ui.stretch(), comps=[
        ui.image_comp(None, "#FFFFFF01", True), {"type": "RectMask2D"}], children=[content])
    return ui.node("Scroll View", rt, comps=[
        {"type": "ScrollRect", "horizontal": False, "vertical": True, "movementType": "Elastic",
         "content": "Viewport/Content", "viewport": "Viewport", "inertia": True},
    ], children=[viewport])


def more_hint(name, rt, down):
    """A glowing chevron telling that a buildable row waits above (or below)."""
    comps = []
    arrow = ui.image("Arrow", ui.center(44, 44), ui.common("Arrow"), S.CYAN)
    if down:
        arrow["transform"] = {"r": [0, 0, 180]}
    return ui.image(name, rt, ui.common("Button"), S.with_alpha(S.PANEL_LIGHT, 0.95), active=False,
                    children=[ui.image("Glow", ui.stretch(-20, -20, -20, -20), ui.common("Glow"),
                                       S.with_alpha(S.WHITE, 0.5)), arrow], comps=comps)


def build_button(rt, extra=None, label_rt=None, lock_rt=None):
    """The row's build button: tinted by code (#14C819 build, #457BFF queued / upgrade, LOCKED while the
    item waits for something), the state text, the "upgrade" mark shown while the item is under
    construction and the padlock shown while it is locked (in the corner above a long label)."""
    kids = [
        ui.text("state", label_rt or ui.stretch(12, 4, 12, 10), "Build", S.BUTTON, S.TEXT, fit=(S.MIN_TEXT, S.BUTTON),
                dynamic=True),
        ui.image("upgrade", ui.anchored("TopRight", 34, 34, 8, 8, pivot=(1, 1)), ui.common("Gear"), S.AMBER,
                 active=False),
        ui.image("lock", lock_rt or ui.anchored("TopRight", 26, 26, -10, -4, pivot=(1, 1)), ui.common("Lock"),
                 S.WHITE, active=False),
    ]
    kids += list(extra or [])
    btn = ui.node("build button", rt, [ui.image_comp(ui.common("Button"), S.BUILD_GREEN, True,
                                                        ui.BORDERS["Button"]), ui.button_comp()], kids)
    return btn


def shadow_for(rt):
    """The build button's shadow: a sibling before it, same rect, offset down."""
    r = dict(rt)
    r["anchoredPosition"] = [rt["anchoredPosition"][0], rt["anchoredPosition"][1] - 6]
    return ui.image("shadow", r, ui.common("ButtonShadow"), "#0E9612")


def new_pill(rt):
    return ui.image("NEW", rt, ui.common("Button"), S.DANGER, active=False, children=[
        ui.text("Text", ui.stretch(6, 2, 6, 2), "NEW", S.SMALL, S.WHITE, fit=(S.MIN_TEXT, S.SMALL))])
