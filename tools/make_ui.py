#!/usr/bin/env python3
"""Writes the interface art and window prefabs: every module tools/uigen/sprites/*.py (sprites()) and
tools/uigen/windows/*.py (prefabs(), optionally sprites()), and the desktop icons under dist/linux/icons
(tools/uigen/icon.py). Deterministic. Run from anywhere;
--check compares with the committed files instead of writing (exit 1 on any difference), and checks that
every material has a shape of its own and that no two material hues look alike to players with
protanopia, deuteranopia or tritanopia (tools/uigen/colourblind.py);
--assets DIR writes under another assets folder. See tools/UI_STYLE.md."""
import argparse
import glob
import importlib
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)


def modules(kind):
    for path in sorted(glob.glob(os.path.join(HERE, "uigen", kind, "*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if name.startswith("_"):
            continue
        yield importlib.import_module("uigen.%s.%s" % (kind, name))


def outputs():
    """{relative file: bytes} for everything the generator owns."""
    files = {}

    def add(rel, data, origin):
        if rel in files:
            raise SystemExit("make_ui: %s is made twice (again by %s)" % (rel, origin))
        files[rel] = data

    for kind in ("sprites", "windows"):
        for mod in modules(kind):
            if hasattr(mod, "sprites"):
                for path, sprite in mod.sprites().items():
                    add(path + ".png", sprite.render(), mod.__name__)
            if hasattr(mod, "prefabs"):
                for path, node in mod.prefabs().items():
                    text = json.dumps(node, indent=1, ensure_ascii=False) + "\n"
                    add(path + ".prefab.json", text.encode("utf-8"), mod.__name__)
    return files


def desktop_outputs():
    """{file relative to the repository: bytes}: the application icons the install rules ship."""
    from uigen import icon

    return {os.path.join("dist", "linux", rel): data for rel, data in icon.files().items()}


def palette_faults():
    """Lines naming what makes a material hard to tell apart without its colour."""
    from uigen import colourblind, style

    faults = []
    missing = sorted(set(style.MATERIAL) - set(style.MATERIAL_MARK))
    if missing:
        faults.append("materials without a mark shape: " + ", ".join(missing))
    shapes = [style.MATERIAL_MARK[m] for m in style.MATERIAL if m in style.MATERIAL_MARK]
    if len(set(shapes)) != len(shapes):
        faults.append("two materials share a mark shape")
    for kind, a, b, d in colourblind.confusions(style.MATERIAL):
        faults.append("%s and %s look alike with %s (difference %.1f, at least %.0f)" %
                      (a, b, kind, d, colourblind.MIN_DISTANCE))
    return faults


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--check", action="store_true", help="compare, write nothing")
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(HERE), "assets"))
    a = ap.parse_args()
    repo = os.path.dirname(HERE)
    files = {os.path.join(a.assets, rel): (rel, data) for rel, data in outputs().items()}
    files.update({os.path.join(repo, rel): (rel, data) for rel, data in desktop_outputs().items()})
    bad = []
    for path, (rel, data) in sorted(files.items()):
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == data:
            continue
        if a.check:
            bad.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if a.check:
        faults = palette_faults()
        for line in faults:
            print("make_ui: " + line)
        if faults:
            return 1
        if bad:
            print("make_ui: %d file(s) differ from the generator, run tools/make_ui.py:" % len(bad))
            for rel in bad:
                print("  " + rel)
            return 1
        print("make_ui: %d files up to date" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
