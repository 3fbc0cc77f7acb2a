"""The game's design data in one place: maps, buildings, building parts and facilities.

make_tables.py turns this into the tab-separated tables under assets/refdata; balance_sim.py reads the
written tables back. Row indexes are part of every save (store keys and queue lists name them): once a
row has shipped its Index never changes meaning. New rows take new indexes.
"""

MAPS = [
    # (Index, MapName: the world scene object of the map)
    (1, "Factory_1_1"),
    (2, "Factory_2_1"),
    (3, "Factory_3_1"),
]

# Part suffix -> (BuildSegmType, BuildViewCompType, title key). Tower and ring parts are "Other".
SEGMENTS = {
    "Frame": ("Frame", "Normal", "Frame"),
    "Floor": ("Floor", "Ground", "Floor"),
    "Wall": ("Wall", "Wall", "Walls"),
    "Door": ("Door", "Normal", "Door"),
    "Aisle": ("Aisle", "Ground", "Aisle"),
    "Fence": ("Wall", "Wall", "Fence"),
    "Locker": ("Other", "Normal", "Lockers"),
    "Sofa": ("Other", "Normal", "Sofa"),
    "Base": ("Other", "Normal", "Support Base"),
    "Energy": ("Other", "Normal", "Energy Unit"),
    "StorageBox": ("Other", "Normal", "Storage Boxes"),
    "SolarPanel": ("Other", "Normal", "Solar Panels"),
    "Computer": ("Other", "Normal", "Computer"),
    "Bed": ("Other", "Normal", "Beds"),
    "PlantingArea": ("Other", "Normal", "Planting Area"),
    "Console": ("Other", "Normal", "Console"),
    "Research": ("Other", "Normal", "Research Bench"),
    "TowerBase": ("Other", "Normal", "Tower Base"),
    "TowerFrame": ("Other", "Normal", "Tower Frame"),
    "TowerTop": ("Other", "Normal", "Tower Top"),
    "Transmitter": ("Other", "Normal", "Transmitter"),
    "EnergyBase": ("Other", "Normal", "Energy Base"),
    "EnergyFrame": ("Other", "Normal", "Energy Frame"),
    "EnergyRing": ("Other", "Normal", "Energy Ring"),
    "EnergyCore": ("Other", "Normal", "Energy Core"),
    "EnergyTop": ("Other", "Normal", "Energy Top"),
    "Core": ("Other", "Normal", "Ship Core"),
    "Cab": ("Other", "Normal", "Cockpit"),
    "Tailwing": ("Other", "Normal", "Tail Wing"),
    "WingL": ("Other", "Normal", "Left Wing"),
    "WingR": ("Other", "Normal", "Right Wing"),
    "Ring_core": ("Other", "Normal", "Ring Core"),
    "Ring_post": ("Other", "Normal", "Ring Posts"),
    "Ring_Frame": ("Frame", "Normal", "Ring Frame"),
    "Solar_power_L": ("Other", "Normal", "Left Solar Array"),
    "Solar_power_R": ("Other", "Normal", "Right Solar Array"),
}
# Tarmac parts keep their own floor/frame look.
TARMAC_SEGMENTS = {"Frame": ("Frame", "Normal", "Pad Frame"), "Floor": ("Floor", "Ground", "Landing Pad")}

BUILDING_NAMES = {
    "Cloister": "Cloister",
    "Ring_support": "Ring Support",
    "WorkRoom": "Workshop",
    "RestRoom_1": "Crew Quarters A",
    "RestRoom_2": "Crew Quarters B",
    "RestRoom_3": "Crew Quarters C",
    "GrowRoom_1": "Greenhouse A",
    "GrowRoom_2": "Greenhouse B",
    "ResearchRoom": "Research Lab",
    "CommsTower": "Comms Tower",
    "EnergyCenter": "Energy Center",
    "MainRoom": "Command Room",
    "Tarmac": "Launch Pad",
    "SpaceRing": "Space Ring",
}

# A part: (Index, suffix, BuildCount, structural, [(material, amount per build step)], BuildTime seconds).
# BuildCount is also the number of pieces the part's view shows, one per build step.
# Buildings: (Index, BuildingType, PreFacility, BuildingGrade, parts). Structural parts first, in the order
# they are built.
WORLDS = {
    # Map 1: the first world, 30 to 45 minutes (tools/BALANCE.md). Holds the buildings whose finished
    # parts the world view replaces by merged models (Cloister ... EnergyCenter).
    1: [
        (1, "Cloister", "None", 0, [
            (1, "Frame", 4, True, [("Alloy", 2)], 4),
            (2, "Floor", 4, True, [("Alloy", 2)], 4),
            (3, "Wall", 6, True, [("Alloy", 1), ("Chip", 1)], 13),
            (4, "Door", 2, True, [("Alloy", 3)], 5),
            (5, "Locker", 2, False, [("Chip", 5)], 14),
            (6, "Sofa", 2, False, [("Chip", 2), ("Alloy", 2)], 5),
        ]),
        (2, "Ring_support", "EnergyBarPoint", 0, [
            (7, "Base", 4, True, [("EnergyBar", 1), ("Alloy", 1)], 7),
        ]),
        (3, "WorkRoom", "PressingMachine", 1, [
            (8, "Frame", 4, True, [("Alloy", 2)], 6),
            (9, "Floor", 4, True, [("AlloyPlate", 1)], 6),
            (10, "Wall", 6, True, [("AlloyPlate", 1), ("Chip", 1)], 10),
            (11, "Door", 2, True, [("AlloyPlate", 3)], 3),
            (12, "Aisle", 3, True, [("Alloy", 2)], 7),
            (13, "Energy", 2, False, [("EnergyBar", 5)], 7),
            (14, "StorageBox", 3, False, [("AlloyPlate", 2)], 7),
        ]),
        (4, "RestRoom_1", "Portal", 1, [
            (15, "Frame", 4, True, [("Alloy", 1)], 14),
            (16, "Floor", 4, True, [("Chip", 3)], 14),
            (17, "Wall", 6, True, [("Alloy", 1), ("EnergyBar", 1)], 7),
            (18, "Door", 2, True, [("Alloy", 6)], 15),
            (19, "Aisle", 3, True, [("Chip", 4)], 15),
            (20, "Bed", 2, False, [("Chip", 4), ("EnergyBar", 2)], 7),
            (21, "Locker", 2, False, [("Alloy", 4), ("Chip", 1)], 15),
        ]),
        (5, "GrowRoom_1", "PackagingMachine", 2, [
            (22, "Frame", 4, True, [("Alloy", 2), ("AlloyPlate", 1)], 7),
            (23, "Floor", 4, True, [("AlloyPlate", 2)], 7),
            (24, "Wall", 6, True, [("PackagedChip", 1), ("Chip", 1)], 5),
            (25, "Door", 2, True, [("PackagedChip", 3)], 12),
            (26, "Aisle", 3, True, [("AlloyPlate", 3)], 7),
            (27, "PlantingArea", 4, False, [("PackagedChip", 2)], 5),
            (28, "StorageBox", 3, False, [("AlloyPlate", 2)], 9),
            (29, "Console", 2, False, [("PackagedChip", 3), ("EnergyBar", 2)], 12),
        ]),
        # Every part structural, the transmitter last: the view merges the tower once it stands.
        (6, "CommsTower", "PunchingMachine", 2, [
            (30, "Frame", 4, True, [("Alloy", 2), ("AlloyParts", 1)], 7),
            (31, "Floor", 4, True, [("AlloyPlate", 1)], 6),
            (32, "Fence", 4, True, [("AlloyParts", 1)], 7),
            (33, "SolarPanel", 4, True, [("EnergyBar", 2)], 9),
            (34, "TowerBase", 3, True, [("AlloyParts", 3)], 15),
            (35, "TowerFrame", 4, True, [("AlloyParts", 1), ("AlloyPlate", 1)], 9),
            (36, "TowerTop", 2, True, [("AlloyParts", 4)], 15),
            (37, "Transmitter", 2, True, [("AlloyParts", 3), ("Chip", 4)], 11),
        ]),
        # Every part structural, the top last: merged once it stands.
        (7, "EnergyCenter", "FortifyMachine", 3, [
            (38, "EnergyBase", 4, True, [("AlloyS", 2)], 9),
            (39, "EnergyFrame", 4, True, [("AlloyS", 2), ("AlloyParts", 2)], 9),
            (40, "EnergyRing", 4, True, [("AlloyS", 2)], 17),
            (41, "EnergyCore", 3, True, [("AlloyS", 1), ("PackagedChip", 2)], 11),
            (42, "EnergyTop", 2, True, [("AlloyS", 3), ("EnergyBar", 3)], 13),
        ]),
    ],
    # Map 2: the space ring. Grades run to 7, so the camera's wide view opens while the ring is built.
    2: [
        (101, "Cloister", "None", 0, [
            (101, "Frame", 4, True, [("Alloy", 4)], 5),
            (102, "Floor", 4, True, [("Alloy", 3), ("Chip", 1)], 5),
            (103, "Wall", 6, True, [("Alloy", 2), ("Chip", 2)], 5),
            (104, "Door", 2, True, [("Alloy", 4), ("Chip", 2)], 5),
            (105, "Locker", 2, False, [("Chip", 4), ("Alloy", 3)], 6),
            (106, "Sofa", 2, False, [("Chip", 4), ("Alloy", 4)], 6),
        ]),
        (102, "MainRoom", "EnergyBarPoint", 1, [
            (107, "SolarPanel", 4, True, [("Alloy", 4), ("EnergyBar", 3)], 8),
            (108, "Computer", 2, False, [("Chip", 5), ("EnergyBar", 4)], 10),
        ]),
        (103, "RestRoom_2", "PressingMachine", 2, [
            (109, "Frame", 4, True, [("Alloy", 3), ("AlloyPlate", 2)], 8),
            (110, "Floor", 4, True, [("AlloyPlate", 2), ("Chip", 2)], 8),
            (111, "Wall", 6, True, [("AlloyPlate", 2), ("Alloy", 2)], 8),
            (112, "Door", 2, True, [("AlloyPlate", 3), ("EnergyBar", 2)], 8),
            (113, "Aisle", 3, True, [("Alloy", 3), ("AlloyPlate", 2)], 8),
            (114, "Bed", 2, False, [("Chip", 4), ("EnergyBar", 3)], 10),
            (115, "Locker", 2, False, [("AlloyPlate", 4), ("Chip", 3)], 10),
        ]),
        (104, "GrowRoom_2", "PackagingMachine", 3, [
            (116, "Frame", 4, True, [("Alloy", 4), ("AlloyPlate", 1)], 8),
            (117, "Floor", 4, True, [("AlloyPlate", 2), ("PackagedChip", 1)], 8),
            (118, "Wall", 6, True, [("AlloyPlate", 2), ("PackagedChip", 1)], 8),
            (119, "Door", 2, True, [("AlloyPlate", 3), ("PackagedChip", 2)], 8),
            (120, "Aisle", 3, True, [("Alloy", 3), ("PackagedChip", 1)], 8),
            (121, "PlantingArea", 4, False, [("PackagedChip", 3), ("Chip", 2)], 10),
            (122, "StorageBox", 3, False, [("AlloyPlate", 3), ("Chip", 2)], 10),
            (123, "Console", 2, False, [("PackagedChip", 4), ("EnergyBar", 3)], 10),
        ]),
        (105, "ResearchRoom", "UpdaterMachine", 4, [
            (124, "Frame", 4, True, [("Alloy", 4), ("AlloyPlate", 2)], 8),
            (125, "Floor", 4, True, [("AlloyPlate", 2), ("Chip", 2)], 8),
            (126, "Wall", 6, True, [("AlloyPlate", 2), ("SmartChip", 1)], 10),
            (127, "Door", 2, True, [("AlloyPlate", 3), ("SmartChip", 2)], 10),
            (128, "Aisle", 3, True, [("Alloy", 3), ("PackagedChip", 2)], 10),
            (129, "Energy", 2, False, [("EnergyBar", 5), ("SmartChip", 2)], 12),
            (130, "Research", 3, False, [("SmartChip", 3), ("PackagedChip", 3)], 12),
            (131, "Console", 2, False, [("SmartChip", 4), ("EnergyBar", 3)], 12),
        ]),
        (106, "Ring_support", "PunchingMachine", 5, [
            (132, "Base", 4, True, [("AlloyParts", 4), ("EnergyBar", 3)], 12),
        ]),
        (107, "Tarmac", "FortifyMachine", 6, [
            (133, "Frame", 4, True, [("Alloy", 4), ("AlloyParts", 2)], 10),
            (134, "Floor", 4, True, [("AlloyPlate", 3), ("AlloyS", 1)], 10),
            (135, "Core", 3, True, [("AlloyS", 3), ("SmartChip", 2)], 12),
            (136, "Cab", 2, False, [("AlloyS", 3), ("SmartChip", 3)], 12),
            (137, "Tailwing", 2, False, [("AlloyParts", 4), ("AlloyS", 2)], 12),
            (138, "WingL", 3, False, [("AlloyParts", 3), ("AlloyS", 2)], 12),
            (139, "WingR", 3, False, [("AlloyParts", 3), ("AlloyS", 2)], 12),
        ]),
        (108, "SpaceRing", "None", 7, [
            (140, "Ring_core", 4, True, [("AlloyS", 3), ("SmartChip", 2)], 15),
            (141, "Ring_post", 4, True, [("AlloyParts", 4), ("AlloyPlate", 2)], 15),
            (142, "Ring_Frame", 6, True, [("AlloyS", 2), ("AlloyParts", 2)], 15),
            (143, "Solar_power_L", 3, False, [("EnergyBar", 4), ("SmartChip", 3)], 15),
            (144, "Solar_power_R", 3, False, [("EnergyBar", 4), ("SmartChip", 3)], 15),
        ]),
    ],
    # Map 3.
    3: [
        (201, "Cloister", "None", 0, [
            (201, "Frame", 4, True, [("Alloy", 4)], 5),
            (202, "Floor", 4, True, [("Alloy", 3), ("Chip", 2)], 5),
            (203, "Wall", 6, True, [("Alloy", 3), ("Chip", 2)], 5),
            (204, "Door", 2, True, [("Alloy", 4), ("Chip", 3)], 5),
            (205, "Locker", 2, False, [("Chip", 4), ("Alloy", 4)], 6),
            (206, "Sofa", 2, False, [("Chip", 5), ("Alloy", 4)], 6),
        ]),
        (202, "RestRoom_3", "EnergyBarPoint", 1, [
            (207, "Frame", 4, True, [("Alloy", 4), ("EnergyBar", 1)], 8),
            (208, "Floor", 4, True, [("Alloy", 3), ("Chip", 2)], 8),
            (209, "Wall", 6, True, [("Alloy", 3), ("Chip", 2)], 8),
            (210, "Door", 2, True, [("Alloy", 4), ("EnergyBar", 3)], 8),
            (211, "Aisle", 3, True, [("Alloy", 3), ("Chip", 2)], 8),
            (212, "Bed", 2, False, [("Chip", 5), ("EnergyBar", 3)], 10),
            (213, "Locker", 2, False, [("Alloy", 5), ("Chip", 4)], 10),
        ]),
        (203, "WorkRoom", "PressingMachine", 2, [
            (214, "Frame", 4, True, [("Alloy", 4), ("AlloyPlate", 2)], 8),
            (215, "Floor", 4, True, [("Alloy", 3), ("AlloyPlate", 2)], 8),
            (216, "Wall", 6, True, [("AlloyPlate", 2), ("EnergyBar", 1)], 8),
            (217, "Door", 2, True, [("AlloyPlate", 3), ("Chip", 3)], 8),
            (218, "Aisle", 3, True, [("Alloy", 3), ("AlloyPlate", 2)], 8),
            (219, "Energy", 2, False, [("EnergyBar", 5), ("Chip", 3)], 10),
            (220, "StorageBox", 3, False, [("AlloyPlate", 3), ("Alloy", 3)], 10),
        ]),
        (204, "MainRoom", "PackagingMachine", 3, [
            (221, "SolarPanel", 4, True, [("PackagedChip", 2), ("EnergyBar", 3)], 10),
            (222, "Computer", 2, False, [("PackagedChip", 5), ("AlloyPlate", 4)], 12),
        ]),
        (205, "EnergyCenter", "FortifyMachine", 4, [
            (223, "EnergyBase", 4, True, [("AlloyS", 2), ("AlloyPlate", 3)], 12),
            (224, "EnergyFrame", 4, True, [("AlloyS", 3), ("PackagedChip", 2)], 12),
            (225, "EnergyRing", 4, True, [("AlloyS", 3), ("EnergyBar", 3)], 12),
            (226, "EnergyCore", 3, True, [("AlloyS", 3), ("PackagedChip", 3)], 14),
            (227, "EnergyTop", 2, True, [("AlloyS", 5), ("EnergyBar", 4)], 15),
        ]),
        (206, "CommsTower", "UpdaterMachine", 5, [
            (228, "Frame", 4, True, [("Alloy", 4), ("AlloyS", 1)], 10),
            (229, "Floor", 4, True, [("AlloyPlate", 3), ("SmartChip", 1)], 10),
            (230, "Fence", 4, True, [("AlloyPlate", 2), ("AlloyS", 2)], 10),
            (231, "SolarPanel", 4, True, [("EnergyBar", 3), ("SmartChip", 2)], 12),
            (232, "TowerBase", 3, True, [("AlloyS", 3), ("Alloy", 4)], 12),
            (233, "TowerFrame", 4, True, [("AlloyS", 3), ("AlloyPlate", 3)], 12),
            (234, "TowerTop", 2, True, [("SmartChip", 4), ("EnergyBar", 4)], 14),
            (235, "Transmitter", 2, True, [("SmartChip", 5), ("AlloyS", 4)], 15),
        ]),
    ],
}

# Facilities, one row each, shared by every world. Cost of reaching level L+1 from level L:
# base + L x add per material. Points cost other points' materials and machines only raw materials, so
# nothing ever waits for its own product.
# (Index, FacilityType, DefUnlock, [(material, base, add)], raw material, raw per cycle, product,
#  product per cycle, MaxLevel, Icon, title key, description key, BuildTime, Prebuilding)
FACILITIES = [
    (1, "AlloyPoint", True, [("Chip", 12, 8), ("EnergyBar", 6, 4)], "None", 0, "Alloy", 1, 5, "AlloyPoint",
     "Alloy Lift", "Brings alloy up from the mines below the station.", 15, "None"),
    (2, "ChipPoint", True, [("Alloy", 12, 8), ("EnergyBar", 6, 4)], "None", 0, "Chip", 1, 5, "ChipPoint",
     "Chip Lift", "Brings chips up from the factories below the station.", 15, "None"),
    (3, "EnergyBarPoint", False, [("Alloy", 12, 8), ("Chip", 8, 6)], "None", 0, "EnergyBar", 1, 5,
     "EnergyBarPoint", "Energy Bar Lift", "Brings energy bars up to the station.", 12, "Cloister"),
    (4, "PressingMachine", False, [("Alloy", 10, 8), ("Chip", 6, 6)], "Alloy", 1, "AlloyPlate", 1, 5,
     "PressingMachine", "Pressing Machine", "Presses alloy into alloy plates.", 12, "Cloister"),
    (5, "PunchingMachine", False, [("Alloy", 10, 8), ("Chip", 4, 6)], "Alloy", 1, "AlloyParts", 1, 5,
     "PunchingMachine", "Punching Machine", "Punches alloy into alloy parts.", 15, "WorkRoom"),
    (6, "FortifyMachine", False, [("Alloy", 14, 10), ("Chip", 6, 6)], "Alloy", 2, "AlloyS", 1, 5,
     "FortifyMachine", "Fortify Machine", "Hardens alloy into reinforced alloy.", 15, "RestRoom_1"),
    (7, "Portal", False, [("Alloy", 10, 6), ("Chip", 6, 4)], "None", 0, "None", 0, 4, "Portal", "Portal",
     "Workers arrive through the portal. Every level brings one more worker.", 12, "Cloister"),
    (8, "PackagingMachine", False, [("Alloy", 8, 8), ("Chip", 8, 8)], "Chip", 1, "PackagedChip", 1, 5,
     "PackagingMachine", "Packaging Machine", "Packs chips into packaged chips.", 15, "WorkRoom"),
    (9, "UpdaterMachine", False, [("Alloy", 8, 8), ("Chip", 8, 10)], "Chip", 2, "SmartChip", 1, 5,
     "UpdaterMachine", "Updater Machine", "Upgrades chips into smart chips.", 15, "GrowRoom_1"),
]

# Which facility makes each material (fixed by the game).
PRODUCER = {
    "Alloy": "AlloyPoint", "Chip": "ChipPoint", "EnergyBar": "EnergyBarPoint",
    "AlloyParts": "PunchingMachine", "AlloyPlate": "PressingMachine", "AlloyS": "FortifyMachine",
    "PackagedChip": "PackagingMachine", "SmartChip": "UpdaterMachine",
}

MATERIAL_NAMES = {
    "Alloy": "Alloy", "Chip": "Chip", "EnergyBar": "Energy Bar", "AlloyParts": "Alloy Parts",
    "AlloyPlate": "Alloy Plate", "AlloyS": "Reinforced Alloy", "PackagedChip": "Packaged Chip",
    "SmartChip": "Smart Chip",
}


def part_rows():
    """Every part row: (Index, identity, map, BuildCount, BuildingType, segm, view, structural, costs,
    BuildTime, icon, title)."""
    rows = []
    for world, buildings in WORLDS.items():
        for _, btype, _, _, parts in buildings:
            for index, suffix, count, structural, costs, build_time in parts:
                segm, view, title = (TARMAC_SEGMENTS if btype == "Tarmac" and suffix in TARMAC_SEGMENTS
                                     else SEGMENTS)[suffix]
                identity = btype + "_" + suffix
                rows.append((index, identity, world, count, btype, segm, view, structural, costs, build_time,
                             identity, title))
    return sorted(rows, key=lambda r: r[0])


def building_rows():
    rows = []
    for world, buildings in WORLDS.items():
        for index, btype, pre, grade, _ in buildings:
            rows.append((index, btype, world, pre, BUILDING_NAMES[btype], grade))
    return sorted(rows, key=lambda r: r[0])
