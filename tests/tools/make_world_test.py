"""tools/make_world.py on a copy of the assets: bad tables give one clear line and exit 2, --check catches
changed, missing and stale files."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOL = os.path.join(ROOT, "tools", "make_world.py")


def run(assets, *args):
    p = subprocess.run([sys.executable, TOOL, "--assets", assets] + list(args), capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


class MakeWorldTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        shutil.copytree(os.path.join(ROOT, "assets", "refdata"), os.path.join(self.dir, "refdata"))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def edit(self, table, old, new):
        path = os.path.join(self.dir, "refdata", table + ".txt")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))

    def test_written_assets_are_current_until_one_changes_or_goes_stale(self):
        self.assertEqual(run(self.dir)[0], 0)
        self.assertEqual(run(self.dir, "--check"), (0, ""))
        part = os.path.join(self.dir, "Prefab", "World_1", "Building", "Cloister_Wall_w1.prefab.json")
        with open(part, "a") as f:
            f.write(" ")
        code, text = run(self.dir, "--check")
        self.assertEqual(code, 1)
        self.assertIn("Cloister_Wall_w1", text)
        run(self.dir)
        with open(os.path.join(self.dir, "Prefab", "World_2", "Building", "Old_w2.prefab.json"), "w") as f:
            f.write("{}")
        code, text = run(self.dir, "--check")
        self.assertEqual(code, 1)
        self.assertIn("Old_w2.prefab.json (no longer written)", text)
        run(self.dir)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "Prefab", "World_2", "Building", "Old_w2.prefab.json")))

    def test_bad_tables_name_the_file_and_row(self):
        cases = [
            ("buildingitemdata", "\tCloister_Frame\t1\t4\t", "\tCloister_Frame\t1\tfour\t",
             "buildingitemdata.txt line 3: BuildCount 'four' is not a whole number"),
            ("buildingitemdata", "\tCloister_Frame\t1\t4\t", "\tCloister_Frame\t1\t9\t",
             "buildingitemdata.txt line 3: Cloister_Frame BuildCount 9: the shape splits into at most 4 pieces"),
            ("buildingitemdata", "\tCloister_Sofa\t1\t2\tCloister\t", "\tCloister_Sofa\t1\t2\tWorkRoom\t",
             "does not belong to building WorkRoom"),
            ("map", "Index\tMapName", "Index\tName", "map.txt: missing column MapName"),
        ]
        for table, old, new, message in cases:
            with self.subTest(message=message):
                shutil.rmtree(os.path.join(self.dir, "refdata"))
                shutil.copytree(os.path.join(ROOT, "assets", "refdata"), os.path.join(self.dir, "refdata"))
                self.edit(table, old, new)
                code, text = run(self.dir, "--check")
                self.assertEqual(code, 2, text)
                self.assertIn(message, text)
                self.assertEqual(len(text.strip().splitlines()), 1, text)


if __name__ == "__main__":
    unittest.main()
