#!/usr/bin/env python3
"""Writes the small purpose-built world the world-view tests boot (tests/world/data): three maps with the
three lifts, two machines and the portal, the Cloister building of map 1 with its merged models, material
figures, skies and the construction material. Run it after changing it; the files are committed."""
import json
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")


def write(path, obj):
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def box(size, mat="Material/FixtureSteel"):
    return {"type": "MeshRenderer", "mesh": "box", "size": size, "material": mat}


def node(name, p=(0, 0, 0), components=(), children=(), tag=None, active=True, layer=None):
    n = {"name": name, "transform": {"p": list(p)}, "components": list(components), "children": list(children)}
    if tag:
        n["tag"] = tag
    if not active:
        n["active"] = False
    if layer is not None:
        n["layer"] = layer
    return n


def particles(name, p=(0, 0, 0)):
    return node(name, p, [{"type": "ParticleSystem", "playOnAwake": False, "loop": True}])


def anchors():
    return [node("MidPos", (0, 0, -1.5)), node("UIPos", (0, 2.5, 0)), node("SchedulePos", (1, 2.5, 0))]


def lift():
    slots = [node("Slot_%02d" % i, (0.3 * (i % 3), 0.2 * (i // 3), 0), [box([0.25, 0.18, 0.25], "Material/FixtureAlloy")])
             for i in range(8)]
    load = [node("Item_%d" % i, (0.3 * i, 0.2, 0), [box([0.25, 0.18, 0.25], "Material/FixtureAlloy")]) for i in range(3)]
    flames = [particles("Flame_%d" % i, (0.5 * i, -0.3, 0)) for i in range(1, 5)]
    return node("Lift", children=[
        node("Model", components=[box([2, 0.05, 2])], children=[
            node("Storage", (1.5, 0, 0), children=slots),
            node("Space_lift", (0, -75, 0), [box([1.6, 0.2, 1.6], "Material/FixtureAlloy")],
                 flames + [particles("Sparks_1"), node("Storage", children=load)]),
            particles("Complete"),
        ]),
        node("Transparent", components=[box([2, 0.3, 2], "Material/UpGrade")]),
        *anchors(),
        node("Quantity", (0, 2, 0)),
        node("LostContact", (0, 1, 0), [box([0.5, 0.5, 0.1], "Material/FixtureRed")]),
    ])


def machine(name):
    return node(name, children=[
        node("Model", components=[box([2, 1, 2]), {"type": "BoxCollider", "size": [2, 1, 2], "enabled": True}],
             children=[node("Storage", (1.4, 0, 0)), particles("Complete"), particles("Sparkss"), particles("Arcss"),
                       node("RawMat", (0, 1, 0), [{"type": "RawMatProxy"}, box([0.2, 0.2, 0.2])]),
                       node("ProMat", (0.6, 1, 0), [{"type": "ProMatProxy"}, box([0.2, 0.2, 0.2])]),
                       node("PortalPosStart", (0, 0, -1)), node("PortalPosEnd", (0, 0, 1))]),
        node("Transparent", components=[box([2, 1, 2], "Material/UpGrade")]),
        *anchors(),
    ])


CLOISTER = [("Cloister_Frame", 4, "normal"), ("Cloister_Floor", 4, "ground"), ("Cloister_Wall", 6, "wall"),
            ("Cloister_Door", 2, "normal"), ("Cloister_Locker", 2, "normal"), ("Cloister_Sofa", 2, "normal")]


def piece(i, kind):
    comps = [box([1, 0.2, 1], "Material/FixtureHull")]
    if kind == "wall":
        comps.append({"type": "BoxCollider", "size": [1, 2, 0.2], "enabled": True})
    if kind == "ground":
        comps.append({"type": "GraphModifierRegion", "size": [1, 0, 1], "modifyTag": True, "tag": 3, "applyOnScan": True})
    return node("Piece_%d" % i, (1.1 * i, 0, 0), comps, tag="BuildingItem")


def world(n, name):
    # Map 3 lacks the pressing machine's point: the machine is still placed, and the gap is logged.
    points = [node(t, (3 * i - 6, 0, 6), [{"type": "PointProxy"}])
              for i, t in enumerate(["PressingMachine" if n != 3 else "Nothing", "PunchingMachine", "FortifyMachine", "Portal",
                                     "PackagingMachine", "UpdaterMachine", "FighterCamera", "FighterStart",
                                     "FighterMid", "FighterTurn", "FighterEnd"])]
    lifts = [dict(node(t, (4 * i - 4, 0.25, -3)), prefab="Prefab/Fixture/Lift") for i, t in
             enumerate(["AlloyPoint", "ChipPoint", "EnergyBarPoint"])]
    write("Prefab/World_%d/%s.prefab.json" % (n, name), node(name, children=[
        node("Core platform", children=[node("Core platform", components=[box([24, 0.5, 24])], children=lifts)]),
        node("Point", children=points),
    ]))
    for mat in ["Alloy", "Chip", "EnergyBar", "AlloyPlate", "AlloyParts", "PackagedChip"]:
        write("Prefab/World_%d/Mat/%s_w%d.prefab.json" % (n, mat, n),
              node("%s_w%d" % (mat, n), components=[box([0.2, 0.1, 0.2], "Material/FixtureAlloy")]))


def main():
    for n in (1, 2, 3):
        world(n, "Factory_%d_1" % n)
    write("Prefab/Fixture/Lift.prefab.json", lift())
    for m in ["PressingMachine", "PunchingMachine", "FortifyMachine", "PackagingMachine", "UpdaterMachine", "Portal"]:
        write("Prefab/Facility/%s.prefab.json" % m, machine(m))
    placements = [node("%s_w1" % part, (0, 0, 3 * i), [{"type": "PointProxy"}]) for i, (part, _, _) in enumerate(CLOISTER)]
    write("Prefab/World_1/Area/Cloister_w1.prefab.json",
          node("Cloister_w1", (0, 0.5, 10), children=[node("point", (2, 0, 5))] + placements))
    for part, count, kind in CLOISTER:
        # The sofa is one piece short of its row on purpose: the view logs it and goes on.
        pieces = count - 1 if part == "Cloister_Sofa" else count
        children = [piece(i, kind) for i in range(pieces)]
        if part == "Cloister_Locker":
            children.append(node("Socket", (0, 0.5, 0), [{"type": "PointProxy"}], tag="BuildPoint"))
        write("Prefab/World_1/Building/%s_w1.prefab.json" % part, node("%s_w1" % part, children=children))
    for part in ["Cloister_Floor", "Cloister_Wall"]:
        write("Prefab/World_1/Merge/%s_Merge_w1.prefab.json" % part,
              node("%s_Merge_w1" % part, components=[box([6, 0.2, 6], "Material/FixtureHull")]))
    write("Prefab/World_1/Item/Socket.prefab.json", node("Socket", components=[box([0.3, 0.3, 0.3])]))
    mats = {"SkyBox_01": {"shader": "sky", "color": "#203060", "floats": {"_Rotation": 0, "_Exposure": 1}},
            "SkyBox_02": {"shader": "sky", "color": "#402030", "floats": {"_Rotation": 0, "_Exposure": 1}},
            "UpGrade": {"shader": "hologram", "color": "#40D8FF80"},
            "FixtureSteel": {"shader": "lit", "color": "#8090A0"},
            "FixtureHull": {"shader": "lit", "color": "#E0E4EA"},
            "FixtureAlloy": {"shader": "lit", "color": "#C08040"},
            "FixtureRed": {"shader": "unlit", "color": "#E03030"}}
    for name, m in mats.items():
        write("Material/%s.mat.json" % name, m)


if __name__ == "__main__":
    main()
