"""The station's colours: one material file per entry under assets/Material/World.

Structure in cool light greys and steel blues, one accent per building type, one hue per material (raw
saturated, processed a lighter or metallic variant), cyan glow for lights and the construction hologram.
"""

# name -> (shader, colour, extra fields)
MATERIALS = {
    # Station structure.
    "Deck": ("lit", "#7E8DA8", {}),
    "DeckLight": ("lit", "#97A6BF", {}),
    "DeckEdge": ("lit", "#E4ECF6", {}),
    # Later maps tint their decks: violet for the ring map, teal for the third.
    "Deck_2": ("lit", "#8680A8", {}),
    "DeckLight_2": ("lit", "#A39DC2", {}),
    "Deck_3": ("lit", "#74949C", {}),
    "DeckLight_3": ("lit", "#91B1B8", {}),
    "Hull": ("lit", "#B9C5D6", {}),
    "HullDark": ("lit", "#5D6D88", {}),
    "Steel": ("lit", "#7F90AC", {}),
    "SteelDark": ("lit", "#434F66", {}),
    "Underside": ("lit", "#3A4660", {}),
    "Floor": ("lit", "#D7E0EC", {}),
    "Window": ("unlit", "#2C4F86", {}),
    "Screen": ("unlit", "#5CE8FF", {}),
    "Glow": ("unlit", "#3FE0FF", {}),
    "GlowSoft": ("unlit", "#8FEFFF", {}),
    "Warning": ("unlit", "#FF4D5E", {}),
    "Amber": ("unlit", "#FFB53D", {}),
    "Glass": ("lit", "#BFF2D6", {"transparent": True, "color": "#BFF2D680"}),
    "Soil": ("lit", "#6B4E3A", {}),
    "Leaf": ("lit", "#4CC95E", {}),
    "Fabric": ("lit", "#E8EDF5", {}),
    "Solar": ("lit", "#243C78", {}),
    "Orange": ("lit", "#FF8A2A", {}),
    "White": ("lit", "#F4F7FB", {}),
    # One accent per building type.
    "Acc_Cloister": ("lit", "#3E93FF", {}),
    "Acc_Ring_support": ("lit", "#FF9B3D", {}),
    "Acc_WorkRoom": ("lit", "#FF6A3D", {}),
    "Acc_RestRoom_1": ("lit", "#7A86FF", {}),
    "Acc_RestRoom_2": ("lit", "#A878FF", {}),
    "Acc_RestRoom_3": ("lit", "#5E9BFF", {}),
    "Acc_GrowRoom_1": ("lit", "#45CF6A", {}),
    "Acc_GrowRoom_2": ("lit", "#8FD94A", {}),
    "Acc_ResearchRoom": ("lit", "#C46BFF", {}),
    "Acc_CommsTower": ("lit", "#FF4F7B", {}),
    "Acc_EnergyCenter": ("lit", "#FFD02E", {}),
    "Acc_MainRoom": ("lit", "#2FD3C4", {}),
    "Acc_Tarmac": ("lit", "#FF8C1A", {}),
    "Acc_SpaceRing": ("lit", "#7FD2FF", {}),
    # Facilities.
    "Fac_PressingMachine": ("lit", "#E0573E", {}),
    "Fac_PunchingMachine": ("lit", "#F0B429", {}),
    "Fac_FortifyMachine": ("lit", "#7B55E0", {}),
    "Fac_PackagingMachine": ("lit", "#2FBF98", {}),
    "Fac_UpdaterMachine": ("lit", "#3E9EEA", {}),
    "Fac_Portal": ("lit", "#A85BFF", {}),
    "PortalGlow": ("unlit", "#D59CFF", {}),
    "FurnaceGlow": ("unlit", "#FF8A3A", {}),
    # Materials: raw saturated, processed lighter or metallic.
    "Mat_Alloy": ("lit", "#4F7FC9", {}),
    "Mat_Chip": ("lit", "#22B14C", {}),
    "Mat_EnergyBar": ("lit", "#FFA814", {}),
    "Mat_AlloyParts": ("lit", "#93B3E3", {}),
    "Mat_AlloyPlate": ("lit", "#BFD3F0", {}),
    "Mat_AlloyS": ("lit", "#6E95D8", {}),
    "Mat_PackagedChip": ("lit", "#93EBA9", {}),
    "Mat_SmartChip": ("lit", "#15D86A", {}),
    "MatGlow_EnergyBar": ("unlit", "#FFE27A", {}),
    "MatGlow_SmartChip": ("unlit", "#7DF9FF", {}),
    "MatBand": ("lit", "#E6EDF7", {}),
    # Effects.
    "Fx": ("particle", "#FFFFFF", {"floats": {"_Additive": 1}}),
    "FxSmoke": ("particle", "#FFFFFF", {}),
}

# Sky materials: the scene's sky by sky number (odd worlds 1, even worlds 2).
SKIES = {
    "SkyBox_01": {"_TopColor": "#070B22", "_HorizonColor": "#0C1436", "_BottomColor": "#03040C",
                  "_NebulaColor": "#4A2C86"},
    "SkyBox_02": {"_TopColor": "#0B0820", "_HorizonColor": "#1A0F34", "_BottomColor": "#050309",
                  "_NebulaColor": "#1F5A82"},
}

# The construction look: translucent cyan with a bright rim and moving scan lines.
UPGRADE = {"shader": "hologram", "color": "#22C8FFFF", "transparent": True,
           "floats": {"_RimPower": 1.4, "_ScanDensity": 9, "_ScanSpeed": 2.5},
           "colors": {"_RimColor": "#C8FAFFFF"}}


def material_docs():
    out = {}
    for name, (shader, color, extra) in MATERIALS.items():
        doc = {"shader": shader, "color": extra.get("color", color)}
        if extra.get("transparent"):
            doc["transparent"] = True
        if "floats" in extra:
            doc["floats"] = extra["floats"]
        out["World/" + name] = doc
    for name, colors in SKIES.items():
        out[name] = {"shader": "sky", "color": "#FFFFFF",
                     "floats": {"_Rotation": 0, "_Exposure": 1.0, "_StarDensity": 1.2}, "colors": colors}
    out["UpGrade"] = UPGRADE
    return out
