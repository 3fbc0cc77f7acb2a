"""The worker figures: the astronauts, the manager, the flying platform and the thought bubbles.

An astronaut is about 1.1 units tall: chunky helmet and backpack so that it reads at the game camera's
distance. Its limbs hang from pivots (shoulders, hips), so the Animator's clips only turn those pivots:
Idle (breathing), Walk (swinging legs and arms), IdleCarry / WalkCarry (arms held forward round the
stack in the hand), Float (limbs spread, body tilted, slow drift) for space, Fly (the reward figures'
jetpack flight in: raised, leaning forward, legs trailing) and Wave (the manager greeting the crew).
"""

from .facilities import complete_fx, particles
from .scene import box, cyl, obj, shape

PEOPLE = 10  # layer "People"


def sphere(name, dia, p, mat, **kw):
    return shape(name, "sphere", (dia, dia, dia), p, mat, **kw)


def capsule(name, dia, h, p, mat, **kw):
    return shape(name, "capsule", (dia, h, dia), p, mat, **kw)


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[t] + list(v) for t, v in keys]}


def swing(path, amp, length, phase=1, base=(0, 0, 0)):
    """A limb turning about x forwards and back once per clip."""
    bx, by, bz = base
    return track(path, "rotation", [(0, (bx + amp * phase, by, bz)), (length / 2, (bx - amp * phase, by, bz)),
                                    (length, (bx + amp * phase, by, bz))])


def hold(path, rot, length):
    return track(path, "rotation", [(0, rot), (length, rot)])


def bob(y, amp, length, steps=2):
    keys = []
    for i in range(steps * 2 + 1):
        keys.append((length * i / (steps * 2), (0, y + (amp if i % 2 else 0), 0)))
    return track("Body", "position", keys)


HIP_Y = 0.42
CARRY_ARM = (-70, 0, 0)


def clips():
    walk = 0.56
    idle = 2.0
    fl = 2.4
    wave = 1.2
    return [
        {"name": "Idle", "length": idle, "loop": True, "tracks": [
            bob(HIP_Y, 0.012, idle, 1),
            track("Body/Arm_L", "rotation", [(0, (0, 0, 6)), (1, (4, 0, 8)), (2, (0, 0, 6))]),
            track("Body/Arm_R", "rotation", [(0, (0, 0, -6)), (1, (4, 0, -8)), (2, (0, 0, -6))]),
            hold("Leg_L", (0, 0, 0), idle), hold("Leg_R", (0, 0, 0), idle), hold("Body", (0, 0, 0), idle)]},
        {"name": "Walk", "length": walk, "loop": True, "tracks": [
            bob(HIP_Y, 0.03, walk), hold("Body", (6, 0, 0), walk),
            swing("Leg_L", 32, walk, 1), swing("Leg_R", 32, walk, -1),
            swing("Body/Arm_L", 28, walk, -1, (0, 0, 6)), swing("Body/Arm_R", 28, walk, 1, (0, 0, -6))]},
        {"name": "IdleCarry", "length": idle, "loop": True, "tracks": [
            bob(HIP_Y, 0.01, idle, 1), hold("Body", (-4, 0, 0), idle),
            hold("Body/Arm_L", (-70, 0, -14), idle), hold("Body/Arm_R", (-70, 0, 14), idle),
            hold("Leg_L", (0, 0, 0), idle), hold("Leg_R", (0, 0, 0), idle)]},
        {"name": "WalkCarry", "length": walk, "loop": True, "tracks": [
            bob(HIP_Y, 0.025, walk), hold("Body", (-4, 0, 0), walk),
            swing("Leg_L", 26, walk, 1), swing("Leg_R", 26, walk, -1),
            swing("Body/Arm_L", 4, walk, 1, (-70, 0, -14)), swing("Body/Arm_R", 4, walk, -1, (-70, 0, 14))]},
        {"name": "Float", "length": fl, "loop": True, "tracks": [
            bob(HIP_Y + 0.12, 0.06, fl, 1), hold("Body", (18, 0, 0), fl),
            track("Leg_L", "rotation", [(0, (25, 0, 8)), (1.2, (40, 0, 12)), (2.4, (25, 0, 8))]),
            track("Leg_R", "rotation", [(0, (40, 0, -8)), (1.2, (25, 0, -12)), (2.4, (40, 0, -8))]),
            track("Body/Arm_L", "rotation", [(0, (-20, 0, 50)), (1.2, (-30, 0, 60)), (2.4, (-20, 0, 50))]),
            track("Body/Arm_R", "rotation", [(0, (-20, 0, -50)), (1.2, (-30, 0, -60)), (2.4, (-20, 0, -50))])]},
        {"name": "Fly", "length": fl, "loop": True, "tracks": [
            bob(HIP_Y + 0.3, 0.05, fl, 1), hold("Body", (24, 0, 0), fl),
            hold("Leg_L", (38, 0, 4), fl), hold("Leg_R", (44, 0, -4), fl),
            track("Body/Arm_L", "rotation", [(0, (30, 0, 16)), (1.2, (36, 0, 20)), (2.4, (30, 0, 16))]),
            track("Body/Arm_R", "rotation", [(0, (30, 0, -16)), (1.2, (36, 0, -20)), (2.4, (30, 0, -16))])]},
        # The right arm raised high and swung from side to side above the helmet.
        {"name": "Wave", "length": wave, "loop": True, "tracks": [
            bob(HIP_Y, 0.012, wave, 1), hold("Body", (0, 0, 0), wave),
            track("Body/Arm_L", "rotation", [(0, (0, 0, 6)), (wave, (0, 0, 6))]),
            track("Body/Arm_R", "rotation", [(0, (0, 0, 150)), (wave / 4, (0, 0, 120)), (wave / 2, (0, 0, 150)),
                                             (wave * 3 / 4, (0, 0, 120)), (wave, (0, 0, 150))]),
            hold("Leg_L", (0, 0, 0), wave), hold("Leg_R", (0, 0, 0), wave)]},
    ]


def cond(param, mode=None, threshold=None):
    c = {"param": param}
    if mode:
        c["mode"] = mode
    if threshold is not None:
        c["threshold"] = threshold
    return c


def animator():
    take, free = cond("Take", "if"), cond("Take", "ifNot")
    space, ground = cond("Ground", "less", 0.5), cond("Ground", "greater", 0.5)
    tr = [
        {"from": "Any", "to": "Walk", "conditions": [cond("Walk"), free]},
        {"from": "Any", "to": "WalkCarry", "conditions": [cond("Walk"), take]},
        {"from": "Any", "to": "Idle", "conditions": [cond("Idle"), free]},
        {"from": "Any", "to": "IdleCarry", "conditions": [cond("Idle"), take]},
        {"from": "Idle", "to": "IdleCarry", "conditions": [take]},
        {"from": "IdleCarry", "to": "Idle", "conditions": [free]},
        {"from": "Walk", "to": "WalkCarry", "conditions": [take]},
        {"from": "WalkCarry", "to": "Walk", "conditions": [free]},
        {"from": "Walk", "to": "Float", "conditions": [space]},
        {"from": "Idle", "to": "Float", "conditions": [space]},
        {"from": "Float", "to": "Walk", "conditions": [ground]},
        {"from": "Any", "to": "Fly", "conditions": [cond("Fly")]},
        {"from": "Any", "to": "Wave", "conditions": [cond("Wave")]},
    ]
    return {"type": "Animator", "defaultState": "Idle",
            "parameters": {"Idle": "trigger", "Walk": "trigger", "Take": "bool", "Platform": "bool",
                           "Ground": "float", "Fly": "trigger", "Wave": "trigger"},
            "clips": clips(), "transitions": tr}


def smoke(name, x):
    return particles(name, (x, -0.2, 0), (90, 0, 0), rate=26, lifetime=0.5, speed=1.6, spread=14,
                     startSize=0.12, endSize=0.34, startColor="#FFD9A0E0", endColor="#9AA6B800",
                     gravity=0, loop=True, playOnAwake=False, duration=1, material="FxSmoke")


def astronaut(name, suit, accent, speed=2.2, extra=()):
    arm = lambda side: obj("Arm_" + side, (0.27 if side == "R" else -0.27, 0.33, 0), kids=[
        capsule("Sleeve", 0.13, 0.3, (0, -0.13, 0), suit),
        sphere("Glove", 0.12, (0, -0.3, 0), accent)])
    leg = lambda side: obj("Leg_" + side, (0.1 if side == "R" else -0.1, HIP_Y, 0), kids=[
        capsule("Thigh", 0.16, 0.3, (0, -0.15, 0), suit),
        box("Boot", (0.17, 0.1, 0.24), (0, -HIP_Y + 0.05, 0.03), "SteelDark")])
    body = obj("Body", (0, HIP_Y, 0), kids=[
        capsule("Torso", 0.42, 0.5, (0, 0.2, 0), suit),
        box("Chest", (0.26, 0.12, 0.06), (0, 0.24, 0.2), accent),
        cyl("Belt", 0.44, 0.06, (0, 0.02, 0), "SteelDark"),
        obj("Head", (0, 0.62, 0), kids=[
            sphere("Helmet", 0.46, (0, 0, 0), suit),
            shape("Visor", "sphere", (0.34, 0.34, 0.34), (0, 0.01, 0.12), "Window", s=(1, 0.76, 0.7)),
            box("Glint", (0.08, 0.03, 0.02), (-0.07, 0.07, 0.25), "GlowSoft"),
            cyl("Antenna", 0.025, 0.16, (0.14, 0.26, -0.04), "Steel"),
            sphere("AntennaTip", 0.05, (0.14, 0.35, -0.04), accent)]),
        obj("Backpack", (0, 0.26, -0.24), comps=[{"type": "BackpackProxy"}], kids=[
            box("Pack", (0.36, 0.42, 0.18), (0, 0, 0), "Steel"),
            box("PackLid", (0.3, 0.06, 0.2), (0, 0.22, 0), accent),
            cyl("Nozzle_L", 0.08, 0.08, (-0.1, -0.24, 0), "SteelDark"),
            cyl("Nozzle_R", 0.08, 0.08, (0.1, -0.24, 0), "SteelDark"),
            smoke("Smoke_L", -0.1), smoke("Smoke_R", 0.1)]),
        arm("L"), arm("R"),
        # The carried stack sits on this anchor in front of the chest; it does not swing with the arms.
        obj("Hand", (0, 0.06, 0.3), comps=[{"type": "HandProxy"}])])
    # The path agent moves the root along the floor; "Figure" is the visible body, raised onto the flying
    # platform in fly mode.
    return obj(name, layer=PEOPLE, comps=[
        {"type": "PathAgent", "maxSpeed": speed, "rotationSpeed": 540},
        {"type": "Seeker"}], kids=[
        obj("Figure", comps=[animator()], kids=[body, leg("L"), leg("R")]),
        obj("PeopleCol", (0, 0.55, 0), layer=PEOPLE,
            comps=[{"type": "CapsuleCollider", "radius": 0.3, "height": 1.1, "isTrigger": True}]),
        cyl("shadow", 0.62, 0.01, (0, 0.012, 0), "Underside"),
        obj("Trail", (0, 0.3, -0.1), active=False,
            comps=[{"type": "TrailRenderer", "time": 0.35, "startWidth": 0.28, "endWidth": 0,
                    "startColor": "#7FE8FFB0", "endColor": "#7FE8FF00", "material": "Material/World/Fx"}]),
        complete_fx((0, 0.7, 0))] + list(extra))


def speech_bubble():
    """The extra worker's offer: a white speech bubble over the helmet with a red play mark (a video to
    watch), hidden until the worker waits to be hired. It turns with the worker, who faces the camera
    while it waits, and leans back towards the game camera's steep view; the mark is on both faces."""
    marks = []
    for f, z in (("F", 0.06), ("B", -0.06)):
        # A cone seen side on is a triangle; flattened and pointing to the viewer's right it is the mark.
        marks.append(shape("Play" + f, "cone", (0.26, 0.26, 0.26), (-0.03, 0, z), "Warning", r=(0, 0, 90),
                           s=(1, 1, 0.12)))
    return obj("speak", (0.26, 1.55, 0), (-50, 0, 0), kids=[
        shape("Bubble", "sphere", (0.72, 0.72, 0.72), (0, 0, 0), "White", s=(1, 0.78, 0.14)),
        shape("Rim", "sphere", (0.78, 0.78, 0.78), (0, 0, 0), "SteelDark", s=(1, 0.78, 0.1)),
        box("Tail", (0.15, 0.15, 0.08), (-0.17, -0.27, 0), "White", (0, 0, 35)),
        sphere("Puff", 0.08, (-0.26, -0.38, 0), "White")] + marks)


def aura():
    """The manager's glow while on offer: a soft amber halo round the figure, a ring at its feet and
    sparks rising; hidden until the manager waits to be hired."""
    return obj("AuraCharge", kids=[
        particles("Halo", (0, 0.55, 0), rate=7, lifetime=1.4, speed=0.05, spread=180, radius=0.05,
                  startSize=1.7, endSize=2.1, startColor="#FFC24A42", endColor="#FFB53D00", gravity=0,
                  loop=True, playOnAwake=True, duration=1),
        particles("Sparks", (0, 0.05, 0), rate=16, lifetime=1.1, speed=0.9, spread=18, radius=0.4,
                  startSize=0.09, endSize=0, startColor="#FFE7A0FF", endColor="#FFB53D00", gravity=0,
                  loop=True, playOnAwake=True, duration=1),
        shape("Ring", "torus", (0.9, 0.05, 0.9), (0, 0.03, 0), "Amber")])


def platform():
    return obj("Flying platform", kids=[
        cyl("Deck", 1.0, 0.1, (0, 0.27, 0), "Hull"),
        cyl("Rim", 1.06, 0.04, (0, 0.3, 0), "Glow"),
        cyl("Under", 0.6, 0.14, (0, 0.16, 0), "SteelDark"),
        particles("Thrust", (0, 0.08, 0), (90, 0, 0), rate=30, lifetime=0.35, speed=1.4, spread=20,
                  startSize=0.2, endSize=0, startColor="#8FF4FFD0", endColor="#3FD4FF00", gravity=0, loop=True,
                  playOnAwake=True, duration=1),
        obj("Astronaut_1", (0, 0.34, -0.12)),
        obj("Mat", kids=[obj("Alloy", (0, 0.33, 0.24))]),
        obj("Trail", (0, 0.2, -0.3), active=False,
            comps=[{"type": "TrailRenderer", "time": 0.4, "startWidth": 0.6, "endWidth": 0,
                    "startColor": "#7FE8FFB0", "endColor": "#7FE8FF00", "material": "Material/World/Fx"}])])


def bubble(name, kids):
    """A thought bubble above a worker's head, turned to the camera by the worker (local -z faces it)."""
    return obj(name, kids=[
        shape("Cloud", "sphere", (0.5, 0.5, 0.5), (0, 0, 0), "White", s=(1, 0.72, 0.12)),
        sphere("Dot_1", 0.12, (-0.2, -0.27, 0), "White"),
        sphere("Dot_2", 0.07, (-0.27, -0.38, 0), "White")] + kids)


def letter_z(name, size, p, mat):
    t = size * 0.22
    x, y, z = p
    return obj(name, (x, y, z), kids=[
        box("Top", (size, t, 0.02), (0, size / 2 - t / 2, 0), mat),
        box("Slash", (size * 1.25, t, 0.02), (0, 0, 0), mat, (0, 0, 45)),
        box("Bottom", (size, t, 0.02), (0, -size / 2 + t / 2, 0), mat)])


def sleep_tip():
    # "z Z" in deep blue: nothing to build, the worker naps.
    # Drawn on both faces, so it reads whichever way the bubble is turned.
    return bubble("ZZZ", [letter_z("Z_%d%s" % (i, f), size, (x, y, z), "Window")
                          for f, z in (("F", -0.045), ("B", 0.045))
                          for i, (size, x, y) in enumerate(((0.12, -0.1, -0.04), (0.18, 0.1, 0.04)), start=1)])


def need_tip():
    # "!" in warning red: the store this worker wants is empty.
    return bubble("Idle", [k for f, z in (("F", -0.045), ("B", 0.045)) for k in (
        box("Bar" + f, (0.07, 0.19, 0.02), (0, 0.05, z), "Warning"),
        box("Point" + f, (0.07, 0.06, 0.02), (0, -0.11, z), "Warning"))])


def worker_prefabs():
    return {
        "Astronaut_1": astronaut("Astronaut_1", "White", "Orange"),
        "Astronaut_2": astronaut("Astronaut_2", "White", "Amber", extra=[speech_bubble()]),
        "Manager": astronaut("Manager", "HullDark", "Amber", 1.8, extra=[aura()]),
        "Flying platform": platform(),
        "ZZZ": sleep_tip(),
        "Idle": need_tip(),
    }
