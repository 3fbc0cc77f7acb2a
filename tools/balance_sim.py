#!/usr/bin/env python3
"""Estimates how long each world takes a player who plays without boosts, from the shipped tables.

A coarse model of the real rules (see tools/BALANCE.md for the assumptions): lifts rise and unload one
load, wait at the top until their rack is empty and sink again; machines turn raw material into product
one batch at a time; workers (portal level + 1) fetch for the oldest queued build, a bag of 10 at a time;
the player keeps one part and one facility queued, choosing the first item the windows offer.

    python3 tools/balance_sim.py [--world N] [--upgrades] [--walk SECONDS] [--verbose] [--report FILE]

With --report FILE (written by `starwright --headless --autoplay --report FILE`) it sets the estimate of
each world beside what the bot measured.
"""

import argparse
import json
import os
import re
import sys

REFDATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "refdata")

RULES_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "model", "facility",
                            "FacilityRules.cpp")


def read(name):
    lines = [l.rstrip("\r") for l in open(os.path.join(REFDATA, name + ".txt"), encoding="utf-8").read().split("\n") if l]
    cols = [c.strip() for c in lines[1].split("\t")]
    return [dict(zip(cols, [c.strip() for c in l.split("\t")])) for l in lines[2:] if l.strip()]


def read_type_rules():
    """Capacity and production time of each storing facility type, from the game's own rule table: type ->
    (capacity base, capacity per level, production time, its gain at the highest level)."""
    text = open(RULES_SOURCE, encoding="utf-8").read()
    begin, end = text.find("// type rules begin"), text.find("// type rules end")
    if begin < 0 or end < begin:
        sys.exit("balance_sim: no type rules in " + RULES_SOURCE)
    rules = {}
    for m in re.finditer(r"\{FacilityType::(\w+),\s*(-?\d+),\s*(-?\d+),\s*([\d.]+)f,\s*([\d.]+)f\}",
                         text[begin:end]):
        rules[m.group(1)] = (int(m.group(2)), int(m.group(3)), float(m.group(4)), float(m.group(5)))
    if not rules:
        sys.exit("balance_sim: the type rules in " + RULES_SOURCE + " cannot be read")
    return rules


def material_rules():
    """From the facility table, as the game reads it: the raw materials (made from nothing), the raw
    material of each processed one, and the facility that stores each material."""
    raw, raw_of, store_of = [], {}, {}
    for r in read("facilitydata"):
        product, source = r["ProdctionType_1"], r["RawMaterialType_1"]
        if product in ("", "None") or product in store_of:
            continue
        store_of[product] = r["FacilityType"]
        if source in ("", "None") or source == product:
            raw.append(product)
        else:
            raw_of[product] = source
    return tuple(raw), raw_of, store_of


RAW, RAW_OF, STORE_OF = material_rules()
TYPE_RULES = read_type_rules()
# Lifts are the facilities whose product is raw; machines make one material from another.
POINT_TYPES = {STORE_OF[m] for m in RAW}
MACHINE_TYPES = {STORE_OF[m] for m in RAW_OF}
BAG = 10
UNIT = 0.1 + 2 / 60.0  # one unit moved: a 0.1 s wait plus two frames
UNLOAD = 0.1 + 1 / 60.0
SEARCH = 0.5
REACTION = 4.0  # seconds the player takes to order the next item


class Req:
    """A build: materials with cost, delivered and reserved counts."""

    def __init__(self, name, costs, build_time):
        self.name = name
        self.cost = dict(costs)
        self.order = [m for m, _ in costs]
        self.done = {m: 0 for m in self.order}
        self.task = {m: 0 for m in self.order}
        self.build_time = build_time
        self.state = "Lock"
        self.wait = 0.0
        self.build_id = None

    def left(self, m):
        return max(self.cost[m] - self.done[m] - self.task[m], 0)

    def usable(self):
        for m in self.order:
            if self.done[m] < self.cost[m] and self.left(m) > 0:
                return m
        return None

    def deliver(self, m):
        self.task[m] = max(self.task[m] - 1, 0)
        if self.state != "Building":
            return
        self.done[m] = min(self.done[m] + 1, self.cost[m])
        if all(self.done[x] >= self.cost[x] for x in self.order):
            self.state = "WaitBuildOver"
            self.wait = 0.0


class Facility:
    def __init__(self, row):
        self.row = row
        self.type = row["FacilityType"]
        self.index = int(row["Index"])
        self.unlock = row["DefUnlock"].lower() == "true"
        self.level = 1 if self.unlock else 0
        self.max_level = int(row["MaxLevel"])
        self.pre = row["Prebuilding"]
        mats = row["ConsumableType"].split(",")
        base = [int(x) for x in row["ConsumableBase"].split(",")]
        add = [int(x) for x in row["ConsumableAdd"].split(",")]
        self.cost_rows = list(zip(mats, base, add))
        self.req = None
        self.state = "BuildOver" if self.unlock else "Lock"
        self.storage = 0
        self.task_num = 0
        self.raw_num = int(row["RawMaterialNum_1"])
        self.product_num = int(row["ProductNum_1"])
        self.temp = 0
        self.cycle = None
        self.landing = []
        self.lift = "wait"
        self.lift_t = 0.0
        self.put = 0
        self.new_req()

    def new_req(self):
        self.req = Req(self.type, [(m, b + self.level * a) for m, b, a in self.cost_rows], float(self.row["BuildTime"]))
        self.req.state = self.state

    def max_num(self):
        if self.type not in TYPE_RULES:
            return 0
        base, per_level, _, _ = TYPE_RULES[self.type]
        return base + per_level * self.level

    def create_time(self):
        _, _, time, gain = TYPE_RULES.get(self.type, (0, 0, 1.0, 0.0))
        if gain == 0.0 or self.max_level <= 0:
            return time
        return time - gain / self.max_level * self.level


class World:
    def __init__(self, map_id, upgrades, walk, first_world, verbose):
        self.verbose = verbose
        self.walk = walk
        self.upgrades = upgrades
        self.t = 0.0
        self.build_id = 0
        self.facilities = [Facility(r) for r in read("facilitydata")]
        self.fac = {f.type: f for f in self.facilities}
        self.buildings = {}
        for r in read("buildingdata"):
            if int(r["WorldID"]) == map_id:
                self.buildings[r["BuildingType"]] = r
        self.parts = []
        for r in read("buildingitemdata"):
            if int(r["WorldID"]) != map_id:
                continue
            count = int(r["BuildCount"])
            mats = r["ConsumableType"].split(",")
            base = [int(x) for x in r["ConsumableBase"].split(",")]
            req = Req(r["BuildingUnlockedItem"], [(m, b * count) for m, b in zip(mats, base)], float(r["BuildTime"]))
            req.row = r
            req.structural = r["IsInfrastructure"].lower() == "true"
            self.parts.append(req)
        self.by_building = {}
        for p in self.parts:
            self.by_building.setdefault(p.row["BuildingType"], []).append(p)
        self.grade = 0
        self.check_grade()
        self.part_queue = []
        self.fac_queue = []
        self.orders = {"part": 0.0, "fac": 0.0}
        self.workers = []
        self.units = 0
        for f in self.facilities:
            if f.type in POINT_TYPES:
                f.lift = "wait"
        if not first_world:
            for t in ("AlloyPoint", "ChipPoint"):
                f = self.fac[t]
                f.storage += f.max_num()
                f.lift = "top"
        self.sync_workers()

    # --- rules of the model ---
    def structure_done(self, btype):
        return all(p.state == "BuildOver" for p in self.by_building.get(btype, []) if p.structural)

    def check_grade(self):
        for btype, b in self.buildings.items():
            if int(b["BuildingGrade"]) == self.grade and not self.structure_done(btype):
                return
        self.grade += 1

    def part_can_build(self, p):
        if p.state == "BuildOver" or p in self.part_queue:
            return False
        b = self.buildings[p.row["BuildingType"]]
        if int(b["BuildingGrade"]) > self.grade:
            return False
        pre = b["PreFacility"]
        if pre != "None" and self.fac[pre].state != "BuildOver":
            return False
        parts = self.by_building[p.row["BuildingType"]]
        i = parts.index(p)
        if p.structural:
            return i == 0 or parts[i - 1].state == "BuildOver"
        return self.structure_done(p.row["BuildingType"])

    def least_level(self):
        levels = [f.level for f in self.facilities if f.level < f.max_level]
        return min(levels) if levels else 1 << 30

    def fac_can_build(self, f):
        if f in self.fac_queue or f.level >= f.max_level:
            return False
        if f.pre != "None" and not self.structure_done(f.pre):
            return False
        m = self.least_level()
        return f.level == 0 if m == 0 else f.level - m < 3

    def current(self):
        queued = self.fac_queue + self.part_queue
        if not queued:
            return None
        pick = min(queued, key=lambda x: x.req.build_id if isinstance(x, Facility) else x.build_id)
        req = pick.req if isinstance(pick, Facility) else pick
        if req.state not in ("WaitBuildOver", "Building"):
            req.state = "Building"
            if isinstance(pick, Facility):
                pick.state = "Building"
        return req

    def sync_workers(self):
        want = self.fac["Portal"].level + 1
        while len(self.workers) < want:
            self.workers.append({"state": "idle", "t": 0.0, "search": 0.0})

    # --- player ---
    def player(self, dt):
        if not self.part_queue and not self.fac_queue_has_current_part():
            pass
        if not self.part_queue:
            offer = next((p for p in self.parts if self.part_can_build(p)), None)
            if offer:
                self.orders["part"] += dt
                if self.orders["part"] >= REACTION:
                    self.orders["part"] = 0.0
                    offer.build_id = self.build_id
                    self.build_id += 1
                    self.part_queue.append(offer)
        if not self.fac_queue:
            offer = None
            for f in self.facilities:
                if not self.fac_can_build(f):
                    continue
                if f.level == 0 or f.type == "Portal" or self.upgrades:
                    offer = f
                    break
            if offer:
                self.orders["fac"] += dt
                if self.orders["fac"] >= REACTION:
                    self.orders["fac"] = 0.0
                    offer.state = "Building"
                    offer.req.state = "Building"
                    offer.req.build_id = self.build_id
                    self.build_id += 1
                    self.fac_queue.append(offer)

    def fac_queue_has_current_part(self):
        return False

    # --- production ---
    def produce(self, dt):
        for f in self.facilities:
            if f.level <= 0:
                continue
            if f.type in POINT_TYPES:
                self.run_lift(f, dt)
            elif f.type in MACHINE_TYPES:
                self.run_machine(f, dt)

    def run_lift(self, f, dt):
        if f.lift == "wait":
            if f.storage < f.max_num():
                f.lift, f.lift_t = "up", 0.0
        elif f.lift == "up":
            f.lift_t += dt
            if f.lift_t >= f.create_time():
                f.lift, f.lift_t, f.put = "unload", 0.0, f.max_num()
        elif f.lift == "unload":
            f.lift_t += dt
            while f.put > 0 and f.lift_t >= UNLOAD:
                f.lift_t -= UNLOAD
                f.put -= 1
                f.storage += 1
            if f.put == 0:
                f.lift = "top"
        elif f.lift == "top":
            if f.storage <= 0:
                f.lift, f.lift_t = "down", 0.0
        elif f.lift == "down":
            f.lift_t += dt
            if f.lift_t >= f.create_time():
                f.lift = "wait"

    def run_machine(self, f, dt):
        for landing in list(f.landing):
            landing[0] -= dt
            if landing[0] <= 0:
                f.landing.remove(landing)
                if f.storage < f.max_num():
                    f.storage += f.product_num
        if f.cycle is None:
            if f.temp >= f.raw_num > 0:
                f.cycle = 0.0
        else:
            f.cycle += dt
            if f.cycle > f.create_time():
                f.temp -= f.raw_num
                f.landing.append([0.5])
                f.cycle = None

    # --- builds ---
    def finish(self, dt):
        for item in self.part_queue + self.fac_queue:
            req = item.req if isinstance(item, Facility) else item
            if req.state != "WaitBuildOver":
                continue
            req.wait += dt
            if req.wait < req.build_time:
                continue
            if isinstance(item, Facility):
                item.level += 1
                item.state = "BuildOver"
                self.fac_queue.remove(item)
                item.new_req()
                self.sync_workers()
                self.log("facility %s -> level %d" % (item.type, item.level))
            else:
                req.state = "BuildOver"
                self.part_queue.remove(item)
                self.check_grade()
                self.log("part %s (grade %d)" % (req.name, self.grade))

    def log(self, text):
        if self.verbose:
            print("%7.1f s  %s" % (self.t, text))

    # --- workers ---
    def work(self, dt):
        for w in self.workers:
            if w["state"] == "idle":
                w["search"] += dt
                if w["search"] >= SEARCH:
                    w["search"] = 0.0
                    self.search(w)
            else:
                w["t"] -= dt
                if w["t"] <= 0:
                    self.step(w)

    def search(self, w):
        req = self.current()
        if not req or req.state != "Building":
            return
        m = req.usable()
        if not m:
            return
        store = self.fac[STORE_OF[m]]
        avail = store.storage - store.task_num
        if avail > 0:
            w.update(state="to_store", t=self.walk, req=req, mat=m, store=store, avail=avail)
        elif m in RAW_OF:
            raw = self.fac[STORE_OF[RAW_OF[m]]]
            if raw.storage - raw.task_num > 0 and store.level > 0:
                w.update(state="to_raw", t=self.walk * 0.7, req=req, mat=m, store=raw, machine=store)

    def step(self, w):
        s = w["state"]
        if s == "to_store":
            req, m, store = w["req"], w["mat"], w["store"]
            n = min(BAG, w["avail"], req.left(m), store.storage - store.task_num)
            if n <= 0 or req.state != "Building":
                w["state"] = "idle"
                return
            req.task[m] += n
            store.task_num += n
            w.update(state="take", n=n, carried=0, t=UNIT)
        elif s == "take":
            store = w["store"]
            if store.storage > 0:
                store.storage -= 1
                store.task_num = max(store.task_num - 1, 0)
                w["carried"] += 1
            if w["carried"] >= w["n"]:
                w.update(state="to_site", t=self.walk)
            else:
                w["t"] = UNIT
        elif s == "to_site":
            w.update(state="put", t=UNIT)
        elif s == "put":
            w["req"].deliver(w["mat"])
            self.units += 1
            w["carried"] -= 1
            if w["carried"] <= 0:
                w["state"] = "idle"
            else:
                w["t"] = UNIT
        elif s == "to_raw":
            raw = w["store"]
            n = min(BAG, raw.storage - raw.task_num)
            if n <= 0:
                w["state"] = "idle"
                return
            raw.task_num += n
            w.update(state="take_raw", n=n, carried=0, t=UNIT)
        elif s == "take_raw":
            raw = w["store"]
            if raw.storage > 0:
                raw.storage -= 1
                raw.task_num = max(raw.task_num - 1, 0)
                w["carried"] += 1
            if w["carried"] >= w["n"]:
                w.update(state="to_machine", t=self.walk * 0.7)
            else:
                w["t"] = UNIT
        elif s == "to_machine":
            w.update(state="load", t=UNIT)
        elif s == "load":
            w["machine"].temp += 1
            w["carried"] -= 1
            if w["carried"] <= 0:
                w["state"] = "idle"
            else:
                w["t"] = UNIT

    def done(self):
        return all(p.state == "BuildOver" for p in self.parts)

    def run(self, limit=4 * 3600, dt=0.05):
        while not self.done() and self.t < limit:
            self.player(dt)
            self.produce(dt)
            self.work(dt)
            self.finish(dt)
            self.t += dt
        return self.t


def compare(report_file, upgrades, walk):
    """The estimate beside a bot's report, world by world."""
    report = json.load(open(report_file, encoding="utf-8"))
    print("report %s (fixed step %s s, ads %s)" % (report_file, report.get("fixed_dt", "?"), report.get("ads", "?")))
    print("%-6s %-4s %9s %9s %8s %8s %10s %10s %7s" % ("world", "map", "bot min", "sim min", "bot units", "sim units",
                                                    "idle min", "longest s", "busy"))
    for w in report.get("worlds", []):
        sim = World(w["map"], upgrades, walk, w["world"] == 1, False)
        t = sim.run()
        units = sum(m.get("to_parts", 0) + m.get("to_facilities", 0) for m in w.get("materials", {}).values())
        busy = [k["busy_share"] for k in w.get("workers", []) if k.get("present_seconds", 0) > 0]
        print("%-6d %-4d %9.1f %9.1f %8d %8d %10.1f %10.0f %6.0f%%%s" % (
            w["world"], w["map"], w["seconds"] / 60.0, t / 60.0, units, sim.units, w["idle_seconds"] / 60.0,
            w["longest_idle_seconds"], 100.0 * sum(busy) / max(len(busy), 1), "" if w.get("complete") else "  (unfinished)"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--world", type=int, default=0)
    ap.add_argument("--upgrades", action="store_true", help="the player also upgrades every facility offered")
    ap.add_argument("--walk", type=float, default=6.0, help="seconds of one walk between a store and a site")
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--report", help="a bot's balance report (JSON) to compare the estimates with")
    args = ap.parse_args()
    if args.report:
        compare(args.report, args.upgrades, args.walk)
        return 0
    worlds = [args.world] if args.world else sorted({int(r["Index"]) for r in read("map")})
    for m in worlds:
        w = World(m, args.upgrades, args.walk, m == 1, args.verbose)
        t = w.run()
        levels = " ".join("%s:%d" % (f.type, f.level) for f in w.facilities)
        print("world %d: %s  (%d parts, %d units delivered, workers %d, grade %d)%s" % (
            m, "%5.1f min" % (t / 60.0), len(w.parts), w.units, len(w.workers), w.grade,
            "" if w.done() else "  NOT FINISHED"))
        if args.verbose:
            print("   " + levels)


if __name__ == "__main__":
    sys.exit(main())
