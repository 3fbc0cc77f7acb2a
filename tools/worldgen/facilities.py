"""Lifts, machines, the portal and the material figures."""

from .scene import OBSTACLE, box, collider, cyl, obj, shape, strip

UPGRADE = "Material/UpGrade"

# Material figures, origin at the bottom centre; the widths and heights fit the machines' stack spacing
# (two items side by side per layer).
MAT_SHAPES = {
    "Alloy": [("box", (0.32, 0.13, 0.2), (0, 0.065, 0), "Mat_Alloy"),
              ("box", (0.24, 0.04, 0.13), (0, 0.15, 0), "Mat_Alloy")],
    "Chip": [("box", (0.26, 0.05, 0.26), (0, 0.025, 0), "Mat_Chip"),
             ("box", (0.12, 0.025, 0.12), (0, 0.062, 0), "SteelDark")],
    "EnergyBar": [("box", (0.3, 0.12, 0.14), (0, 0.06, 0), "Mat_EnergyBar"),
                  ("box", (0.07, 0.125, 0.145), (0, 0.063, 0), "MatGlow_EnergyBar")],
    "AlloyParts": [("cylinder", (0.24, 0.08, 0.24), (0, 0.04, 0), "Mat_AlloyParts"),
                   ("cylinder", (0.1, 0.1, 0.1), (0, 0.05, 0), "SteelDark")],
    "AlloyPlate": [("box", (0.34, 0.045, 0.3), (0, 0.023, 0), "Mat_AlloyPlate")],
    "AlloyS": [("box", (0.28, 0.14, 0.2), (0, 0.07, 0), "Mat_AlloyS"),
               ("box", (0.06, 0.145, 0.205), (0, 0.072, 0), "MatBand")],
    "PackagedChip": [("box", (0.3, 0.1, 0.26), (0, 0.05, 0), "Mat_PackagedChip"),
                     ("box", (0.12, 0.01, 0.12), (0, 0.105, 0), "Mat_Chip")],
    "SmartChip": [("box", (0.26, 0.06, 0.26), (0, 0.03, 0), "Mat_SmartChip"),
                  ("box", (0.12, 0.02, 0.12), (0, 0.07, 0), "MatGlow_SmartChip")],
}


def mat_figure(material, world):
    parts = MAT_SHAPES[material]
    kind, size, p, mat = parts[0]
    kids = [shape("Detail_%d" % i, k, s, (q[0], q[1] - p[1], q[2]), m) for i, (k, s, q, m) in enumerate(parts[1:])]
    return shape("%s_w%d" % (material, world), kind, size, p, mat, kids=kids)


def mat_block(name, material, p, scale=1.0):
    """One renderer in the material's colour (rack slots and lift loads)."""
    kind, size, _, mat = MAT_SHAPES[material][0]
    return shape(name, kind, [x * scale for x in size], p, mat)


def particles(name, p=(0, 0, 0), r=None, **fields):
    ps = {"type": "ParticleSystem", "material": "Material/World/" + fields.pop("material", "Fx")}
    ps.update(fields)
    return obj(name, p, r, comps=[ps])


def complete_fx(p=(0, 0.6, 0)):
    return particles("Complete", p, burst=40, rate=0, lifetime=0.9, speed=3.2, spread=70, startSize=0.22,
                     endSize=0, startColor="#8FF4FFFF", endColor="#3FD4FF00", gravity=-2.5, loop=False,
                     playOnAwake=False, duration=0.2)


def common_anchors(mid, ui, schedule, mid_r=(0, 180, 0)):
    return [obj("MidPos", mid, mid_r), obj("UIPos", ui), obj("SchedulePos", schedule)]


def transparent(model):
    t = strip(model, material=UPGRADE, keep_colliders=False)
    t["name"] = "Transparent"
    t["active"] = False
    return t


# ---------------------------------------------------------------- lifts

LIFT_SLOTS = 16
LIFT_ITEMS = 8


def lift(ftype, material, p):
    """A raw-material lift: a cradle at the deck's edge over the open shaft (+z), the rack on the deck
    (-z side), and the platform that rises from far below."""
    band = "Mat_" + material
    slots = []
    for i in range(LIFT_SLOTS):
        layer, rest = divmod(i, 8)
        row, col = divmod(rest, 4)
        kind, size, _, _ = MAT_SHAPES[material][0]
        slots.append(mat_block("Slot_%02d" % i, material,
                               (-0.6 + 0.4 * col, 0.22 + layer * (size[1] + 0.03), -0.17 + 0.34 * row)))
    items = []
    for i in range(LIFT_ITEMS):
        layer, rest = divmod(i, 4)
        row, col = divmod(rest, 2)
        items.append(box("Item_%d" % i, (0.62, 0.4, 0.62), (-0.36 + 0.72 * col, 0.33 + 0.42 * layer, -0.36 + 0.72 * row),
                         band, kids=[box("Band", (0.64, 0.08, 0.64), (0, 0.1, 0), "SteelDark")]))
    flames = [particles("Flame_%d" % (i + 1), (x, -0.25, z), (180, 0, 0), rate=45, lifetime=0.45, speed=4.5,
                        spread=8, radius=0.12, startSize=0.45, endSize=0.05, startColor="#FFD27AFF",
                        endColor="#FF4A1A00", playOnAwake=False, maxParticles=60)
              for i, (x, z) in enumerate([(-0.85, -0.75), (0.85, -0.75), (0.85, 0.75), (-0.85, 0.75)])]
    sparks = [particles("Sparks_%d" % (i + 1), (x, 0.15, 0), rate=18, lifetime=0.5, speed=2.2, spread=75,
                        startSize=0.09, endSize=0, startColor="#FFF4B0FF", endColor="#FF9A3000", gravity=-5,
                        playOnAwake=False, maxParticles=30)
              for i, x in enumerate([-1.25, 1.25])]
    platform = obj("Space_lift", (0, 0.085, 0.2), comps=[
        {"type": "MeshRenderer", "mesh": "box", "size": [2.4, 0.25, 2.2], "material": "Material/World/Steel"}],
        kids=flames + sparks + [
            box("Rim", (2.5, 0.08, 2.3), (0, -0.1, 0), "Glow"),
            box("Under", (1.8, 0.4, 1.6), (0, -0.3, 0), "SteelDark"),
            obj("Storage", (0, 0, 0), kids=items)])
    model = obj("Model", comps=[{"type": "MeshRenderer", "mesh": "box", "size": [3.3, 0.35, 0.6],
                                  "material": "Material/World/SteelDark"}], p=(0, -0.12, -1.15), kids=[
        box("Rail_L", (0.3, 0.3, 2.5), (-1.45, 0, 1.35), "SteelDark"),
        box("Rail_R", (0.3, 0.3, 2.5), (1.45, 0, 1.35), "SteelDark"),
        box("Post_L", (0.3, 2.3, 0.3), (-1.45, 1.25, 0.1), "Steel"),
        box("Post_R", (0.3, 2.3, 0.3), (1.45, 1.25, 0.1), "Steel"),
        box("Beam", (3.3, 0.3, 0.4), (0, 2.45, 0.1), band),
        box("Sign", (1.2, 0.3, 0.06), (0, 2.45, -0.12), "Glow"),
        box("Lamp_L", (0.2, 0.2, 0.2), (-1.45, 2.7, 0.1), "Glow"),
        box("Lamp_R", (0.2, 0.2, 0.2), (1.45, 2.7, 0.1), "Glow"),
        box("RackBase", (1.9, 0.16, 1.0), (0, 0.2, -1.85), "SteelDark",
            kids=[box("RackEdge", (2.0, 0.06, 1.1), (0, -0.05, 0), band)]),
        obj("Storage", (0, 0.1, -1.85), kids=slots),
        complete_fx((0, 1.0, -1.0)),
        platform])
    canvas = obj("Canvas", s=(0.012, 0.012, 0.012), comps=[
        {"type": "RectTransform", "sizeDelta": [180, 70]}, {"type": "Canvas", "renderMode": "WorldSpace"}],
        kids=[obj("Bg", comps=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                "sizeDelta": [0, 0]}, {"type": "Image", "color": "#0B1430C0",
                                                        "raycastTarget": False}]),
              obj("title", comps=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                   "sizeDelta": [0, 0]},
                                  {"type": "Text", "text": "0", "fontSize": 44, "alignment": "MiddleCenter",
                                   "color": "#FFFFFF", "raycastTarget": False}])])
    kids = [model, transparent(model)]
    kids += common_anchors((0, 0, -3.35), (0, 2.4, -3.0), (1.5, 2.2, -3.0), (0, 0, 0))
    kids.append(obj("Quantity", (0, 1.25, -3.0), comps=[{"type": "LookAtCameraProxy"}], kids=[canvas]))
    kids.append(obj("LostContact", (0, 3.2, 0.2), active=False, kids=[
        box("Sign", (0.7, 0.7, 0.7), (0, 0, 0), "Warning", (45, 0, 45), extra=[{"type": "RotateProxy",
                                                                               "speed": [0, 90, 0]}]),
        box("Bar", (2.6, 0.12, 0.12), (0, -0.9, 0), "Warning")]))
    return obj(ftype, p, kids=kids)


# ---------------------------------------------------------------- machines and the portal

def machine_animator(work_tracks, idle_tracks, length):
    return {"type": "Animator", "defaultState": "Idle",
            "parameters": {"Work": "trigger", "WorkEnd": "trigger", "Progress": "float"},
            "clips": [{"name": "Idle", "length": 2, "loop": True, "tracks": idle_tracks},
                      {"name": "Work", "length": length, "loop": True, "tracks": work_tracks}],
            "transitions": [{"from": "Any", "to": "Work", "conditions": [{"param": "Work"}]},
                            {"from": "Any", "to": "Idle", "conditions": [{"param": "WorkEnd"}]}]}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[t] + list(v) for t, v in keys]}


def lamp_tracks(y):
    return (track("Lamp", "scale", [(0, (1, 1, 1)), (0.25, (1.7, 1.7, 1.7)), (0.5, (1, 1, 1))]),
            track("Lamp", "scale", [(0, (1, 1, 1)), (2, (1, 1, 1))]))


def machine_body(ftype, c):
    """(children of Model, work tracks, idle tracks, clip length) — a silhouette per machine."""
    if ftype == "PressingMachine":
        head = (0, 1.25, 0)
        kids = [box("Column_L", (0.26, 1.7, 0.26), (-0.8, 1.0, -0.2), "Steel"),
                box("Column_R", (0.26, 1.7, 0.26), (0.8, 1.0, -0.2), "Steel"),
                box("Crown", (2.0, 0.34, 0.6), (0, 1.95, -0.2), c),
                box("Anvil", (1.2, 0.3, 1.0), (0, 0.45, 0), "SteelDark"),
                box("Head", (1.0, 0.42, 0.8), head, c, kids=[box("Face", (0.9, 0.06, 0.7), (0, -0.22, 0), "Steel")])]
        work = [track("Head", "position", [(0, head), (0.3, (0, 0.78, 0)), (0.6, head)])]
        idle = [track("Head", "position", [(0, head), (2, head)])]
        return kids, work, idle, 0.6
    if ftype == "PunchingMachine":
        head = (0, 1.55, 0.1)
        kids = [cyl("Turret", 1.3, 0.9, (0, 0.75, 0), c),
                cyl("Cap", 0.9, 0.22, (0, 2.05, 0.1), c),
                box("Arm", (0.3, 0.9, 0.3), (0, 1.55, -0.45), "Steel"),
                box("Bridge", (0.3, 0.2, 0.9), (0, 1.95, -0.1), "Steel"),
                cyl("Head", 0.34, 0.8, head, "Steel")]
        work = [track("Head", "position", [(0, head), (0.2, (0, 1.25, 0.1)), (0.4, head)])]
        idle = [track("Head", "position", [(0, head), (2, head)])]
        return kids, work, idle, 0.4
    if ftype == "FortifyMachine":
        kids = [box("Furnace", (1.6, 1.5, 1.3), (0, 1.05, -0.1), c),
                box("Roof", (1.7, 0.15, 1.4), (0, 1.85, -0.1), "SteelDark"),
                cyl("Chimney", 0.36, 1.0, (0.5, 2.3, -0.4), "SteelDark"),
                box("Head", (0.8, 0.5, 0.06), (0, 0.95, 0.57), "FurnaceGlow")]
        work = [track("Head", "scale", [(0, (1, 1, 1)), (0.4, (1.25, 1.3, 1)), (0.8, (1, 1, 1))])]
        idle = [track("Head", "scale", [(0, (1, 1, 1)), (2, (1, 1, 1))])]
        return kids, work, idle, 0.8
    if ftype == "PackagingMachine":
        head = (0, 1.15, 0)
        kids = [box("Belt", (2.1, 0.2, 0.6), (0, 0.55, 0.15), "SteelDark"),
                box("Legs", (1.8, 0.3, 0.4), (0, 0.3, 0.15), "Steel"),
                box("Head", (1.0, 0.75, 0.9), head, c, kids=[box("Stripe", (1.02, 0.1, 0.92), (0, 0.2, 0), "White")])]
        work = [track("Head", "position", [(0, head), (0.25, (0, 1.0, 0)), (0.5, head)])]
        idle = [track("Head", "position", [(0, head), (2, head)])]
        return kids, work, idle, 0.5
    if ftype == "UpdaterMachine":
        kids = [cyl("Chamber", 1.1, 1.3, (0, 0.95, 0), "Glass"),
                cyl("Core", 0.42, 1.1, (0, 0.95, 0), "GlowSoft"),
                cyl("Cap", 1.25, 0.22, (0, 1.7, 0), c),
                cyl("Foot", 1.3, 0.2, (0, 0.35, 0), c),
                obj("Head", (0, 0.95, 0), kids=[box("Fin_%d" % i, (0.16, 0.9, 0.16), p, c)
                                                for i, p in enumerate([(0.72, 0, 0), (-0.72, 0, 0), (0, 0, 0.72),
                                                                       (0, 0, -0.72)])])]
        work = [track("Head", "rotation", [(0, (0, 0, 0)), (0.5, (0, 180, 0)), (1.0, (0, 360, 0))])]
        idle = [track("Head", "rotation", [(0, (0, 0, 0)), (2, (0, 0, 0))])]
        return kids, work, idle, 1.0
    raise KeyError(ftype)


def machine(ftype, product, raw):
    c = "Fac_" + ftype
    kids, work, idle, length = machine_body(ftype, c)
    lw, li = lamp_tracks(0)
    kids.append(box("Lamp", (0.2, 0.2, 0.2), (-0.9, 0.45, 0.78), "Glow"))
    kids.append(obj("Storage", (1.55, 0.12, 0.35)))
    kids.append(box("StackPad", (0.8, 0.04, 0.9), (1.55, 0.1, 0.35), "SteelDark"))
    arcs = ftype in ("PackagingMachine", "UpdaterMachine")
    kids.append(particles("Arcss" if arcs else "Sparkss", (0, 1.0, 0.6), rate=25, lifetime=0.35, speed=2.5,
                          spread=80, startSize=0.1, endSize=0, startColor="#9FF6FFFF" if arcs else "#FFE9A0FF",
                          endColor="#3FD4FF00" if arcs else "#FF7A2000", gravity=0 if arcs else -6,
                          playOnAwake=False, maxParticles=40))
    kids.append(particles("SmokeDark", (0, 1.6, 0), material="FxSmoke", rate=8, lifetime=1.4, speed=0.6,
                          spread=20, startSize=0.3, endSize=0.7, startColor="#55607099", endColor="#2A303800",
                          playOnAwake=False, maxParticles=20))
    kids.append(particles("HealOnce", (0, 0.8, 0), burst=24, rate=0, lifetime=0.8, speed=1.6, spread=60,
                          startSize=0.18, endSize=0, startColor="#7DFFA0FF", endColor="#2FD46A00", loop=False,
                          playOnAwake=False, duration=0.2))
    kids.append(complete_fx())
    kids.append(obj("RawMat", (-0.75, 0.75, 0.95), comps=[{"type": "RawMatProxy"},
                                                          {"type": "MeshRenderer", "mesh": "box",
                                                           "size": [0.3, 0.05, 0.3],
                                                           "material": "Material/World/SteelDark"}]))
    kids.append(obj("ProMat", (0.75, 0.35, 0.95), comps=[{"type": "ProMatProxy"},
                                                         {"type": "MeshRenderer", "mesh": "box",
                                                          "size": [0.3, 0.05, 0.3],
                                                          "material": "Material/World/SteelDark"}]))
    model = obj("Model", comps=[
        {"type": "MeshRenderer", "mesh": "box", "size": [2.3, 0.3, 1.9], "material": "Material/World/SteelDark"},
        collider((2.3, 1.8, 1.9), (0, 0.75, 0)),
        machine_animator(work + [lw], idle + [li], length)], p=(0, 0.15, 0), layer=OBSTACLE, kids=kids)
    return obj(ftype, kids=[model, transparent(model)] +
               common_anchors((0, 0, 1.75), (0, 2.6, 0), (1.5, 2.4, 0)))


def portal():
    c = "Fac_Portal"
    kids = [cyl("Ring", 0.3, 0.3, (0, 0, 0), "SteelDark"),
            shape("Arch", "torus", (2.2, 0.32, 2.2), (0, 1.35, -0.1), c, (90, 0, 0)),
            cyl("Gate", 1.6, 0.05, (0, 1.35, -0.1), "PortalGlow", (90, 0, 0)),
            box("Step", (1.6, 0.1, 1.0), (0, 0.2, 0.6), "DeckEdge"),
            box("Pillar_L", (0.3, 0.5, 0.5), (-1.0, 0.4, -0.1), c),
            box("Pillar_R", (0.3, 0.5, 0.5), (1.0, 0.4, -0.1), c),
            obj("PortalPosStart", (0, 0.15, -0.1)),
            obj("PortalPosEnd", (0, 0.15, 1.6)),
            particles("Portal", (0, 1.35, -0.05), rate=16, lifetime=1.2, speed=0.35, spread=180, radius=0.7,
                      startSize=0.18, endSize=0, startColor="#E7C2FFFF", endColor="#A85BFF00", maxParticles=40),
            particles("SmokeDark", (0, 0.4, 0.6), material="FxSmoke", burst=14, rate=0, lifetime=1.0, speed=0.8,
                      spread=70, startSize=0.35, endSize=0.8, startColor="#50466699", endColor="#2A243800",
                      loop=False, playOnAwake=False, duration=0.2),
            complete_fx()]
    model = obj("Model", comps=[
        {"type": "MeshRenderer", "mesh": "cylinder", "size": [2.4, 0.3, 2.4], "material": "Material/World/SteelDark"},
        collider((2.4, 0.3, 0.6), (0, 0.15, -0.9))], p=(0, 0.15, 0), layer=OBSTACLE, kids=kids)
    return obj("Portal", kids=[model, transparent(model)] + common_anchors((0, 0, 1.9), (0, 2.9, 0), (1.5, 2.6, 0)))
