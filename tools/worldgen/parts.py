"""The shapes of the buildings: for every part, exactly BuildCount pieces, each a slab of the part's shape.

Rooms (Cloister, workshops, quarters, greenhouses, the lab) share one plan: frame posts and beams, floor
strips, wall segments around a rectangle or polygon with a door gap facing the camera (-z), two sliding
door leaves, a porch of aisle slabs, and equipment along the inside of the walls. The other buildings
(support ring, comms tower, energy center, command room, launch pad, space ring) have their own shapes.
"""

import math

from .scene import GROUND, OBSTACLE, box, collider, cyl, obj, point, segment, shape

TAG = "BuildingItem"
DOOR_GAP = 1.8

# BuildingType -> (plan, width, depth or polygon radius, wall height). Shape first: rectangles, a saw-tooth
# workshop, hexagonal quarters, glass greenhouses, an octagonal lab.
ROOMS = {
    "Cloister": ("rect", 7.0, 6.0, 1.3),
    "WorkRoom": ("saw", 8.0, 6.0, 1.4),
    "RestRoom_1": ("hex", 0, 3.9, 1.3),
    "RestRoom_2": ("hex", 0, 3.9, 1.3),
    "RestRoom_3": ("hex", 0, 3.9, 1.3),
    "GrowRoom_1": ("glass", 7.4, 6.0, 1.4),
    "GrowRoom_2": ("glass", 7.4, 6.0, 1.4),
    "ResearchRoom": ("oct", 0, 3.9, 1.5),
}

# Footprint (x, z) of each building for its site outline and its not-yet-floored region.
def footprint(btype):
    if btype in ROOMS:
        plan, w, d, _ = ROOMS[btype]
        if plan in ("hex", "oct"):
            k = 6 if plan == "hex" else 8
            return (2 * d if k == 6 else 2 * d * math.cos(math.pi / k), 2 * d * math.cos(math.pi / k))
        return (w, d)
    return {"CommsTower": (6.0, 6.0), "Tarmac": (8.0, 8.0), "EnergyCenter": (5.6, 5.6),
            "MainRoom": (6.0, 6.0), "Ring_support": (7.0, 7.0), "SpaceRing": (4.0, 4.0)}[btype]


# Buildings whose footprint is not a stand position until their floor is built.
HAS_FLOOR = set(ROOMS) | {"CommsTower", "Tarmac"}


def acc(btype):
    return "Acc_" + btype


BURST = {"type": "ParticleSystem", "material": "Material/World/Fx", "burst": 14, "rate": 0, "lifetime": 0.7,
         "speed": 2.2, "spread": 80, "startSize": 0.16, "endSize": 0, "startColor": "#C8FAFFFF",
         "endColor": "#3FD4FF00", "gravity": -2, "loop": False, "playOnAwake": False, "duration": 0.2,
         "maxParticles": 14}


def burst_at(kids):
    """The sparkle a piece plays when it is finished, at the middle of its parts."""
    ps = [k["transform"]["p"] for k in kids if "transform" in k and "p" in k["transform"]]
    if not ps:
        return obj("Fx", comps=[BURST])
    c = [sum(v[i] for v in ps) / len(ps) for i in range(3)]
    return obj("Fx", (c[0], c[1] + 0.3, c[2]), comps=[BURST])


def piece(i, kids=(), comps=(), p=None, r=None, layer=None):
    kids = list(kids)
    return obj("Piece_%d" % i, p, r, comps=comps, kids=kids + [burst_at(kids)], tag=TAG, layer=layer)


def split(items, n):
    """n contiguous groups of the items, as even as possible."""
    m = len(items)
    if n > m:
        raise ValueError("the shape splits into at most %d pieces" % m)
    return [items[(i * m) // n:((i + 1) * m) // n] for i in range(n)]


def ground_piece(i, size, p, mat):
    """A floor slab: its one renderer on the piece, and the region that makes it a stand position once
    finished (the view switches it on)."""
    region = {"type": "GraphModifierRegion", "shape": "Box", "size": [size[0], 0, size[2]],
              "modifyTag": True, "tag": 3, "applyOnScan": False}
    return obj("Piece_%d" % i, p, comps=[{"type": "MeshRenderer", "mesh": "box", "size": list(size),
                                         "material": "Material/World/" + mat}, region], tag=TAG,
               kids=[obj("Fx", (0, 0.3, 0), comps=[BURST])])


# ---------------------------------------------------------------- room plans

class Room:
    def __init__(self, btype):
        self.btype = btype
        self.plan, w, d, self.h = ROOMS[btype]
        if self.plan in ("hex", "oct"):
            k = 6 if self.plan == "hex" else 8
            r = d
            ap = r * math.cos(math.pi / k)
            self.front = -ap
            half = math.pi / k
            angles = [math.pi + half + 2 * math.pi * i / k for i in range(k)]
            self.corners = [(r * math.sin(a), r * math.cos(a)) for a in angles]
            self.w, self.d = footprint(btype)
            self.halfx, self.halfz = self.w / 2, ap
        else:
            self.w, self.d = w, d
            self.halfx, self.halfz = w / 2, d / 2
            self.front = -d / 2
            hx, hz = w / 2, d / 2
            self.corners = [(-hx, -hz), (-hx, hz), (hx, hz), (hx, -hz)]

    def width_at(self, z):
        """Inside width of the plan at depth z."""
        if self.plan not in ("hex", "oct"):
            return self.w
        xs = []
        pts = self.corners + self.corners[:1]
        for a, b in zip(pts, pts[1:]):
            if (a[1] - z) * (b[1] - z) <= 0 and a[1] != b[1]:
                t = (z - a[1]) / (b[1] - a[1])
                xs.append(a[0] + t * (b[0] - a[0]))
        return (max(xs) - min(xs)) if len(xs) >= 2 else self.w

    def wall_segments(self):
        g = DOOR_GAP / 2
        c = self.corners
        segs = [((-g, self.front), c[0])]
        for i in range(len(c) - 1):
            segs.append((c[i], c[i + 1]))
        segs.append((c[-1], (g, self.front)))
        if self.plan not in ("hex", "oct"):
            # The back wall in two halves so that the six pieces are of a size.
            back = segs[2]
            mid = ((back[0][0] + back[1][0]) / 2, back[0][1])
            segs[2:3] = [(back[0], mid), (mid, back[1])]
        return segs


def room_frame(room, n):
    pieces = []
    corners = room.corners
    for i, group in enumerate(split(list(range(len(corners))), n)):
        kids = []
        for ci in group:
            a, b = corners[ci], corners[(ci + 1) % len(corners)]
            kids.append(box("Post_%d" % ci, (0.26, room.h + 0.25, 0.26), (a[0], (room.h + 0.25) / 2, a[1]),
                            "Steel"))
            kids.append(segment("Beam_%d" % ci, a, b, 0.2, 0.16, room.h + 0.17, "SteelDark"))
        pieces.append(piece(i, kids))
    return pieces


def room_floor(room, n):
    pieces = []
    z0, z1 = room.front, room.halfz if room.plan not in ("hex", "oct") else -room.front
    step = (z1 - z0) / n
    for i in range(n):
        za, zb = z0 + i * step, z0 + (i + 1) * step
        w = max(room.width_at(za + 0.01), room.width_at(zb - 0.01)) if room.plan in ("hex", "oct") \
            else room.w
        w = w - 0.1
        pieces.append(ground_piece(i, (w, 0.1, step - 0.06), (0, 0.05, (za + zb) / 2), "Floor"))
    return pieces


def wall_child(name, a, b, room, style):
    h = room.h
    kids = []
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    mat = "Glass" if style == "glass" else "Hull"
    col = collider((length, h, 0.24), enabled=False)
    wall = segment(name, a, b, 0.22, h, h / 2, mat, extra=[col], layer=OBSTACLE)
    kids.append(wall)
    kids.append(segment(name + "_Trim", a, b, 0.28, 0.12, h - 0.02, acc(room.btype)))
    if style == "saw" and length > 1.5:
        # Saw-tooth roof line of the workshop.
        mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        kids.append(segment(name + "_Tooth", (a[0] * 0.5 + mx * 0.5, a[1] * 0.5 + mz * 0.5), (mx, mz), 0.24, 0.5,
                            h + 0.25, acc(room.btype)))
    if style in ("rect", "hex", "oct") and length > 1.9:
        kids.append(segment(name + "_Window", (a[0] + (b[0] - a[0]) * 0.25, a[1] + (b[1] - a[1]) * 0.25),
                            (a[0] + (b[0] - a[0]) * 0.75, a[1] + (b[1] - a[1]) * 0.75), 0.26, 0.32, h * 0.58,
                            "Window"))
    return kids


def room_walls(room, n):
    style = {"rect": "rect", "saw": "saw", "hex": "hex", "glass": "glass", "oct": "oct"}[room.plan]
    pieces = []
    for i, group in enumerate(split(room.wall_segments(), n)):
        kids = []
        for j, (a, b) in enumerate(group):
            kids += wall_child("Wall_%d" % j, a, b, room, style)
        if style == "glass":
            kids.append(box("Rib", (0.16, room.h + 0.6, 0.16), (group[0][0][0], (room.h + 0.6) / 2, group[0][0][1]),
                            acc(room.btype)))
        pieces.append(piece(i, kids))
    return pieces


def door_leaves(front, n, btype, h=1.3):
    """Sliding leaves in the door gap; each leaf is the first child of its DoorProxy object."""
    pieces = []
    width = DOOR_GAP / max(n, 1)
    for i in range(n):
        x = -DOOR_GAP / 2 + width * (i + 0.5)
        panel = box("Panel", (width - 0.06, 1.2, 0.1), (0, 0.62, 0), acc(btype),
                    kids=[box("Stripe", (width * 0.5, 0.08, 0.12), (0, 0.3, 0), "Glow")])
        door = obj("Door", (x, 0, front), kids=[panel],
                   comps=[{"type": "DoorProxy", "offset": -1.224, "duration": 0.5},
                          collider((width, 1.4, 1.8), (0, 0.7, 0), trigger=True)])
        jamb_x = -DOOR_GAP / 2 - 0.05 if i == 0 else DOOR_GAP / 2 + 0.05
        kids = [door, box("Jamb", (0.14, h + 0.05, 0.3), (jamb_x if n > 1 or i == 0 else jamb_x, (h + 0.05) / 2,
                                                          front), "Steel")]
        if i == 0:
            kids.append(box("Lintel", (DOOR_GAP + 0.3, 0.16, 0.3), (0, h - 0.02, front), "SteelDark"))
        pieces.append(piece(i, kids))
    return pieces


def room_aisle(room, n):
    """A porch in front of the door."""
    z = room.front - 0.8
    widths = [2.2] + [1.6] * (n - 1)
    pieces = [ground_piece(0, (widths[0], 0.08, 1.4), (0, 0.04, z), "DeckEdge")]
    for i in range(1, n):
        side = -1 if i % 2 else 1
        pieces.append(ground_piece(i, (widths[i], 0.08, 1.0), (side * (1.1 + widths[i] / 2 + 0.05 + (i - 1) // 2 * 1.7),
                                                              0.04, z + 0.2), "DeckLight"))
    return pieces


# ---------------------------------------------------------------- equipment

def item_shape(kind, btype):
    """Children of one piece of equipment, standing at the origin and facing +z (into the room)."""
    a = acc(btype)
    if kind == "Locker":
        return [box("Body", (0.6, 1.15, 0.45), (0, 0.68, 0), "Hull"),
                box("Door", (0.5, 0.9, 0.05), (0, 0.7, 0.24), a),
                box("Light", (0.3, 0.05, 0.06), (0, 1.1, 0.25), "Glow")]
    if kind == "Sofa":
        return [box("Seat", (1.3, 0.3, 0.62), (0, 0.27, 0), a),
                box("Back", (1.3, 0.45, 0.16), (0, 0.55, -0.25), "Fabric")]
    if kind == "Bed":
        return [box("Frame", (0.95, 0.32, 1.7), (0, 0.26, 0), "Hull"),
                box("Blanket", (0.9, 0.08, 1.1), (0, 0.45, 0.25), a),
                box("Pillow", (0.6, 0.12, 0.3), (0, 0.47, -0.6), "Fabric")]
    if kind == "PlantingArea":
        return [box("Bed", (1.3, 0.32, 0.8), (0, 0.26, 0), "Soil"),
                box("Rim", (1.4, 0.1, 0.9), (0, 0.12, 0), "Steel"),
                shape("Plant_0", "cone", (0.42, 0.7, 0.42), (-0.35, 0.77, 0), "Leaf"),
                shape("Plant_1", "cone", (0.34, 0.55, 0.34), (0.35, 0.7, 0.05), "Leaf")]
    if kind == "StorageBox":
        return [box("Crate_0", (0.62, 0.55, 0.62), (0, 0.38, 0), "Orange"),
                box("Crate_1", (0.5, 0.45, 0.5), (0.05, 0.88, -0.02), "Steel", (0, 18, 0)),
                box("Band", (0.64, 0.08, 0.64), (0, 0.42, 0), "SteelDark")]
    if kind == "Energy":
        return [cyl("Cell", 0.6, 1.0, (0, 0.6, 0), "Mat_EnergyBar"),
                cyl("Core", 0.36, 1.06, (0, 0.6, 0), "Amber"),
                cyl("Cap", 0.68, 0.14, (0, 1.14, 0), "SteelDark")]
    if kind == "Console":
        return [box("Desk", (1.2, 0.7, 0.5), (0, 0.45, 0), "HullDark"),
                box("Screen", (1.0, 0.45, 0.05), (0, 0.98, -0.12), "Screen", (-20, 0, 0)),
                box("Trim", (1.22, 0.06, 0.52), (0, 0.82, 0), a)]
    if kind == "Computer":
        return [box("Rack", (0.8, 1.5, 0.55), (0, 0.85, 0), "SteelDark"),
                box("Lights", (0.6, 0.9, 0.04), (0, 0.95, 0.29), "Screen"),
                box("Top", (0.84, 0.08, 0.6), (0, 1.62, 0), a)]
    if kind == "Research":
        return [box("Bench", (1.2, 0.75, 0.6), (0, 0.48, 0), "Hull"),
                shape("Dome", "sphere", (0.5, 0.5, 0.5), (0, 1.05, 0), "Glass"),
                cyl("Sample", 0.18, 0.3, (0, 1.0, 0), "GlowSoft")]
    raise KeyError(kind)


def equipment_lines(room):
    """Where equipment stands: along the back wall, then the left and the right wall, facing inwards."""
    hx = room.halfx - 0.85 if room.plan not in ("hex", "oct") else room.halfx * 0.55
    hz = room.halfz - 0.8
    return [((-hx + 0.3, hz), (hx - 0.3, hz), 180), ((-hx, -hz + 1.6), (-hx, hz - 0.9), 90),
            ((hx, -hz + 1.6), (hx, hz - 0.9), -90)]


def equipment(kind, btype, n, line):
    (ax, az), (bx, bz), yaw = line
    pieces, markers = [], []
    for i in range(n):
        t = (i + 0.5) / n
        p = (ax + (bx - ax) * t, 0.1, az + (bz - az) * t)
        pieces.append(piece(i, item_shape(kind, btype), p=p, r=(0, yaw, 0)))
        markers.append(point("Socket", p, (0, yaw, 0), tag="BuildPoint"))
    return pieces, markers


# ---------------------------------------------------------------- other buildings

def solar_panel(name, p, yaw, size=(1.5, 0.06, 1.0)):
    return obj(name, p, (0, yaw, 0), kids=[
        cyl("Post", 0.12, 0.8, (0, 0.4, 0), "Steel"),
        box("Panel", size, (0, 0.85, 0), "Solar", (-25, 0, 0)),
        box("Frame", (size[0] + 0.08, 0.04, 0.1), (0, 0.83, -0.42), "Hull", (-25, 0, 0))])


def special(btype, suffix, n):
    """Pieces of the non-room buildings, keyed by building type and part suffix."""
    a = acc(btype)
    if btype == "Ring_support" and suffix == "Base":
        out = []
        for i, (x, z, yaw) in enumerate(ring_corners(n, 2.6)):
            out.append(piece(i, [
                box("Foot", (1.1, 0.3, 1.1), (0, 0.15, 0), "SteelDark"),
                shape("Pylon", "cone", (0.9, 3.2, 0.9), (0, 1.9, 0), "Hull"),
                box("Band", (0.7, 0.22, 0.7), (0, 1.6, 0), a),
                box("Clamp", (0.5, 0.3, 0.9), (0, 3.45, 0), a),
                box("Lamp", (0.16, 0.16, 0.16), (0, 3.68, 0), "Glow")], p=(x, 0, z), r=(0, yaw, 0)))
        return out
    if btype == "CommsTower":
        return comms(suffix, n, a)
    if btype == "EnergyCenter":
        return energy(suffix, n, a)
    if btype == "MainRoom":
        if suffix == "SolarPanel":
            return [piece(i, [solar_panel("Array", (0, 0, 0), 0, (1.8, 0.06, 1.2)),
                              box("Arm", (0.2, 0.2, 1.2), (0, 0.25, -0.9), "Steel")],
                          p=(x * 0.9, 0.1, z * 0.9), r=(0, yaw, 0))
                    for i, (x, z, yaw) in enumerate(ring_corners(n, 2.6))]
        if suffix == "Computer":
            return [piece(i, item_shape("Computer", btype) + [box("Halo", (1.0, 0.04, 0.75), (0, 0.04, 0), a)],
                          p=(-0.8 + 1.6 * i / max(n - 1, 1), 0.3, 0.2), r=(0, 180, 0)) for i in range(n)]
    if btype == "Tarmac":
        return tarmac(suffix, n, a)
    if btype == "SpaceRing":
        return space_ring(suffix, n, a)
    raise KeyError(btype + "_" + suffix)


def ring_corners(n, r):
    """n points around the centre, starting at the back left, facing outwards."""
    return [(r * math.sin(t), r * math.cos(t), math.degrees(t))
            for t in [math.radians(-45 - 360 * i / n) for i in range(n)]]


def comms(suffix, n, a):
    hx = 3.0
    if suffix == "Frame":
        return [piece(i, [box("Post", (0.22, 0.7, 0.22), (x * hx, 0.35, z * hx), "Steel"),
                          box("Lamp", (0.18, 0.12, 0.18), (x * hx, 0.76, z * hx), "Glow")])
                for i, (x, z) in enumerate([(-1, -1), (-1, 1), (1, 1), (1, -1)][:n])]
    if suffix == "Floor":
        return [ground_piece(i, (2.9, 0.12, 2.9), (x * 1.5, 0.06, z * 1.5), "DeckLight" if i % 2 else "Floor")
                for i, (x, z) in enumerate([(-1, -1), (-1, 1), (1, 1), (1, -1)][:n])]
    if suffix == "Fence":
        sides = [((-hx, hx), (hx, hx)), ((-hx, -hx), (-hx, hx)), ((hx, hx), (hx, -hx)),
                 ((-hx, -hx), (-0.9, -hx))]
        out = []
        for i in range(n):
            a0, b0 = sides[i % 4]
            kids = [segment("Rail", a0, b0, 0.1, 0.5, 0.5, a, extra=[collider((math.hypot(b0[0] - a0[0], b0[1] - a0[1]),
                                                                             0.5, 0.1), enabled=False)],
                            layer=OBSTACLE)]
            if i == 3:
                kids.append(segment("Rail_R", (0.9, -hx), (hx, -hx), 0.1, 0.5, 0.5, a,
                                    extra=[collider((2.1, 0.5, 0.1), enabled=False)], layer=OBSTACLE))
            out.append(piece(i, kids))
        return out
    if suffix == "SolarPanel":
        return [piece(i, [solar_panel("Array", (0, 0, 0), 0)], p=(x * 2.0, 0.12, z * 2.0), r=(0, yaw, 0))
                for i, (x, z, yaw) in enumerate([(-1, 1, 0), (1, 1, 0), (-1, -0.2, 180), (1, -0.2, 180)][:n])]
    if suffix == "TowerBase":
        return [piece(i, [box("Block", (1.9 - 0.35 * i, 0.5, 1.9 - 0.35 * i), (0, 0.37 + 0.5 * i, 0.4), "Hull"),
                          box("Trim", (1.95 - 0.35 * i, 0.08, 1.95 - 0.35 * i), (0, 0.6 + 0.5 * i, 0.4), a)])
                for i in range(n)]
    if suffix == "TowerFrame":
        out = []
        for i in range(n):
            y0 = 1.6 + i * 0.95
            kids = [box("Leg_%d" % j, (0.12, 0.95, 0.12), (x * 0.45, y0 + 0.47, 0.4 + z * 0.45), "Steel")
                    for j, (x, z) in enumerate([(-1, -1), (-1, 1), (1, 1), (1, -1)])]
            kids.append(box("Ring", (1.02, 0.1, 1.02), (0, y0 + 0.9, 0.4), a))
            out.append(piece(i, kids))
        return out
    if suffix == "TowerTop":
        return [piece(0, [box("Deck", (1.5, 0.18, 1.5), (0, 5.5, 0.4), "HullDark"),
                          box("Rail", (1.6, 0.1, 1.6), (0, 5.65, 0.4), a)]),
                piece(1, [cyl("Mast", 0.14, 1.4, (0, 6.3, 0.4), "Steel"),
                          # A calm amber lamp: the red is kept for a lift that lost contact.
                          shape("Beacon", "sphere", (0.26, 0.26, 0.26), (0, 7.08, 0.4), "Amber")])][:n]
    if suffix == "Transmitter":
        return [piece(0, [cyl("Dish", 1.5, 0.12, (0.1, 6.1, -0.2), "White", (60, 0, 0)),
                          shape("Feed", "cone", (0.2, 0.5, 0.2), (0.1, 6.25, -0.45), "Steel", (60, 0, 0))]),
                piece(1, [cyl("Emitter", 0.5, 0.25, (0, 7.2, 0.4), a),
                          shape("Spire", "cone", (0.3, 0.9, 0.3), (0, 7.75, 0.4), "GlowSoft")])][:n]
    raise KeyError("CommsTower_" + suffix)


def energy(suffix, n, a):
    if suffix == "EnergyBase":
        return [piece(i, [box("Block", (2.6, 0.45, 2.6), (x * 1.35, 0.23, z * 1.35), "HullDark"),
                          box("Edge", (2.62, 0.08, 0.2), (x * 1.35, 0.45, z * 1.35 + z * 1.2), a)])
                for i, (x, z) in enumerate([(-1, -1), (-1, 1), (1, 1), (1, -1)][:n])]
    if suffix == "EnergyFrame":
        return [piece(i, [box("Pillar", (0.35, 2.6, 0.35), (x, 1.75, z), "Hull"),
                          box("Cap", (0.45, 0.15, 0.45), (x, 3.1, z), a)], r=(0, 0, 0))
                for i, (x, z, _) in enumerate(ring_corners(n, 1.9))]
    if suffix == "EnergyRing":
        out = []
        for i in range(n):
            kids = []
            for j in range(3):
                t = math.radians(90 * i + 15 + 30 * j)
                a0 = (1.55 * math.sin(t - math.radians(15)), 1.55 * math.cos(t - math.radians(15)))
                b0 = (1.55 * math.sin(t + math.radians(15)), 1.55 * math.cos(t + math.radians(15)))
                kids.append(segment("Arc_%d" % j, a0, b0, 0.3, 0.3, 2.2, a))
            out.append(piece(i, kids))
        return out
    if suffix == "EnergyCore":
        return [piece(i, [cyl("Core", 1.0 - 0.12 * i, 0.8, (0, 0.85 + 0.8 * i, 0), "Amber"),
                          cyl("Band", 1.1 - 0.12 * i, 0.1, (0, 1.25 + 0.8 * i, 0), "Steel")]) for i in range(n)]
    if suffix == "EnergyTop":
        return [piece(0, [cyl("Cap", 2.2, 0.25, (0, 3.3, 0), "Hull"), cyl("Trim", 2.3, 0.08, (0, 3.45, 0), a)]),
                piece(1, [shape("Spire", "cone", (0.7, 1.2, 0.7), (0, 4.05, 0), a),
                          shape("Orb", "sphere", (0.36, 0.36, 0.36), (0, 4.75, 0), "GlowSoft")])][:n]
    raise KeyError("EnergyCenter_" + suffix)


def tarmac(suffix, n, a):
    if suffix == "Frame":
        return [piece(i, [box("Post", (0.3, 0.5, 0.3), (x * 3.9, 0.25, z * 3.9), "SteelDark"),
                          box("Light", (0.22, 0.14, 0.22), (x * 3.9, 0.57, z * 3.9), "Amber"),
                          box("Edge", (3.6, 0.12, 0.14), (x * 2.0, 0.06, z * 3.9), a)])
                for i, (x, z) in enumerate([(-1, -1), (-1, 1), (1, 1), (1, -1)][:n])]
    if suffix == "Floor":
        return [ground_piece(i, (3.9, 0.14, 3.9), (x * 1.98, 0.07, z * 1.98), "HullDark" if i % 2 else "SteelDark")
                for i, (x, z) in enumerate([(-1, -1), (-1, 1), (1, 1), (1, -1)][:n])]
    if suffix == "Core":
        return [piece(i, [cyl("Hull", 1.3 - 0.15 * abs(i - 1), 1.3, (0, 1.0, -1.3 + 1.3 * i), "White", (90, 0, 0)),
                          cyl("Band", 1.36 - 0.15 * abs(i - 1), 0.12, (0, 1.0, -0.7 + 1.3 * i), a, (90, 0, 0))])
                for i in range(n)]
    if suffix == "Cab":
        return [piece(0, [shape("Nose", "cone", (1.1, 1.2, 1.1), (0, 1.0, 1.55), "White", (90, 0, 0))]),
                piece(1, [shape("Canopy", "sphere", (0.7, 0.5, 0.9), (0, 1.5, 1.0), "Screen")])][:n]
    if suffix == "Tailwing":
        return [piece(0, [box("Fin", (0.12, 1.0, 0.9), (0, 1.9, -1.8), a, (-20, 0, 0))]),
                piece(1, [shape("Engine", "cone", (0.9, 0.7, 0.9), (0, 1.0, -2.25), "SteelDark", (-90, 0, 0)),
                          cyl("Glow", 0.6, 0.05, (0, 1.0, -2.6), "Amber", (90, 0, 0))])][:n]
    if suffix in ("WingL", "WingR"):
        side = -1 if suffix == "WingL" else 1
        return [piece(i, [box("Wing", (0.95, 0.12, 1.4 - 0.3 * i), (side * (1.05 + 0.9 * i), 0.85, -0.3 - 0.2 * i),
                              "Steel" if i < 2 else a)])
                for i in range(n)]
    raise KeyError("Tarmac_" + suffix)


RING_Y = 4.2
RING_R = 4.6


def space_ring(suffix, n, a):
    if suffix == "Ring_core":
        return [piece(i, [cyl("Block", 2.4 - 0.35 * i, 0.55, (0, 0.3 + 0.55 * i, 0), "Hull" if i % 2 == 0 else "HullDark"),
                          cyl("Trim", 2.45 - 0.35 * i, 0.08, (0, 0.55 + 0.55 * i, 0), a)]) for i in range(n)]
    if suffix == "Ring_post":
        return [piece(i, [box("Post", (0.25, RING_Y, 0.25), (x, RING_Y / 2, z), "Steel", (0, yaw, 0)),
                          box("Light", (0.2, 0.2, 0.2), (x, RING_Y * 0.5, z), "Glow")])
                for i, (x, z, yaw) in enumerate(ring_corners(n, RING_R))]
    if suffix == "Ring_Frame":
        out = []
        per = 2
        total = n * per
        for i in range(n):
            kids = []
            for j in range(per):
                k = i * per + j
                t0, t1 = 2 * math.pi * k / total, 2 * math.pi * (k + 1) / total
                p0 = (RING_R * math.sin(t0), RING_R * math.cos(t0))
                p1 = (RING_R * math.sin(t1), RING_R * math.cos(t1))
                kids.append(segment("Arc_%d" % j, p0, p1, 0.7, 0.5, RING_Y, "Hull"))
                kids.append(segment("Stripe_%d" % j, p0, p1, 0.74, 0.12, RING_Y + 0.26, a))
            out.append(piece(i, kids))
        return out
    if suffix in ("Solar_power_L", "Solar_power_R"):
        side = -1 if suffix.endswith("L") else 1
        return [piece(i, [box("Panel", (1.1, 0.06, 2.2), (side * (RING_R + 0.9 + 1.2 * i), RING_Y, 0), "Solar"),
                          box("Spar", (1.2, 0.12, 0.14), (side * (RING_R + 0.9 + 1.2 * i), RING_Y, 0), "Steel")])
                for i in range(n)]
    raise KeyError("SpaceRing_" + suffix)


# ---------------------------------------------------------------- one part

def part_pieces(btype, suffix, n, equip_index):
    """(pieces, markers) of one part: exactly n pieces."""
    markers = []
    if btype in ROOMS:
        room = Room(btype)
        if suffix == "Frame":
            pieces = room_frame(room, n)
        elif suffix == "Floor":
            pieces = room_floor(room, n)
        elif suffix == "Wall":
            pieces = room_walls(room, n)
        elif suffix == "Door":
            pieces = door_leaves(room.front, n, btype, room.h)
        elif suffix == "Aisle":
            pieces = room_aisle(room, n)
        else:
            lines = equipment_lines(room)
            pieces, markers = equipment(suffix, btype, n, lines[equip_index % len(lines)])
    else:
        pieces = special(btype, suffix, n)
    if len(pieces) != n:
        raise ValueError("the shape has %d pieces" % len(pieces))
    return pieces, markers
