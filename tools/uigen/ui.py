"""Prefab node helpers for interface objects (layer 5). Each helper returns a plain dict in the prefab
format (name, layer, components, children, active)."""
from uigen import style as S
from uigen.style import with_alpha

UI_LAYER = 5

ANCHORS = {
    "TopLeft": (0, 1), "Top": (0.5, 1), "TopRight": (1, 1),
    "Left": (0, 0.5), "Center": (0.5, 0.5), "Right": (1, 0.5),
    "BottomLeft": (0, 0), "Bottom": (0.5, 0), "BottomRight": (1, 0),
}


def _num(v):
    # Whole numbers print without ".0" so the files stay tidy.
    if isinstance(v, float) and v.is_integer():
        return int(v)
    if isinstance(v, float):
        return round(v, 4)
    return v


def _vec(v):
    return [_num(float(c)) for c in v]


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    c = {"type": "RectTransform", "anchorMin": _vec(anchor_min), "anchorMax": _vec(anchor_max),
         "anchoredPosition": _vec(pos), "sizeDelta": _vec(size)}
    if tuple(pivot) != (0.5, 0.5):
        c["pivot"] = _vec(pivot)
    return c


def stretch(l=0, b=0, r=0, t=0):
    """Fills the parent with margins (left, bottom, right, top)."""
    return rect((0, 0), (1, 1), ((l - r) / 2, (b - t) / 2), (-(l + r), -(b + t)))


def center(w, h, x=0, y=0):
    return rect((0.5, 0.5), (0.5, 0.5), (x, y), (w, h))


def anchored(anchor, w, h, x=0, y=0, pivot=None):
    a = ANCHORS[anchor] if isinstance(anchor, str) else anchor
    return rect(a, a, (x, y), (w, h), pivot if pivot is not None else a)


def hband(anchor_y, h, y=0, l=0, r=0, pivot_y=None):
    """Full width (with side margins) at height anchor_y of the parent."""
    py = anchor_y if pivot_y is None else pivot_y
    return rect((0, anchor_y), (1, anchor_y), ((l - r) / 2, y), (-(l + r), h), (0.5, py))


def vband(anchor_x, w, x=0, b=0, t=0):
    return rect((anchor_x, 0), (anchor_x, 1), (x, (b - t) / 2), (w, -(b + t)), (anchor_x, 0.5))


# The room every window is drawn for and the smallest canvas a large interface scale may leave it; in
# between, pieces that need it move to their compact places (CompactRect).
ROOM = (750, 650)
COMPACT_ROOM = (500, 500)


def compact(n, *places):
    """Gives node `n` other places for a narrower or shorter canvas: each (max_width, max_height, rect),
    the first the canvas is within wins (a max of 0 is any size)."""
    out = []
    for max_w, max_h, rt in places:
        p = {k: v for k, v in rt.items() if k != "type"}
        p.setdefault("pivot", [0.5, 0.5])
        if max_w:
            p["maxWidth"] = max_w
        if max_h:
            p["maxHeight"] = max_h
        out.append(p)
    n["components"].append({"type": "CompactRect", "places": out})
    return n


def node(name, rt=None, comps=None, children=None, active=True):
    n = {"name": name, "layer": UI_LAYER}
    if not active:
        n["active"] = False
    n["components"] = ([rt] if rt else []) + list(comps or [])
    if children:
        n["children"] = list(children)
    return n


def image_comp(sprite=None, color=S.WHITE, raycast=False, sliced=None, filled=None, fill_amount=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = "Atlas/" + sprite
    if sliced is not None:
        c["imageType"] = "Sliced"
        c["border"] = list(sliced) if isinstance(sliced, (list, tuple)) else [sliced] * 4
    if filled:
        c["imageType"] = "Filled"
        c["fillMethod"] = filled
        c["fillOrigin"] = 0
        c["fillAmount"] = 1 if fill_amount is None else fill_amount
    return c


# Shared sprites of the "UI/Common" pack and their nine-patch borders.
COMMON = "UI/Common/"
BORDERS = {"Panel": 32, "PanelTitle": [28, 8, 28, 28], "Row": 28, "Button": 36, "ButtonShadow": 36,
           "IconFrame": 40, "BarTrack": 16, "BarFill": 16, "Slot": 24}


def common(name):
    return COMMON + name


def image(name, rt, sprite=None, color=S.WHITE, raycast=False, children=None, active=True, comps=None, **kw):
    """An image; a "UI/Common" sprite named in BORDERS is sliced with its border."""
    sliced = kw.pop("sliced", None)
    if sliced is None and sprite and sprite.startswith(COMMON) and sprite[len(COMMON):] in BORDERS:
        sliced = BORDERS[sprite[len(COMMON):]]
    return node(name, rt, [image_comp(sprite, color, raycast, sliced, **kw)] + list(comps or []), children, active)


def readable(n):
    """Raises every fitted text under `n` to shrink no further than S.MIN_TEXT (nor above its largest
    size); returns `n`."""
    for c in n.get("components", []):
        if c.get("type") == "Text" and c.get("resizeTextForBestFit"):
            hi = c.get("resizeTextMaxSize", c.get("fontSize", S.MIN_TEXT))
            # A text that only shrinks in a compact canvas (drawn larger there) keeps its own minimum.
            if c.pop("_compactMin", False):
                continue
            c["resizeTextMinSize"] = min(max(c.get("resizeTextMinSize", 0), S.MIN_TEXT), hi)
    for child in n.get("children", []):
        readable(child)
    return n


def text(name, rt, key="", size=S.BODY, color=S.TEXT, align="MiddleCenter", fit=None, wrap=True,
         dynamic=False, active=True, children=None):
    """A text. A static text (dynamic False) carries a LangProxy so its key follows the language; `fit`
    (min, max) sizes the font down to fit its box (default: 20 .. size); `wrap` False keeps it on one line."""
    lo, hi = fit if fit else (min(20, size), size)
    c = {"type": "Text", "text": key, "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": lo,
         "resizeTextMaxSize": hi, "verticalOverflow": "Truncate"}
    if not wrap:
        c["horizontalOverflow"] = "Overflow"  # one line, shrunk to its width
    comps = [c]
    if not dynamic and key:
        comps.append({"type": "LangProxy"})
    return node(name, rt, comps, children, active)


def button_comp(interactable=True):
    return {"type": "Button", "interactable": interactable, "transition": "ColorTint",
            "pressedColor": "#C8C8C8", "disabledColor": "#B4B4B4"}


def button(name, rt, key="", color=S.CYAN, size=S.BUTTON, label="Text", dynamic=False, children=None,
           active=True, shadow=True, text_color=S.TEXT):
    """A tinted rounded button with a label child (named `label`) and a shadow behind it."""
    kids = []
    if shadow:
        kids.append(image("shadow", stretch(0, -6, 0, 6), common("ButtonShadow"), "#00000070"))
    if key or dynamic:
        kids.append(text(label, stretch(14, 8, 14, 8), key, size, text_color, dynamic=dynamic,
                         fit=(16, size)))
    kids += list(children or [])
    return node(name, rt, [image_comp(common("Button"), color, True, BORDERS["Button"]), button_comp()],
                kids, active)


def icon_button(name, rt, glyph, color=S.PANEL_LIGHT, glyph_color=S.WHITE, key=None, children=None,
                active=True, glyph_size=0.62):
    """A round HUD button: a ringed disc, a glyph from "UI/Common" and an optional caption below it."""
    w = rt["sizeDelta"][0]
    kids = [image("Glyph", center(w * glyph_size, w * glyph_size), common(glyph), glyph_color)]
    if key:
        # A dark pill keeps the caption readable over the light station floor; it grows to a second line
        # where the caption runs long ("Космическая станция") rather than cutting it.
        # The plate is left out of the layout: a sprite's own size would hold the pill at its height.
        plate = image("Plate", stretch(), common("Button"), with_alpha(S.PANEL, 0.82),
                      comps=[{"type": "LayoutElement", "ignoreLayout": True}])
        pill = node("LabelBg", anchored("Bottom", w + 56, 42, 0, -4, pivot=(0.5, 1)), children=[
            plate, text("Label", stretch(), key, S.SMALL, S.TEXT, fit=(S.SMALL, S.SMALL))])
        # A word wider than the compact pill shrinks rather than break; a compact canvas draws it larger.
        label = pill["children"][1]["components"][1]
        label["resizeTextMinSize"], label["_compactMin"] = S.SMALL * 2 // 3, True
        pill["components"] += [
            {"type": "VerticalLayoutGroup", "padding": [4, 4, 6, 6], "childControlWidth": True,
             "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": True},
            {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]
        kids.append(pill)
    kids += list(children or [])
    return node(name, rt, [image_comp(common("RoundFrame"), color, True), button_comp()], kids, active)


def badge(name="New", rt=None, active=False):
    return image(name, rt or anchored("TopRight", 34, 34, -4, -4), common("Badge"), active=active)


def bar(name, rt, fill_color=S.WHITE, fill_name="fill", track_sprite="BarTrack", fill_sprite="BarFill",
        children=None, inset=4):
    return image(name, rt, common(track_sprite), children=[
        image(fill_name, stretch(inset, inset, inset, inset), common(fill_sprite), fill_color,
              filled="Horizontal", fill_amount=0, sliced=None)] + list(children or []))


def close_button(name="btnClose", rt=None):
    return node(name, rt or anchored("Right", 88, 88, -10, 0, pivot=(1, 0.5)),
                [image_comp(common("Round"), "#FFFFFF00", True), button_comp()],
                [image("Icon", center(40, 40), common("Close"), S.TEXT)])


def panel(name, rt, title_key=None, close=True, title_name="Title", children=None, top_children=None,
          title_h=84):
    kids = []
    if title_key is not None:
        top = [text(title_name, stretch(100, 0, 100, 0), title_key, S.TITLE, S.TEXT, fit=(22, S.TITLE))]
        if close:
            top.append(close_button())
        top += list(top_children or [])
        kids.append(image("Top", hband(1, title_h, 0, 0, 0, pivot_y=1), common("PanelTitle"), children=top))
    kids += list(children or [])
    return image(name, rt, common("Panel"), raycast=True, children=kids)


def window(file_name, component, kind="Normal", anim="ScaleAndAlpha", close_anim=None, mask=False,
           close_on_empty=False, group=0, anim_time=0.25, children=None):
    info = {"type": "WindowInfo", "windowType": kind, "openAnimType": anim,
            "closeAnimType": close_anim if close_anim else anim, "animTime": anim_time,
            "closeOnEmpty": close_on_empty, "mask": mask, "group": group}
    return node(file_name, stretch(), [info, {"type": component}], children)
