"""The station plan of each map and every file of a world."""

from . import facilities as fac
from . import parts
from .scene import GROUND, box, cyl, obj, point, shape, strip

# Grid of sites (x, z): columns left / centre / right, rows top (far), middle (hub), lower, bottom (near).
COLS = {"L": -12.5, "C": 0.0, "R": 12.5}
ROWS = {"T": 22.0, "M": 4.0, "L": -10.0, "B": -24.0}
DECK = 10.0
HUB = (12.0, 10.0)  # the core platform, centred on the middle row
MUSTER = (-0.8, -2.1, 4.0, 2.6)  # centre x, z and size of the workers' landing in front of the hub

# Where each building of a map stands. The first building of every map is in view at the start.
LAYOUT = {
    1: {"Cloister": "TC", "Ring_support": "TL", "WorkRoom": "TR", "RestRoom_1": "LC", "GrowRoom_1": "LL",
        "CommsTower": "LR", "EnergyCenter": "BC"},
    2: {"SpaceRing": "TC", "MainRoom": "TL", "RestRoom_2": "TR", "Cloister": "LC", "GrowRoom_2": "LL",
        "ResearchRoom": "LR", "Ring_support": "BR", "Tarmac": "BC"},
    3: {"Cloister": "TC", "RestRoom_3": "TL", "WorkRoom": "TR", "MainRoom": "LC", "EnergyCenter": "LL",
        "CommsTower": "LR"},
}
SITE_ORDER = ["TC", "TL", "TR", "LC", "LL", "LR", "BC", "BL", "BR"]
DECK_SIZE = {"SpaceRing": 12.0}

# Facilities on the side decks of the middle row, facing the camera.
POINTS = {"PressingMachine": (-15.7, 5.0), "PunchingMachine": (-12.5, 5.0), "FortifyMachine": (-9.3, 5.0),
          "Portal": (9.3, 5.0), "PackagingMachine": (12.5, 5.0), "UpdaterMachine": (15.7, 5.0)}
LIFTS = {"AlloyPoint": -3.4, "ChipPoint": 0.0, "EnergyBarPoint": 3.4}
LIFT_Z = 10.45
# The ship run (flown at 1 unit/s): in from off-screen left along +x, a hover over the racks in front
# of the lift cradles, on a little, a turn and away into the distance on the right.
SHIP = {"FighterCamera": (0, 0, 8), "FighterStart": (-8, 4.2, 8.5), "FighterMid": (0, 3.4, 8.5),
        "FighterTurn": (3.5, 3.4, 8.5), "FighterEnd": (12, 7, 18)}

# Map 1 keeps finished parts as merged models (see the building views).
MERGED_ROOMS = ("Cloister", "WorkRoom", "RestRoom_1", "RestRoom_2", "RestRoom_3", "GrowRoom_1", "GrowRoom_2",
                "ResearchRoom")


class LayoutError(Exception):
    pass


def site_of(world, btype, taken):
    site = LAYOUT.get(world, {}).get(btype)
    if site is None or site in taken:
        free = [s for s in SITE_ORDER if s not in taken]
        if not free:
            raise LayoutError("map %d: no site left for %s" % (world, btype))
        site = free[0]
    taken.add(site)
    return site


def site_pos(site):
    return COLS[site[1]], ROWS[site[0]]


def deck_mat(world, light=False):
    base = "DeckLight" if light else "Deck"
    return base if world == 1 or world > 3 else "%s_%d" % (base, world)


def deck(name, x, z, w, d, light=False, world=1):
    """A walkable slab whose top is at height 0, with a light rim and a darker underside."""
    e = 0.22
    kids = [box("Rim_N", (w, 0.06, e), (0, 0.23, d / 2 - e / 2), "DeckEdge"),
            box("Rim_S", (w, 0.06, e), (0, 0.23, -d / 2 + e / 2), "DeckEdge"),
            box("Rim_W", (e, 0.06, d - 2 * e), (-w / 2 + e / 2, 0.23, 0), "DeckEdge"),
            box("Rim_E", (e, 0.06, d - 2 * e), (w / 2 - e / 2, 0.23, 0), "DeckEdge"),
            box("Underside", (w * 0.8, 0.8, d * 0.8), (0, -0.6, 0), "Underside")]
    return obj(name, (x, -0.2, z), layer=GROUND, kids=kids, comps=[
        {"type": "MeshRenderer", "mesh": "box", "size": [w, 0.4, d],
         "material": "Material/World/" + deck_mat(world, light)},
        {"type": "BoxCollider", "size": [w, 0.4, d]}, {"type": "NavSurface", "tag": 1}])


def bridge(name, a, b, width, world=1):
    (ax, az), (bx, bz) = a, b
    if abs(az - bz) < 1e-6:
        size, p = (abs(bx - ax), 0.3, width), ((ax + bx) / 2, -0.15, az)
    else:
        size, p = (width, 0.3, abs(bz - az)), (ax, -0.15, (az + bz) / 2)
    rail = 0.12
    along_x = size[0] > size[2]
    kids = [box("Rail_%d" % i, (size[0], 0.1, rail) if along_x else (rail, 0.1, size[2]),
                (0, 0.2, s * (width / 2 - rail / 2)) if along_x else (s * (width / 2 - rail / 2), 0.2, 0), "Glow")
            for i, s in enumerate((-1, 1))]
    return obj(name, p, layer=GROUND, kids=kids, comps=[
        {"type": "MeshRenderer", "mesh": "box", "size": list(size), "material": "Material/World/" + deck_mat(world, True)},
        {"type": "BoxCollider", "size": list(size)}, {"type": "NavSurface", "tag": 1}])


def decks_and_bridges(sites, world):
    """sites: site code -> building type. Decks for every used site and both machine decks; bridges between
    grid neighbours."""
    cells = {"ML": None, "MR": None, "MC": "hub"}
    for s, b in sites.items():
        cells[s] = b
    kids = []
    for code in ["ML", "MR"] + [s for s in SITE_ORDER if s in sites]:
        x, z = site_pos(code)
        size = DECK_SIZE.get(cells[code], DECK)
        kids.append(deck("Deck_" + code, x, z, size, size, light=code in ("ML", "MR"), world=world))

    def half(code, axis):
        if code == "MC":
            return HUB[0] / 2 if axis == "x" else HUB[1] / 2
        return DECK_SIZE.get(cells[code], DECK) / 2

    rows, cols = "TMLB", "LCR"
    for r in rows:
        for i in range(2):
            a, b = r + cols[i], r + cols[i + 1]
            if a in cells and b in cells:
                (ax, az), (bx, bz) = site_pos(a), site_pos(b)
                kids.append(bridge("Bridge_%s_%s" % (a, b), (ax + half(a, "x"), az), (bx - half(b, "x"), bz), 2.4, world))
    for c in cols:
        for i in range(3):
            a, b = rows[i] + c, rows[i + 1] + c
            if a in cells and b in cells:
                (ax, az), (bx, bz) = site_pos(a), site_pos(b)
                za, zb = az - half(a, "z"), bz + half(b, "z")
                if a == "TC" and b == "MC":
                    # The lifts stand at the hub's far edge: two narrow walkways beside them.
                    for s in (-1, 1):
                        kids.append(bridge("Bridge_TC_MC_%d" % (s + 1), (s * 5.3, za), (s * 5.3, zb), 1.3, world))
                else:
                    kids.append(bridge("Bridge_%s_%s" % (a, b), (ax, za), (bx, zb), 2.4, world))
    # The landing below the hub's near edge where idle workers line up (0.5 apart from x = -2, at z = -2.4),
    # a hair under the bridge that crosses it so the two tops do not fight.
    muster = deck("Deck_Muster", MUSTER[0], MUSTER[1], MUSTER[2], MUSTER[3], light=True, world=world)
    muster["transform"]["p"][1] -= 0.01
    kids.append(muster)
    return obj("Decks", kids=kids)


def hub(lifts, world):
    """Core platform/Core platform: the hub deck with the three lifts along its far edge."""
    w, d = HUB
    cx, cz = 0.0, ROWS["M"]
    children = []
    for name, (x, material) in lifts.items():
        children.append(fac.lift(name, material, (x, 0.25, LIFT_Z - cz)))
    e = 0.25
    children += [box("Rim_S", (w, 0.06, e), (0, 0.28, -d / 2 + e / 2), "DeckEdge"),
                 box("Rim_W", (e, 0.06, d), (-w / 2 + e / 2, 0.28, 0), "DeckEdge"),
                 box("Rim_E", (e, 0.06, d), (w / 2 - e / 2, 0.28, 0), "DeckEdge"),
                 box("Underside", (w * 0.75, 1.6, d * 0.75), (0, -1.0, 0), "Underside"),
                 cyl("Keel", 3.0, 3.0, (0, -2.6, 0), "SteelDark"),
                 shape("Beacon", "cone", (1.2, 2.0, 1.2), (0, -5.0, 0), "HullDark", (180, 0, 0)),
                 cyl("Emblem", 1.9, 0.03, (0, 0.26, -1.6), "DeckEdge"),
                 cyl("EmblemCore", 1.4, 0.04, (0, 0.27, -1.6), "Glow"),
                 cyl("EmblemInner", 1.1, 0.05, (0, 0.28, -1.6), deck_mat(world))]
    # Panel seams, so that the big deck reads as plates.
    for i, x in enumerate((-3.0, 3.0)):
        children.append(box("Seam_X%d" % i, (0.06, 0.02, d - 0.6), (x, 0.255, 0), deck_mat(world)))
    for i, z in enumerate((-2.2, 1.4)):
        children.append(box("Seam_Z%d" % i, (w - 0.6, 0.02, 0.06), (0, 0.255, z), deck_mat(world)))
    for i, x in enumerate((-5.6, 5.6)):
        children.append(box("Light_%d" % i, (0.25, 0.25, 0.25), (x, 0.4, -d / 2 + 0.4), "Glow"))
    core = obj("Core platform", (cx, -0.25, cz), layer=GROUND, kids=children, comps=[
        {"type": "MeshRenderer", "mesh": "box", "size": [w, 0.5, d], "material": "Material/World/" + deck_mat(world, True)},
        {"type": "BoxCollider", "size": [w, 0.5, d]}, {"type": "NavSurface", "tag": 1}])
    return obj("Core platform", kids=[core])


def backdrop(world):
    """Far decoration below and around the station: no colliders."""
    kids = [box("Beacon_%d" % i, (0.3, 0.3, 0.3), p, "Amber" if world % 2 else "Glow")
             for i, p in enumerate([(-17.8, 0.3, 8.8), (17.8, 0.3, 8.8), (-17.8, 0.3, -0.8), (17.8, 0.3, -0.8)])]
    return obj("Backdrop", kids=kids)


def world_root(world, map_name, sites, lifts, pooled):
    points = [point(t, (POINTS[t][0], 0, POINTS[t][1]), (0, 180, 0)) for t in pooled]
    points += [point(n, p) for n, p in SHIP.items()]
    grid = {"type": "GridGraphSettings", "width": 74, "depth": 118, "nodeSize": 0.5, "center": [0, 0, -1.5],
            "floorMask": 1 << GROUND, "obstacleMask": 1 << 9, "scanHeight": 20, "characterHeight": 1.6,
            "obstacleClearance": 0.15, "collisionDiameter": 0.8, "maxClimb": 0.4}
    return obj(map_name, comps=[grid], kids=[hub(lifts, world), obj("Point", kids=points), decks_and_bridges(sites, world),
                                            backdrop(world)])


# ---------------------------------------------------------------- areas, parts, merged models

def area(world, btype, site, part_names):
    x, z = site_pos(site)
    fw, fd = parts.footprint(btype)
    kids = [obj("point", (0, 0, 0))]
    kids += [point("%s_w%d" % (p, world)) for p in part_names]
    kids.append(box("Site", (fw + 0.6, 0.02, fd + 0.6), (0, 0.01, 0), deck_mat(world, True)))
    kids.append(box("SiteMark", (fw + 0.9, 0.012, fd + 0.9), (0, 0.006, 0), "DeckEdge"))
    if btype in parts.HAS_FLOOR:
        kids.append(obj("Footprint", comps=[{"type": "GraphModifierRegion", "shape": "Box",
                                             "size": [fw, 0, fd], "modifyTag": True, "tag": 2,
                                             "applyOnScan": True}]))
    if btype == "SpaceRing":
        # Disabled until the ring stands. Enabled on a ring finished just now, it grows into place; on a
        # ring that already stood when the world was shown (IsBuild), it is there at once.
        glow = {"type": "Animator", "defaultState": "Reveal", "parameters": {"IsBuild": "bool"},
                "clips": [{"name": "Reveal", "length": 2.5, "loop": False,
                           "tracks": [{"path": "", "property": "scale",
                                       "keys": [[0, 0.001, 0.001, 0.001], [2, 1.06, 1, 1.06], [2.5, 1, 1, 1]]}]},
                          {"name": "Shown", "length": 6, "loop": True,
                           "tracks": [{"path": "", "property": "scale",
                                       "keys": [[0, 1, 1, 1], [3, 1.03, 1, 1.03], [6, 1, 1, 1]]}]}],
                "transitions": [{"from": "Reveal", "to": "Shown", "conditions": [{"param": "IsBuild", "mode": "if"}]},
                                {"from": "Reveal", "to": "Shown", "exitTime": 1}]}
        kids.append(shape("RingGlow", "torus", (2 * parts.RING_R + 1.8, 0.16, 2 * parts.RING_R + 1.8),
                          (0, parts.RING_Y, 0), "Glow", s=(0.001, 0.001, 0.001),
                          extra=[{"type": "SpaceRingHideCtrl"}, glow]))
    if btype == "EnergyCenter":
        halo = {"type": "Animator", "defaultState": "Glow", "parameters": {},
                "clips": [{"name": "Glow", "length": 4, "loop": True,
                           "tracks": [{"path": "", "property": "scale",
                                       "keys": [[0, 1, 1, 1], [2, 1.15, 1, 1.15], [4, 1, 1, 1]]},
                                      {"path": "", "property": "rotation",
                                       "keys": [[0, 0, 0, 0], [4, 0, 360, 0]]}]}]}
        kids.append(shape("Halo", "torus", (3.6, 0.1, 3.6), (0, 2.75, 0), "GlowSoft", s=(0.001, 0.001, 0.001),
                          extra=[{"type": "AniHideCtrl"}, halo]))
    return obj("%s_w%d" % (btype, world), (x, 0, z), kids=kids)


def part_object(world, part, pieces, markers):
    return obj("%s_w%d" % (part, world), kids=pieces + markers)


def finished(node):
    """A finished copy of a piece subtree for a merged model: no piece tags, colliders on, floor regions
    applied on every scan."""
    n = strip(node, enable=True)

    def walk(x):
        for c in x.get("components", []):
            if c["type"] == "GraphModifierRegion":
                c["applyOnScan"] = True
        for k in x.get("children", []):
            walk(k)
    walk(n)
    return n


def merged(part, groups):
    """groups: (name, pieces) of the parts the merged model shows."""
    kids = []
    for name, pieces in groups:
        kids.append(obj(name, kids=[finished(p) for p in pieces]))
    return obj("%s_Merge_w1" % part, kids=kids)


def merge_plan(btype, part_rows):
    """Merged models of map 1 for one building: {merged part: [parts it shows]}."""
    names = [r["BuildingUnlockedItem"] for r in part_rows]
    by_suffix = {r["BuildingUnlockedItem"][len(btype) + 1:]: r["BuildingUnlockedItem"] for r in part_rows}
    plan = {}
    if btype in ("CommsTower", "EnergyCenter"):
        top = btype + ("_Transmitter" if btype == "CommsTower" else "_EnergyTop")
        if top in names:
            plan[top] = [n for n in names if any(r["BuildingUnlockedItem"] == n and r["IsInfrastructure"]
                                                 for r in part_rows)]
        return plan
    if btype == "Ring_support":
        for n in names:
            plan[n] = [n]
        return plan
    for r in part_rows:
        n = r["BuildingUnlockedItem"]
        if r["BuildSegmType"] == "Wall":
            plan[n] = [n]
        elif r["BuildSegmType"] == "Floor":
            frame = by_suffix.get("Frame")
            plan[n] = ([frame] if frame else []) + [n]
    return plan


def ring_support_crown(btype):
    """The ring the finished supports carry (map 1's merged model only)."""
    return obj("Crown", kids=[shape("Ring", "torus", (5.6, 0.34, 5.6), (0, 3.7, 0), parts.acc(btype)),
                              shape("Inner", "torus", (4.6, 0.1, 4.6), (0, 3.72, 0), "Glow")])
