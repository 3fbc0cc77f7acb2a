"""Scene-object nodes in the prefab format, and their deterministic JSON text."""

import json
import math

GROUND = 8    # floor colliders the walkable grid scans
OBSTACLE = 9  # colliders that block the grid nodes they stand in


def num(v):
    """Rounded to 3 decimals, integral values as ints, no negative zero."""
    r = round(float(v), 3)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def clean(v):
    if isinstance(v, bool) or v is None or isinstance(v, str):
        return v
    if isinstance(v, (int, float)):
        return num(v)
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    return [clean(x) for x in v]


def obj(name, p=None, r=None, s=None, comps=(), kids=(), tag=None, layer=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if tag:
        n["tag"] = tag
    if layer:
        n["layer"] = layer
    t = {}
    if p is not None and any(abs(x) > 1e-9 for x in p):
        t["p"] = list(p)
    if r is not None and any(abs(x) > 1e-9 for x in r):
        t["r"] = list(r)
    if s is not None and any(abs(x - 1) > 1e-9 for x in s):
        t["s"] = list(s)
    if t:
        n["transform"] = t
    if comps:
        n["components"] = list(comps)
    kids = [k for k in kids if k]
    if kids:
        n["children"] = kids
    return n


def mesh(kind, size, mat):
    return {"type": "MeshRenderer", "mesh": kind, "size": list(size), "material": "Material/World/" + mat}


def shape(name, kind, size, p, mat, r=None, extra=(), kids=(), tag=None, layer=None, active=None, s=None):
    return obj(name, p, r, s, [mesh(kind, size, mat)] + list(extra), kids, tag, layer, active)


def box(name, size, p, mat, r=None, **kw):
    return shape(name, "box", size, p, mat, r, **kw)


def cyl(name, dia, h, p, mat, r=None, **kw):
    return shape(name, "cylinder", (dia, h, dia), p, mat, r, **kw)


def collider(size, center=(0, 0, 0), enabled=None, trigger=None):
    c = {"type": "BoxCollider", "size": list(size)}
    if any(center):
        c["center"] = list(center)
    if trigger:
        c["isTrigger"] = True
    if enabled is not None:
        c["enabled"] = enabled
    return c


def point(name, p=(0, 0, 0), r=None, tag=None, kids=()):
    return obj(name, p, r, comps=[{"type": "PointProxy"}], tag=tag, kids=kids)


def ring_of(count, radius, start=0.0):
    """(x, z, yaw degrees) around a circle, yaw turning +z to face outwards."""
    out = []
    for i in range(count):
        a = start + 2 * math.pi * i / count
        out.append((radius * math.sin(a), radius * math.cos(a), math.degrees(a)))
    return out


def segment(name, a, b, thick, height, y, mat, **kw):
    """A wall-like box from point a to point b (x, z) in the ground plane."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz)) - 90
    return box(name, (length, height, thick), ((a[0] + b[0]) / 2, y, (a[1] + b[1]) / 2), mat, (0, yaw, 0), **kw)


def _text(node, indent):
    pad = " " * indent
    kids = node.get("children")
    head = {k: v for k, v in node.items() if k != "children"}
    line = json.dumps(head, separators=(", ", ": "), ensure_ascii=False)
    if not kids:
        return pad + line
    inner = ",\n".join(_text(k, indent + 1) for k in kids)
    return pad + line[:-1] + ', "children": [\n' + inner + "\n" + pad + "]}"


def prefab_text(node):
    return _text(clean(node), 0) + "\n"


def json_text(doc):
    return json.dumps(clean(doc), indent=2, ensure_ascii=False) + "\n"


def strip(node, keep_tags=False, material=None, keep_colliders=True, enable=False):
    """A copy of a subtree: without BuildingItem tags unless asked, optionally with every renderer's
    material replaced and colliders dropped or switched on."""
    n = {k: v for k, v in node.items() if k not in ("children", "components", "tag")}
    if node.get("tag") and (keep_tags or node["tag"] != "BuildingItem"):
        n["tag"] = node["tag"]
    comps = []
    for c in node.get("components", []):
        c = dict(c)
        if c["type"] == "MeshRenderer":
            if material:
                c["material"] = material
            comps.append(c)
        elif c["type"] == "BoxCollider":
            if not keep_colliders:
                continue
            if enable:
                c.pop("enabled", None)
            comps.append(c)
        elif material:
            continue  # a see-through copy carries only renderers
        else:
            comps.append(c)
    if comps:
        n["components"] = comps
    kids = [strip(k, keep_tags, material, keep_colliders, enable) for k in node.get("children", [])]
    if kids:
        n["children"] = kids
    if material:
        n.pop("layer", None)
    return n
