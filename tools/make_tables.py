#!/usr/bin/env python3
"""Writes the reference tables under assets/refdata from tools/tables/design.py and
tools/tables/language.py. The written files are committed; the game never runs this.

    python3 tools/make_tables.py            # write the tables
    python3 tools/make_tables.py --check    # exit 1 when a committed table differs from what it would write
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "tables"))

import design  # noqa: E402
import language  # noqa: E402

OUT = os.path.join(HERE, "..", "assets", "refdata")


def table(description, columns, rows):
    lines = [description, "\t".join(columns)]
    for row in rows:
        cells = [str(c) for c in row]
        for c in cells:
            assert "\t" not in c and "\n" not in c, c
        lines.append("\t".join(cells))
    return "\n".join(lines) + "\n"


def lists(costs, i):
    return ",".join(str(c[i]) for c in costs)


def make():
    out = {}
    out["map"] = table("Maps: Index is the factory id, MapName the world scene object",
                       ["Index", "MapName"], design.MAPS)
    out["buildingdata"] = table(
        "Buildings: one row per building of a map; the grade from which it is offered; the facility that must "
        "have finished its current build first",
        ["Index", "BuildingType", "WorldID", "PreFacility", "Name", "BuildingGrade"], design.building_rows())
    parts = []
    for (index, identity, world, count, btype, segm, view, structural, costs, build_time, icon,
         title) in design.part_rows():
        parts.append((index, identity, world, count, btype, segm, view, "true" if structural else "false",
                      lists(costs, 0), lists(costs, 1), build_time, icon, title))
    out["buildingitemdata"] = table(
        "Building parts: structural parts are built in row order, equipment once the structure stands; "
        "amounts are per build step (BuildCount steps, one visible piece each)",
        ["Index", "BuildingUnlockedItem", "WorldID", "BuildCount", "BuildingType", "BuildSegmType",
         "BuildViewCompType", "IsInfrastructure", "ConsumableType", "ConsumableBase", "BuildTime", "Icon",
         "Tittle"], parts)
    facilities = []
    for (index, ftype, unlock, costs, raw, raw_num, product, product_num, max_level, icon, title, content,
         build_time, pre) in design.FACILITIES:
        facilities.append((index, ftype, "true" if unlock else "false", lists(costs, 0), lists(costs, 1),
                           lists(costs, 2), raw, raw_num, product, product_num, max_level, icon, title, content,
                           build_time, pre, "None"))
    out["facilitydata"] = table(
        "Facilities, shared by every world: the next level costs base + level x add of each material",
        ["Index", "FacilityType", "DefUnlock", "ConsumableType", "ConsumableBase", "ConsumableAdd",
         "RawMaterialType_1", "RawMaterialNum_1", "ProdctionType_1", "ProductNum_1", "MaxLevel", "Icon", "Tittle",
         "Content", "BuildTime", "Prebuilding", "PreFacility"], facilities)
    out["language"] = table("Texts: the key is the English text; one column per language",
                            ["Key"] + language.COLUMNS, language.rows())
    return out


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, text in make().items():
        path = os.path.join(OUT, name + ".txt")
        if check:
            old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
            if old != text:
                stale.append(name)
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/make_tables.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
