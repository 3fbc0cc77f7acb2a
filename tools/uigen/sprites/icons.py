"""Item icons, one style: simple shapes in the item's hue with a soft dark outline, lit from the top.
Facilities ("UI/Machine/M<Icon>"), building parts ("UI/SS_w{factory}/<Icon>"), materials
("UI/Material_w{factory}/<name>"), world emblems ("UI/Space/Space_{factory}") and the tutorial markers
("UI/Guide/*"). Part icons are read from the parts table, so a new part gets an icon on the next run."""
import math
import os

from uigen import style as S
from uigen.draw import (Sprite, circle, cut, fill, grow, mix, outlined, poly, ring, rrect, seg, shade, stroke,
                        union, vgrad)

N = 96
ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))), "assets")
OUTLINE = "#0A1226"


def body(img, shape, color, light=0.35, dark=-0.25):
    """Outlined shape with a vertical light-to-dark fill of `color`."""
    y0, y1 = shape[1][1], shape[1][3]
    outlined(img, shape, vgrad(shade(color, light), shade(color, dark), y0, y1), OUTLINE, 3.0)


def line(img, a, b, t, color):
    outlined(img, seg(a[0], a[1], b[0], b[1], t), color, OUTLINE, 2.0)


# --- materials -----------------------------------------------------------------------------------

def material(name):
    c = S.MATERIAL[name]

    def paint(img):
        if name == "Alloy":  # an ingot
            body(img, poly([(18, 62), (30, 36), (66, 36), (78, 62)]), c)
            fill(img, poly([(30, 40), (64, 40), (60, 46), (34, 46)]), shade(c, 0.6, 0.7))
        elif name == "Chip":  # a chip with pins
            for i in range(4):
                y = 30 + i * 12
                fill(img, seg(16, y, 80, y, 5), shade(c, -0.4))
            body(img, rrect(26, 22, 70, 74, 6), c)
            fill(img, rrect(38, 34, 58, 54, 3), shade(c, -0.45))
        elif name == "EnergyBar":  # a battery cell with a bolt
            body(img, rrect(30, 18, 66, 80, 8), c)
            fill(img, rrect(40, 12, 56, 20, 2), shade(c, -0.2))
            fill(img, poly([(52, 28), (38, 52), (48, 52), (44, 70), (60, 44), (50, 44)]), "#FFFFFF")
        elif name == "AlloyParts":  # gear and bolt
            teeth = [seg(48 + math.cos(a) * 18, 48 + math.sin(a) * 18, 48 + math.cos(a) * 30,
                         48 + math.sin(a) * 30, 10) for a in [i * math.pi / 4 for i in range(8)]]
            body(img, cut(union(circle(48, 48, 22), *teeth), circle(48, 48, 8)), c)
        elif name == "AlloyPlate":  # stacked plates
            for k, y in enumerate((60, 46, 32)):
                body(img, poly([(16, y + 8), (48, y - 6), (80, y + 8), (48, y + 22)]), shade(c, -0.1 * k))
        elif name == "AlloyS":  # a reinforced block with rivets and a bright rim
            body(img, rrect(20, 22, 76, 74, 10), c)
            fill(img, stroke(rrect(24, 26, 72, 70, 8), 3), shade(c, 0.7))
            for x, y in ((32, 34), (64, 34), (32, 62), (64, 62)):
                fill(img, circle(x, y, 4), shade(c, 0.8))
        elif name == "PackagedChip":  # a box with a chip mark
            body(img, poly([(18, 38), (48, 24), (78, 38), (78, 66), (48, 80), (18, 66)]), c)
            fill(img, poly([(18, 38), (48, 52), (78, 38), (48, 24)]), shade(c, 0.45))
            fill(img, seg(48, 52, 48, 80, 3), shade(c, -0.5))
            fill(img, rrect(28, 50, 40, 62, 2), shade(c, -0.5))
        elif name == "SmartChip":  # a chip with a spark
            body(img, rrect(22, 26, 66, 70, 6), c)
            fill(img, rrect(34, 38, 54, 58, 3), shade(c, -0.5))
            fill(img, poly([(72, 12), (76, 24), (88, 28), (76, 32), (72, 44), (68, 32), (56, 28), (68, 24)]),
                 "#FFFFFF")
    return Sprite(N, N, paint)


MARK = 48


def mark_shape(kind):
    """A bold shape centred in a MARK-sized sprite: what the colour-blind-safe mark of a material shows."""
    c, r = MARK / 2, MARK / 2 - 8
    if kind == "circle":
        return circle(c, c, r)
    if kind == "triangle":
        return poly([(c, c - r), (c + r, c + r * 0.8), (c - r, c + r * 0.8)])
    if kind == "square":
        return rrect(c - r * 0.85, c - r * 0.85, c + r * 0.85, c + r * 0.85, 2)
    if kind == "diamond":
        return poly([(c, c - r), (c + r, c), (c, c + r), (c - r, c)])
    if kind == "plus":
        return union(seg(c - r, c, c + r, c, r * 0.7), seg(c, c - r, c, c + r, r * 0.7))
    if kind == "star":
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            k = r if i % 2 == 0 else r * 0.45
            pts.append((c + math.cos(a) * k, c + math.sin(a) * k))
        return poly(pts)
    if kind == "hexagon":
        return poly([(c + math.cos(a) * r, c + math.sin(a) * r) for a in [i * math.pi / 3 for i in range(6)]])
    if kind == "bars":
        return union(rrect(c - r, c - r, c - r * 0.2, c + r, 2), rrect(c + r * 0.2, c - r, c + r, c + r, 2))
    raise ValueError("no mark shape " + kind)


def mark(name):
    """The material's mark: white on a dark outline, so that it reads on every hue."""
    return Sprite(MARK, MARK, lambda img: outlined(img, mark_shape(S.MATERIAL_MARK[name]), "#FFFFFF", OUTLINE, 4.0,
                                                   1.0))


# --- facilities ----------------------------------------------------------------------------------

def lift(img, mat):
    c = S.MATERIAL[mat]
    body(img, rrect(14, 70, 82, 84, 4), "#8A9BB8")
    line(img, (22, 72), (22, 20), 6, "#B7C4DA")
    line(img, (74, 72), (74, 20), 6, "#B7C4DA")
    body(img, rrect(26, 44, 70, 56, 3), "#6F83A6")
    fill(img, rrect(34, 28, 62, 44, 4), c)
    fill(img, stroke(rrect(34, 28, 62, 44, 4), 2.5), OUTLINE)
    fill(img, poly([(40, 58), (48, 70), (56, 58)]), "#FFB030")


def machine(img, out_mat, detail):
    c = S.MATERIAL[out_mat]
    body(img, rrect(12, 30, 84, 80, 10), "#7F93B8")
    fill(img, rrect(22, 40, 56, 70, 5), shade(c, -0.1))
    fill(img, stroke(rrect(22, 40, 56, 70, 5), 2.5), OUTLINE)
    fill(img, circle(70, 48, 6), c)
    fill(img, circle(70, 64, 4), "#FFB938")
    if detail == "press":
        body(img, rrect(28, 14, 50, 30, 3), "#B7C4DA")
        line(img, (39, 14), (39, 6), 5, "#B7C4DA")
    elif detail == "punch":
        body(img, poly([(30, 30), (48, 12), (48, 30)]), "#B7C4DA")
    elif detail == "fortify":
        fill(img, poly([(38, 12), (30, 26), (38, 26), (34, 36), (46, 20), (38, 20), (42, 12)]), "#FFD05A")
    elif detail == "pack":
        body(img, rrect(28, 16, 50, 30, 2), shade(c, 0.2))
    elif detail == "update":
        fill(img, ring(39, 22, 9, 4), "#5FF0D0")
        fill(img, poly([(44, 10), (52, 14), (44, 20)]), "#5FF0D0")


def portal(img):
    fill(img, circle(48, 50, 36), (0.35, 0.75, 1.0, 0.25), soft=10)
    outlined(img, ring(48, 50, 28, 10), vgrad("#B8F0FF", "#2E8BD6", 20, 80), OUTLINE, 2.5)
    fill(img, circle(48, 50, 18), (0.65, 0.9, 1.0, 0.55))
    body(img, rrect(18, 78, 78, 88, 4), "#8A9BB8")


FACILITIES = {
    "AlloyPoint": lambda img: lift(img, "Alloy"),
    "ChipPoint": lambda img: lift(img, "Chip"),
    "EnergyBarPoint": lambda img: lift(img, "EnergyBar"),
    "PressingMachine": lambda img: machine(img, "AlloyPlate", "press"),
    "PunchingMachine": lambda img: machine(img, "AlloyParts", "punch"),
    "FortifyMachine": lambda img: machine(img, "AlloyS", "fortify"),
    "Portal": portal,
    "PackagingMachine": lambda img: machine(img, "PackagedChip", "pack"),
    "UpdaterMachine": lambda img: machine(img, "SmartChip", "update"),
}


# --- building parts ------------------------------------------------------------------------------

def iso(x, y, z):
    """Isometric projection of a unit-cube point into the 96-pixel icon."""
    return (48 + (x - y) * 36, 58 + (x + y) * 18 - z * 38)


def p_frame(img, c):
    pts = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)]
    for (x, y, _), (x2, y2, _) in zip(pts, pts[1:] + pts[:1]):
        line(img, iso(x - .5, y - .5, 0), iso(x2 - .5, y2 - .5, 0), 4, shade(c, -0.1))
        line(img, iso(x - .5, y - .5, 1), iso(x2 - .5, y2 - .5, 1), 4, shade(c, 0.3))
    for x, y, _ in pts:
        line(img, iso(x - .5, y - .5, 0), iso(x - .5, y - .5, 1), 4, c)


def p_floor(img, c):
    top = [iso(-.5, -.5, .35), iso(.5, -.5, .35), iso(.5, .5, .35), iso(-.5, .5, .35)]
    side = [iso(-.5, .5, .35), iso(.5, .5, .35), iso(.5, -.5, .35), iso(.5, -.5, 0), iso(.5, .5, 0),
            iso(-.5, .5, 0)]
    body(img, poly(side), shade(c, -0.3), 0.1, -0.2)
    body(img, poly(top), shade(c, 0.25), 0.2, 0.0)
    fill(img, seg(*iso(0, -.5, .35), *iso(0, .5, .35), 2.5), shade(c, -0.2))
    fill(img, seg(*iso(-.5, 0, .35), *iso(.5, 0, .35), 2.5), shade(c, -0.2))


def p_wall(img, c):
    body(img, poly([(14, 24), (82, 14), (82, 74), (14, 84)]), c)
    for x in (31, 48, 65):
        y0, y1 = 24 - (x - 14) * 10 / 68 + 6, 84 - (x - 14) * 10 / 68 - 6
        fill(img, seg(x, y0, x, y1, 3), shade(c, -0.35))
    fill(img, poly([(36, 40), (60, 37), (60, 52), (36, 55)]), "#5FF0D0")


def p_fence(img, c):
    for k in (0, 0.33, 0.66, 1):
        line(img, iso(-.5 + k, .5, 0), iso(-.5 + k, .5, .7), 5, c)
    line(img, iso(-.5, .5, .6), iso(.5, .5, .6), 4, shade(c, 0.3))
    line(img, iso(-.5, .5, .3), iso(.5, .5, .3), 4, shade(c, 0.3))


def p_door(img, c):
    body(img, rrect(22, 16, 74, 84, 8), shade(c, -0.2))
    fill(img, rrect(32, 26, 64, 84, 14), "#1B2B57")
    fill(img, rrect(34, 28, 47, 84, 10), shade(c, 0.3))
    fill(img, rrect(49, 28, 62, 84, 10), shade(c, 0.15))
    fill(img, circle(48, 22, 3), "#5FF0D0")


def p_aisle(img, c):
    body(img, poly([(8, 66), (40, 30), (88, 30), (56, 66)]), shade(c, 0.1))
    fill(img, seg(8, 66, 40, 30, 3), shade(c, -0.4))
    for k in (0, 1, 2):
        x = 34 + k * 16
        fill(img, union(seg(x, 38, x + 8, 48, 4), seg(x + 8, 48, x, 58, 4)), "#FFFFFF")
    line(img, (12, 70), (12, 84), 4, shade(c, -0.3))
    line(img, (52, 70), (52, 84), 4, shade(c, -0.3))


def p_locker(img, c):
    for k, x in enumerate((18, 38, 58)):
        body(img, rrect(x, 16, x + 20, 82, 3), shade(c, -0.05 * k))
        fill(img, rrect(x + 4, 22, x + 16, 26, 1), shade(c, -0.45))
        fill(img, circle(x + 15, 50, 2), "#FFFFFF")


def p_sofa(img, c):
    body(img, rrect(16, 30, 80, 56, 10), shade(c, -0.1))
    body(img, rrect(12, 48, 84, 70, 8), c)
    fill(img, rrect(16, 70, 22, 80, 2), OUTLINE)
    fill(img, rrect(74, 70, 80, 80, 2), OUTLINE)


def p_bed(img, c):
    body(img, rrect(12, 44, 84, 72, 6), "#DDE6F5")
    body(img, rrect(40, 40, 84, 64, 6), c)
    body(img, rrect(14, 36, 36, 52, 6), "#FFFFFF")
    fill(img, rrect(10, 30, 16, 80, 2), shade(c, -0.4))


def p_boxes(img, c):
    for x, y, s in ((14, 48, 34), (48, 48, 34), (30, 16, 34)):
        body(img, rrect(x, y, x + s, y + s, 4), c if y > 20 else shade(c, 0.15))
        fill(img, union(seg(x + 6, y + 6, x + s - 6, y + s - 6, 2.5), seg(x + s - 6, y + 6, x + 6, y + s - 6, 2.5)),
             shade(c, -0.4))


def p_plants(img, c):
    body(img, rrect(14, 56, 82, 80, 6), "#8A6A4A")
    for x in (26, 48, 70):
        fill(img, seg(x, 58, x, 40, 3), "#2E9A4E")
        outlined(img, poly([(x, 40), (x - 12, 30), (x - 2, 24)]), "#5FD67A", OUTLINE, 1.5)
        outlined(img, poly([(x, 44), (x + 12, 32), (x + 3, 28)]), "#7FE08F", OUTLINE, 1.5)


def p_console(img, c):
    body(img, poly([(20, 22), (76, 22), (70, 58), (26, 58)]), shade(c, -0.2))
    fill(img, poly([(26, 28), (70, 28), (66, 52), (30, 52)]), "#5FF0D0")
    fill(img, seg(34, 40, 50, 40, 3), "#1B2B57")
    body(img, rrect(40, 58, 56, 74, 2), "#8A9BB8")
    body(img, rrect(24, 74, 72, 82, 3), "#8A9BB8")


def p_computer(img, c):
    body(img, rrect(14, 18, 82, 62, 6), shade(c, -0.3))
    fill(img, rrect(20, 24, 76, 56, 3), "#5FF0D0")
    for y in (32, 40, 48):
        fill(img, seg(26, y, 60 - (y % 16), y, 3), "#1B2B57")
    body(img, rrect(30, 68, 66, 80, 3), "#8A9BB8")


def p_energy(img, c):
    body(img, rrect(26, 16, 70, 82, 10), c)
    fill(img, rrect(32, 24, 64, 40, 4), shade(c, 0.5))
    fill(img, poly([(52, 44), (40, 62), (48, 62), (44, 76), (58, 56), (50, 56)]), "#FFFFFF")


def p_solar(img, c, flip=False):
    pts = [(14, 62), (44, 26), (82, 38), (52, 76)]
    if flip:
        pts = [(96 - x, y) for x, y in pts]
    body(img, poly(pts), "#2E5FB8")
    for t in (0.33, 0.66):
        a = mix((pts[0][0], pts[0][1], 0, 0), (pts[1][0], pts[1][1], 0, 0), t)
        b = mix((pts[3][0], pts[3][1], 0, 0), (pts[2][0], pts[2][1], 0, 0), t)
        fill(img, seg(a[0], a[1], b[0], b[1], 2), "#9FC4FF")
        a = mix((pts[0][0], pts[0][1], 0, 0), (pts[3][0], pts[3][1], 0, 0), t)
        b = mix((pts[1][0], pts[1][1], 0, 0), (pts[2][0], pts[2][1], 0, 0), t)
        fill(img, seg(a[0], a[1], b[0], b[1], 2), "#9FC4FF")
    line(img, (48, 70), (48, 86), 5, c)


def p_tower(img, c, part):
    lit = {"TowerBase": 0, "TowerFrame": 1, "TowerTop": 2}.get(part, 1)
    segs = [(84, 62), (62, 40), (40, 18)]
    for k, (y0, y1) in enumerate(segs):
        col = c if k == lit else S.with_alpha(S.LOCKED, 0.8)
        w0, w1 = 26 - k * 6, 20 - k * 6
        line(img, (48 - w0, y0), (48 - w1, y1), 4, col)
        line(img, (48 + w0, y0), (48 + w1, y1), 4, col)
        line(img, (48 - w0, y0), (48 + w1, y1), 3, col)
        line(img, (48 + w0, y0), (48 - w1, y1), 3, col)
    if part == "TowerTop":
        fill(img, circle(48, 14, 6), "#FF5A4E")


def p_transmitter(img, c):
    outlined(img, cut(circle(44, 44, 28), circle(56, 32, 28)), vgrad("#FFFFFF", shade(c, -0.1), 16, 72), OUTLINE, 2.5)
    line(img, (44, 44), (66, 22), 4, c)
    fill(img, circle(68, 20, 5), "#FF5A4E")
    body(img, rrect(36, 70, 56, 84, 3), "#8A9BB8")


def p_energy_center(img, c, part):
    lit = {"EnergyBase": 0, "EnergyFrame": 1, "EnergyRing": 2, "EnergyCore": 3, "EnergyTop": 4}[part]
    dim = S.with_alpha(S.LOCKED, 0.85)
    body(img, rrect(18, 72, 78, 86, 4), c if lit == 0 else dim)
    line(img, (26, 72), (34, 28), 4, c if lit == 1 else dim)
    line(img, (70, 72), (62, 28), 4, c if lit == 1 else dim)
    outlined(img, ring(48, 50, 18, 6), c if lit == 2 else dim, OUTLINE, 2)
    fill(img, circle(48, 50, 9), "#FFD05A" if lit == 3 else dim)
    body(img, poly([(34, 26), (62, 26), (48, 10)]), c if lit == 4 else dim)


def p_research(img, c):
    body(img, rrect(12, 58, 84, 68, 3), "#8A9BB8")
    fill(img, rrect(18, 68, 24, 84, 2), OUTLINE)
    fill(img, rrect(72, 68, 78, 84, 2), OUTLINE)
    outlined(img, poly([(40, 18), (52, 18), (52, 34), (64, 56), (28, 56), (40, 34)]), "#DDF6FF", OUTLINE, 2.5)
    fill(img, poly([(36, 44), (56, 44), (62, 54), (30, 54)]), c)


def p_support(img, c):
    body(img, rrect(36, 16, 60, 80, 4), c)
    body(img, rrect(20, 74, 76, 86, 4), shade(c, -0.2))
    body(img, rrect(26, 12, 70, 22, 3), shade(c, 0.2))


def p_pad(img, c, floor):
    pts = [iso(-.6, -.6, 0), iso(.6, -.6, 0), iso(.6, .6, 0), iso(-.6, .6, 0)]
    if floor:
        body(img, poly(pts), shade(c, -0.1))
        fill(img, ring(48, 56, 16, 4), "#FFB938")
        fill(img, seg(42, 50, 42, 62, 3), "#FFB938")
        fill(img, seg(54, 50, 54, 62, 3), "#FFB938")
        fill(img, seg(42, 56, 54, 56, 3), "#FFB938")
    else:
        for a, b in zip(pts, pts[1:] + pts[:1]):
            line(img, a, b, 5, c)
        for p in pts:
            line(img, p, (p[0], p[1] + 12), 5, shade(c, -0.3))


def p_ship(img, c, part):
    dim = S.with_alpha(S.LOCKED, 0.85)
    lit = lambda k: c if k == part else dim
    body(img, poly([(16, 44), (40, 40), (40, 56), (16, 52)]), lit("Tailwing"))
    body(img, poly([(40, 48), (54, 14), (62, 14), (62, 48)]), lit("WingL"))
    body(img, poly([(40, 48), (54, 82), (62, 82), (62, 48)]), lit("WingR"))
    body(img, rrect(26, 40, 76, 56, 8), lit("Core"))
    body(img, poly([(70, 40), (90, 48), (70, 56)]), lit("Cab"))


def p_ring(img, c, part):
    dim = S.with_alpha(S.LOCKED, 0.85)
    outlined(img, ring(48, 48, 32, 8), c if part == "Ring_Frame" else dim, OUTLINE, 2)
    for a in range(4):
        ang = a * math.pi / 2 + math.pi / 4
        line(img, (48 + math.cos(ang) * 12, 48 + math.sin(ang) * 12), (48 + math.cos(ang) * 28, 48 + math.sin(ang) * 28),
             4, c if part == "Ring_post" else dim)
    fill(img, circle(48, 48, 10), c if part == "Ring_core" else dim)


def part_icon(icon, building):
    c = S.BUILDING_ACCENT.get(building, "#8FB4FF")
    rest = icon[len(building) + 1:] if icon.startswith(building + "_") else icon

    def paint(img):
        table = {
            "Frame": p_frame, "Floor": p_floor, "Wall": p_wall, "Fence": p_fence, "Door": p_door,
            "Aisle": p_aisle, "Locker": p_locker, "Sofa": p_sofa, "Bed": p_bed, "StorageBox": p_boxes,
            "PlantingArea": p_plants, "Console": p_console, "Computer": p_computer, "Energy": p_energy,
            "Research": p_research, "Transmitter": p_transmitter, "Base": p_support,
        }
        if building == "Tarmac" and rest in ("Frame", "Floor"):
            p_pad(img, c, rest == "Floor")
        elif building == "Tarmac":
            p_ship(img, c, {"Cab": "Cab", "Core": "Core", "Tailwing": "Tailwing", "WingL": "WingL",
                            "WingR": "WingR"}[rest])
        elif building == "SpaceRing" and rest.startswith("Ring_"):
            p_ring(img, c, rest)
        elif rest.startswith("Solar"):
            p_solar(img, c, rest.endswith("_R"))
        elif rest.startswith("Tower"):
            p_tower(img, c, rest)
        elif building == "EnergyCenter":
            p_energy_center(img, c, rest)
        elif rest in table:
            table[rest](img, c)
        else:
            p_frame(img, c)
    return Sprite(N, N, paint)


def parts_by_factory():
    """{factory id: [(icon, building type)]} from the parts table (WorldID is the map)."""
    out = {}
    path = os.path.join(ROOT, "refdata", "buildingitemdata.txt")
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    cols = lines[1].split("\t")
    wi, bi, ii = cols.index("WorldID"), cols.index("BuildingType"), cols.index("Icon")
    for row in lines[2:]:
        cells = row.split("\t")
        if len(cells) <= max(wi, bi, ii) or not cells[0].strip():
            continue
        lst = out.setdefault(int(cells[wi]), [])
        if (cells[ii], cells[bi]) not in lst:
            lst.append((cells[ii], cells[bi]))
    return out


# --- world emblems and markers -------------------------------------------------------------------

WORLD_HUES = {1: ("#6FD0FF", "#2B5FB8"), 2: ("#FFB06A", "#B8452B"), 3: ("#9AF0B0", "#2B8A5F")}


def emblem(fid):
    hi, lo = WORLD_HUES.get(fid, WORLD_HUES[1])

    def paint(img):
        c = img.w / 2
        fill(img, circle(c, c, c - 4), (0.3, 0.7, 1.0, 0.35), soft=8)
        fill(img, circle(c, c, c * 0.56), vgrad(hi, lo, c * 0.4, c * 1.6))
        fill(img, circle(c - 12, c - 14, c * 0.22), (1, 1, 1, 0.25), soft=10)

        def band(x, y):
            dx, dy = x - c, (y - c) * 2.8
            rx, ry = dx * 0.94 + dy * 0.34, -dx * 0.34 + dy * 0.94
            return abs(math.hypot(rx, ry) - c * 0.82) - 3.5

        fill(img, (band, (0, c * 0.5, img.w, c * 1.5)), "#EEF4FF")
        txt = {1: 1, 2: 2, 3: 3}.get(fid, 1)
        for k in range(txt):
            fill(img, circle(c - (txt - 1) * 7 + k * 14, img.h - 12, 4), "#FFFFFF")
    return Sprite(112, 112, paint)


def finger(img):
    # A pointing hand, index finger up-left, white with a navy outline.
    shape = union(rrect(40, 8, 58, 60, 9), rrect(56, 36, 72, 66, 8), rrect(70, 42, 86, 70, 8),
                  rrect(28, 46, 44, 74, 8), rrect(34, 52, 84, 100, 16))
    outlined(img, shape, vgrad("#FFFFFF", "#D8E2F2", 8, 100), OUTLINE, 4)


def finger_ring(img):
    c = img.w / 2
    fill(img, ring(c, c, c - 8, 6), S.with_alpha(S.CYAN, 0.9))
    fill(img, ring(c, c, c - 8, 16), (0.2, 0.8, 1.0, 0.25), soft=6)


def arrow_tip(img):
    outlined(img, poly([(48, 8), (84, 48), (62, 48), (62, 88), (34, 88), (34, 48), (12, 48)]),
             vgrad("#FFE27A", "#FFB938", 8, 88), OUTLINE, 3)


def sprites():
    out = {}
    for fid in (1, 2, 3):
        out["Atlas/UI/Space/Space_%d" % fid] = emblem(fid)
        for name in S.MATERIAL:
            out["Atlas/UI/Material_w%d/%s" % (fid, name)] = material(name)
    for name in S.MATERIAL:
        out["Atlas/UI/Marks/" + name] = mark(name)
    for fac, paint in FACILITIES.items():
        out["Atlas/UI/Machine/M" + fac] = Sprite(N, N, paint)
    for fid, items in sorted(parts_by_factory().items()):
        for icon, building in items:
            out["Atlas/UI/SS_w%d/%s" % (fid, icon)] = part_icon(icon, building)
    out["Atlas/UI/Guide/Finger"] = Sprite(112, 112, finger)
    out["Atlas/UI/Guide/Ring"] = Sprite(128, 128, finger_ring)
    out["Atlas/UI/Guide/ArrowTip"] = Sprite(96, 96, arrow_tip)
    return out
