"""The cargo ship that brings a resources package: "Worker/Fighter".

A sleek low-poly freighter about 5 units long, nose +z, in the station's steel and white with cyan
engine glow. Its child "Satellite" holds the cargo pods in the order they empty from the last one: two
of each raw material in that material's hue, slung in a cradle under the hull. The root turns the nose
to +x, the way the run crosses the map (tools/worldgen/world.py SHIP), because the ship keeps this
rotation on the way in.
"""

from .facilities import particles
from .scene import box, cyl, obj, shape

# Pods from the nose back: energy bars, chips, alloy on each side; the last one empties first.
PODS = [("EnergyBar", 0.95), ("Chip", 0.0), ("Alloy", -0.95)]


def pod(name, material, p):
    return box(name, (0.62, 0.5, 0.78), p, "Mat_" + material, kids=[
        box("Band", (0.66, 0.08, 0.82), (0, 0.1, 0), "SteelDark"),
        box("Light", (0.12, 0.1, 0.02), (0, -0.08, 0.4), "GlowSoft")])


def engine_pod(name, x):
    return obj(name, (x, 0.05, -1.9), kids=[
        shape("Nacelle", "capsule", (0.46, 1.5, 0.46), (0, 0, 0.35), "HullDark", (90, 0, 0)),
        cyl("Nozzle", 0.4, 0.16, (0, 0, -0.42), "SteelDark", (90, 0, 0)),
        cyl("Glow", 0.3, 0.05, (0, 0, -0.51), "Glow", (90, 0, 0)),
        particles("Thrust", (0, 0, -0.55), (-90, 0, 0), rate=40, lifetime=0.35, speed=3.0, spread=6,
                  radius=0.08, startSize=0.32, endSize=0.02, startColor="#9FF6FFE0", endColor="#3FA8FF00",
                  gravity=0, loop=True, playOnAwake=True, duration=1, maxParticles=40)])


def fighter():
    pods = []
    for side, x in (("L", -0.36), ("R", 0.36)):
        for material, z in PODS:
            pods.append(pod("Pod_%s_%s" % (material, side), material, (x, -0.62, z)))
    # Child order: left side then right side, nose first; the right side's tail pod leaves first.
    satellite = obj("Satellite", kids=pods)
    hull = [
        shape("Hull", "capsule", (1.05, 4.2, 0.8), (0, 0, 0), "Hull", (90, 0, 0)),
        shape("Spine", "box", (0.5, 0.22, 3.0), (0, 0.38, -0.3), "HullDark"),
        shape("Nose", "cone", (0.78, 1.1, 0.6), (0, 0, 2.45), "White", (90, 0, 0)),
        shape("Cockpit", "sphere", (0.56, 0.3, 0.9), (0, 0.34, 1.25), "Window"),
        box("CockpitRim", (0.6, 0.04, 0.95), (0, 0.25, 1.25), "Glow"),
        box("Wing_L", (1.7, 0.1, 1.2), (-1.15, -0.05, -0.55), "Steel", (0, -14, -6)),
        box("Wing_R", (1.7, 0.1, 1.2), (1.15, -0.05, -0.55), "Steel", (0, 14, 6)),
        box("Stripe_L", (1.5, 0.11, 0.14), (-1.15, -0.04, -0.05), "Glow", (0, -14, -6)),
        box("Stripe_R", (1.5, 0.11, 0.14), (1.15, -0.04, -0.05), "Glow", (0, 14, 6)),
        box("WingTip_L", (0.08, 0.34, 0.7), (-2.0, 0.02, -0.85), "Amber"),
        box("WingTip_R", (0.08, 0.34, 0.7), (2.0, 0.02, -0.85), "Amber"),
        box("Fin", (0.08, 0.7, 0.9), (0, 0.62, -1.55), "HullDark", (-18, 0, 0)),
        box("FinLight", (0.1, 0.1, 0.1), (0, 0.98, -1.78), "Warning"),
        engine_pod("Engine_L", -0.62),
        engine_pod("Engine_R", 0.62),
        # The cradle the pods hang in: two rails along the belly and a clamp between each pair.
        box("Rail_L", (0.06, 0.08, 2.9), (-0.36, -0.36, 0), "SteelDark"),
        box("Rail_R", (0.06, 0.08, 2.9), (0.36, -0.36, 0), "SteelDark"),
        box("Clamp_0", (0.9, 0.1, 0.08), (0, -0.36, 0.48), "Steel"),
        box("Clamp_1", (0.9, 0.1, 0.08), (0, -0.36, -0.48), "Steel"),
        cyl("Belly", 0.5, 0.04, (0, -0.36, 0), "Glow"),
    ]
    return obj("Fighter", r=(0, 90, 0), kids=[obj("Body", kids=hull), satellite])


def ship_prefabs():
    return {"Fighter": fighter()}
