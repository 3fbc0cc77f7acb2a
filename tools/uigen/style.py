"""The interface palette and text sizes (see tools/UI_STYLE.md)."""

VOID = "#050814"
PANEL = "#0E1830"
PANEL_LIGHT = "#16244A"
BORDER = "#5C7CB8"
TEXT = "#EEF4FF"
TEXT_DIM = "#A9B8D9"
CYAN = "#2EC8FF"
AMBER = "#FFB938"
LOCKED = "#6B7690"
DANGER = "#FF5A4E"
BUILD_GREEN = "#14C819"
QUEUE_BLUE = "#457BFF"
WHITE = "#FFFFFF"

TITLE = 40
ROW_TITLE = 30
BODY = 26
SMALL = 24
# The smallest a text may be drawn at (reference pixels): a fitted text shrinks no further.
MIN_TEXT = 24
BUTTON = 28
NUMBER = 30

MATERIAL = {
    "Alloy": "#5B8FD6",
    "Chip": "#3CCB6A",
    "EnergyBar": "#FFB030",
    "AlloyParts": "#8FB6EA",
    "AlloyPlate": "#B7C9E2",
    "AlloyS": "#4E6FA8",
    "PackagedChip": "#7FE39D",
    "SmartChip": "#5FF0D0",
}

# The shape that tells each material apart without its colour (colour-blind-safe marks).
MATERIAL_MARK = {
    "Alloy": "circle",
    "Chip": "triangle",
    "EnergyBar": "square",
    "AlloyParts": "diamond",
    "AlloyPlate": "plus",
    "AlloyS": "star",
    "PackagedChip": "hexagon",
    "SmartChip": "bars",
}

BUILDING_ACCENT = {
    "Cloister": "#6FA8FF",
    "Ring_support": "#9AA8C0",
    "WorkRoom": "#FF9F45",
    "RestRoom_1": "#B58CFF",
    "RestRoom_2": "#C59CFF",
    "RestRoom_3": "#D4ACFF",
    "GrowRoom_1": "#5FD67A",
    "GrowRoom_2": "#7FE08F",
    "ResearchRoom": "#4FD8E8",
    "CommsTower": "#FFD05A",
    "EnergyCenter": "#FF7A5A",
    "MainRoom": "#7FB0FF",
    "Tarmac": "#C0C8D8",
    "SpaceRing": "#8FE3FF",
}


def rgb(hexstr):
    """'#RRGGBB' or '#RRGGBBAA' as floats 0..1 (r, g, b, a)."""
    h = hexstr.lstrip("#")
    vals = [int(h[i:i + 2], 16) / 255.0 for i in range(0, len(h), 2)]
    if len(vals) == 3:
        vals.append(1.0)
    return tuple(vals)


def with_alpha(hexstr, a):
    return hexstr[:7] + "%02X" % max(0, min(255, int(round(a * 255))))
