#!/usr/bin/env python3
"""The palette check of tools/make_ui.py --check: the simulation confuses the classic pairs each kind of
dichromacy confuses and keeps apart what it keeps apart; the game's material hues and marks pass."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from uigen import colourblind as C  # noqa: E402
import make_ui  # noqa: E402
from uigen import style  # noqa: E402


class Simulation(unittest.TestCase):
    def test_each_dichromacy_confuses_its_own_pairs_only(self):
        confused = {"protanopia": ("#006600", "#FF0000"),     # dark green and red
                    "deuteranopia": ("#00CC00", "#FF6633"),   # green and orange-red
                    "tritanopia": ("#00FF99", "#33FF00")}     # mint and lime
        cases = [(a, b, kind, kind == own) for own, (a, b) in confused.items() for kind in C.SIMULATIONS]
        cases += [(a, b, None, False) for a, b in confused.values()]
        cases.append(("#000000", "#FFFFFF", "protanopia", False))
        for a, b, kind, alike in cases:
            with self.subTest(a=a, b=b, kind=kind):
                d = C.distance(a, b, kind)
                self.assertEqual(d < C.MIN_DISTANCE, alike, "%s %s %s: %.1f" % (a, b, kind, d))
        self.assertLess(C.distance("#123456", "#123456", "tritanopia"), 1e-9)

    def test_the_game_palette_passes_and_a_bad_one_is_named(self):
        self.assertEqual(make_ui.palette_faults(), [])
        saved = dict(style.MATERIAL), dict(style.MATERIAL_MARK)
        try:
            style.MATERIAL["Chip"] = "#C06020"
            style.MATERIAL["EnergyBar"] = "#6F8F20"
            style.MATERIAL_MARK["SmartChip"] = style.MATERIAL_MARK["Alloy"]
            del style.MATERIAL_MARK["AlloyS"]
            faults = make_ui.palette_faults()
        finally:
            style.MATERIAL.clear()
            style.MATERIAL.update(saved[0])
            style.MATERIAL_MARK.clear()
            style.MATERIAL_MARK.update(saved[1])
        text = "\n".join(faults)
        self.assertIn("Chip and EnergyBar look alike with deuteranopia", text)
        self.assertIn("without a mark shape: AlloyS", text)
        self.assertIn("share a mark shape", text)


if __name__ == "__main__":
    unittest.main()
