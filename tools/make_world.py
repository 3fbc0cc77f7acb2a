#!/usr/bin/env python3
"""Writes the world assets of every map from the shipped tables (assets/refdata) and the station plan in
tools/worldgen: world roots, building areas, parts (one BuildingItem piece per build step), merged models
of map 1, facilities, lifts, material figures, decorations and the world materials. tools/WORLD_ASSETS.md
lists what is written. The written files are committed; the game never runs this.

    python3 tools/make_world.py            # write the assets
    python3 tools/make_world.py --check    # exit 1 when a committed asset differs from what it would write
    python3 tools/make_world.py --assets DIR [--check]   # another assets folder (tests)

Exit codes: 0 done (or current), 1 out of date, 2 bad tables or plan (one line naming file and row).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from worldgen import facilities as fac  # noqa: E402
from worldgen import figures  # noqa: E402
from worldgen import parts, ship, world  # noqa: E402
from worldgen.palette import material_docs  # noqa: E402
from worldgen.scene import json_text, obj, prefab_text  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "assets"))
RAW_POINTS = ("AlloyPoint", "ChipPoint", "EnergyBarPoint")
MATERIALS = ("Alloy", "Chip", "EnergyBar", "AlloyParts", "AlloyPlate", "AlloyS", "PackagedChip", "SmartChip")
# Folders whose every file this tool writes (stale files there are removed or reported).
OWNED = ("Prefab/Facility", "Material/World", "Prefab/Worker")


class TableError(Exception):
    pass


def read_table(name, columns):
    path = os.path.join(ASSETS, "refdata", name + ".txt")
    rel = os.path.relpath(path, os.path.join(ASSETS, ".."))
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise TableError("%s: cannot be read (%s)" % (rel, e.strerror))
    if len(lines) < 2:
        raise TableError("%s: no column line" % rel)
    head = lines[1].split("\t")
    missing = [c for c in columns if c not in head]
    if missing:
        raise TableError("%s: missing column %s" % (rel, ", ".join(missing)))
    rows = []
    for number, line in enumerate(lines[2:], start=3):
        if not line.strip():
            continue
        cells = line.split("\t")
        row = {c: (cells[i].strip() if i < len(cells) else "") for i, c in enumerate(head)}
        row["_where"] = "%s line %d" % (rel, number)
        rows.append(row)
    return rows


def whole(row, column, low=None):
    try:
        v = int(row[column])
    except ValueError:
        raise TableError("%s: %s %r is not a whole number" % (row["_where"], column, row[column]))
    if low is not None and v < low:
        raise TableError("%s: %s %d is below %d" % (row["_where"], column, v, low))
    return v


def load():
    maps = read_table("map", ["Index", "MapName"])
    buildings = read_table("buildingdata", ["Index", "BuildingType", "WorldID"])
    items = read_table("buildingitemdata", ["Index", "BuildingUnlockedItem", "WorldID", "BuildCount",
                                            "BuildingType", "BuildSegmType", "BuildViewCompType",
                                            "IsInfrastructure"])
    facilities = read_table("facilitydata", ["Index", "FacilityType", "ProdctionType_1", "RawMaterialType_1"])
    for m in maps:
        m["Index"] = whole(m, "Index", 1)
        if not m["MapName"]:
            raise TableError("%s: empty MapName" % m["_where"])
    for b in buildings:
        b["WorldID"] = whole(b, "WorldID", 1)
    for p in items:
        p["WorldID"] = whole(p, "WorldID", 1)
        p["BuildCount"] = whole(p, "BuildCount", 1)
        p["IsInfrastructure"] = p["IsInfrastructure"].lower() == "true"
        prefix = p["BuildingType"] + "_"
        if not p["BuildingUnlockedItem"].startswith(prefix):
            raise TableError("%s: part %s does not belong to building %s" % (p["_where"], p["BuildingUnlockedItem"],
                                                                             p["BuildingType"]))
    return maps, buildings, items, facilities


def build():
    maps, buildings, items, facilities = load()
    out = {}
    for name, doc in material_docs().items():
        out["Material/%s.mat.json" % name] = json_text(doc)

    product = {f["FacilityType"]: f["ProdctionType_1"] for f in facilities}
    pooled = [f["FacilityType"] for f in facilities if f["FacilityType"] not in RAW_POINTS]
    for t in pooled:
        if t == "Portal":
            node = fac.portal()
        elif t in world.POINTS:
            node = fac.machine(t, product[t], None)
        else:
            raise TableError("facility %s has no place in the station plan" % t)
        out["Prefab/Facility/%s.prefab.json" % t] = prefab_text(node)
    for name, node in figures.worker_prefabs().items():
        out["Prefab/Worker/%s.prefab.json" % name] = prefab_text(node)
    for name, node in ship.ship_prefabs().items():
        out["Prefab/Worker/%s.prefab.json" % name] = prefab_text(node)
    for t in pooled:
        if t not in world.POINTS:
            raise TableError("facility %s has no point on the maps" % t)
    lifts = {}
    for t in RAW_POINTS:
        if product.get(t) not in MATERIALS:
            raise TableError("facility %s makes no raw material (%r)" % (t, product.get(t)))
        lifts[t] = (world.LIFTS[t], product[t])

    for m in maps:
        n = m["Index"]
        base = "Prefab/World_%d" % n
        map_buildings = [b for b in buildings if b["WorldID"] == n]
        taken, sites = set(), {}
        for b in map_buildings:
            sites[world.site_of(n, b["BuildingType"], taken)] = b["BuildingType"]
        site_by_type = {t: s for s, t in sites.items()}
        out["%s/%s.prefab.json" % (base, m["MapName"])] = prefab_text(
            world.world_root(n, m["MapName"], sites, lifts, pooled))
        for b in map_buildings:
            btype = b["BuildingType"]
            rows = [p for p in items if p["WorldID"] == n and p["BuildingType"] == btype]
            out["%s/Area/%s_w%d.prefab.json" % (base, btype, n)] = prefab_text(
                world.area(n, btype, site_by_type[btype], [r["BuildingUnlockedItem"] for r in rows]))
            pieces_of = {}
            equip = 0
            for r in rows:
                suffix = r["BuildingUnlockedItem"][len(btype) + 1:]
                try:
                    pieces, markers = parts.part_pieces(btype, suffix, r["BuildCount"], equip)
                except KeyError:
                    raise TableError("%s: no shape for part %s" % (r["_where"], r["BuildingUnlockedItem"]))
                except (ValueError, IndexError) as e:
                    raise TableError("%s: %s BuildCount %d: %s" % (r["_where"], r["BuildingUnlockedItem"],
                                                                   r["BuildCount"], e))
                if not r["IsInfrastructure"] and btype in parts.ROOMS:
                    equip += 1
                pieces_of[r["BuildingUnlockedItem"]] = pieces
                out["%s/Building/%s_w%d.prefab.json" % (base, r["BuildingUnlockedItem"], n)] = prefab_text(
                    world.part_object(n, r["BuildingUnlockedItem"], pieces, markers))
            if n == 1:
                for merged_part, shown in world.merge_plan(btype, rows).items():
                    node = world.merged(merged_part, [(p, pieces_of[p]) for p in shown])
                    if btype == "Ring_support":
                        node["children"].append(world.ring_support_crown(btype))
                    out["Prefab/World_1/Merge/%s_Merge_w1.prefab.json" % merged_part] = prefab_text(node)
        out["%s/Item/Socket.prefab.json" % base] = prefab_text(obj("Socket", kids=[
            fac.box("Plate", (0.8, 0.02, 0.8), (0, 0.012, 0), "SteelDark"),
            fac.box("Ring", (0.92, 0.012, 0.92), (0, 0.006, 0), "GlowSoft")]))
        for mat in MATERIALS:
            out["%s/Mat/%s_w%d.prefab.json" % (base, mat, n)] = prefab_text(fac.mat_figure(mat, n))
    return out, ["Prefab/World_%d" % m["Index"] for m in maps]


def owned_files(dirs):
    found = set()
    for d in dirs:
        root = os.path.join(ASSETS, d)
        for dirpath, _, files in os.walk(root):
            for f in files:
                found.add(os.path.relpath(os.path.join(dirpath, f), ASSETS).replace(os.sep, "/"))
    return found


def main():
    global ASSETS
    args = sys.argv[1:]
    check = False
    while args:
        a = args.pop(0)
        if a == "--check":
            check = True
        elif a == "--assets" and args:
            ASSETS = os.path.abspath(args.pop(0))
        else:
            print("make_world: unknown argument %s (use --check, --assets DIR)" % a, file=sys.stderr)
            return 2
    try:
        out, world_dirs = build()
    except (TableError, world.LayoutError) as e:
        print("make_world: " + str(e), file=sys.stderr)
        return 2
    stale = []
    for rel, text in sorted(out.items()):
        path = os.path.join(ASSETS, rel)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    old = f.read()
            except OSError:
                old = None
            if old != text:
                stale.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    extra = sorted(owned_files(list(OWNED) + world_dirs) - set(out))
    if check:
        stale += ["%s (no longer written)" % e for e in extra]
        if stale:
            print("out of date: " + ", ".join(stale[:20]) + (" ..." if len(stale) > 20 else "") +
                  " (run tools/make_world.py)")
            return 1
        return 0
    for e in extra:
        os.remove(os.path.join(ASSETS, e))
    print("make_world: %d files" % len(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
