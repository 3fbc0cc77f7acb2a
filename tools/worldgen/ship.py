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
PODS = [("EnergyBar", 0.9), ("Chip", 0.0), ("Alloy", -0.9)]
SCALE = 0.7


def pod(name, material, p):
    return box(name, (0.5, 0.5, 0.74), p, "Mat_" + material, kids=[
        box("Band", (0.54, 0.08, 0.78), (0, 0.1, 0), "SteelDark"),
        box("Light", (0.02, 0.1, 0.14), (0.26 if p[0] > 0 else -0.26, -0.08, 0), "GlowSoft")])


def engine_pod(name, x):
    return obj(name, (x, 0.05, -1.95), kids=[
        shape("Nacelle", "capsule", (0.44, 1.3, 0.44), (0, 0, 0.3), "HullDark", (90, 0, 0)),
        cyl("Nozzle", 0.38, 0.16, (0, 0, -0.38), "SteelDark", (90, 0, 0)),
        cyl("Glow", 0.28, 0.05, (0, 0, -0.47), "Glow", (90, 0, 0)),
        particles("Thrust", (0, 0, -0.5), (-90, 0, 0), rate=40, lifetime=0.3, speed=3.0, spread=6,
                  radius=0.06, startSize=0.28, endSize=0.02, startColor="#9FF6FFE0", endColor="#3FA8FF00",
                  gravity=0, loop=True, playOnAwake=True, duration=1, maxParticles=40)])


def fighter():
    pods = []
    for side, x in (("L", -0.6), ("R", 0.6)):
        for material, z in PODS:
            pods.append(pod("Pod_%s_%s" % (material, side), material, (x, -0.32, z)))
    # Child order: left side then right side, nose first; the right side's tail pod leaves first.
    hull = [
        shape("Hull", "capsule", (0.95, 4.0, 0.78), (0, 0.05, 0), "Hull", (90, 0, 0)),
        box("Spine", (0.36, 0.2, 2.6), (0, 0.42, -0.3), "HullDark"),
        shape("Nose", "cone", (0.7, 1.0, 0.56), (0, 0.05, 2.4), "White", (90, 0, 0)),
        shape("Cockpit", "sphere", (0.5, 0.28, 0.85), (0, 0.4, 1.25), "Window"),
        box("CockpitRim", (0.54, 0.04, 0.9), (0, 0.31, 1.25), "Glow"),
        # Swept wings behind the cargo, so the pods stay in sight.
        box("Wing_L", (1.5, 0.08, 0.8), (-1.1, 0.12, -1.65), "Steel", (0, -22, -5)),
        box("Wing_R", (1.5, 0.08, 0.8), (1.1, 0.12, -1.65), "Steel", (0, 22, 5)),
        box("Stripe_L", (1.3, 0.09, 0.12), (-1.1, 0.13, -1.38), "Glow", (0, -22, -5)),
        box("Stripe_R", (1.3, 0.09, 0.12), (1.1, 0.13, -1.38), "Glow", (0, 22, 5)),
        box("WingTip_L", (0.06, 0.16, 0.3), (-1.8, 0.18, -1.95), "Amber"),
        box("WingTip_R", (0.06, 0.16, 0.3), (1.8, 0.18, -1.95), "Amber"),
        box("Fin", (0.07, 0.62, 0.8), (0, 0.7, -1.6), "HullDark", (-18, 0, 0)),
        box("FinLight", (0.09, 0.09, 0.09), (0, 1.02, -1.82), "Warning"),
        engine_pod("Engine_L", -0.5),
        engine_pod("Engine_R", 0.5),
        # The cradle the pods hang in: a keel with a clamp between each pair of pods.
        box("Keel", (0.7, 0.1, 2.9), (0, -0.12, 0), "SteelDark"),
        box("Clamp_0", (1.5, 0.08, 0.08), (0, -0.1, 0.45), "Steel"),
        box("Clamp_1", (1.5, 0.08, 0.08), (0, -0.1, -0.45), "Steel"),
        box("Clamp_2", (1.5, 0.08, 0.08), (0, -0.1, 1.32), "Steel"),
        box("Clamp_3", (1.5, 0.08, 0.08), (0, -0.1, -1.32), "Steel"),
    ]
    return obj("Fighter", r=(0, 90, 0), kids=[obj("Body", kids=hull, s=(SCALE,) * 3),
                                               obj("Satellite", kids=pods, s=(SCALE,) * 3)])


def ship_prefabs():
    return {"Fighter": fighter()}
