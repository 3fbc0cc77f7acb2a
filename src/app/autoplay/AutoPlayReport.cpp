/*
 * Measures an automatic player's run world by world and writes the result as JSON. Install hooks
 * Sample into the end of each frame; Sample compares the bot's running counters with the values
 * last seen, adds the frame's time to the current world's sums, and finds orders and completions
 * by watching the two schedule lists. The order of steps inside Sample matters, since several of
 * them rely on state left by the previous frame. The JSON methods only derive shares, material
 * flows and gaps from those sums. The report is written when the bot finishes a world and again by
 * Finish.
 */
#include "app/autoplay/AutoPlayReport.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/autoplay/AutoPlayer.h"
#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "framework/refdata/EnumNames.h"
#include "model/ModelEnums.h"
#include "model/building/BuildingInfo.h"
#include "model/building/BuildingItemData.h"
#include "model/builditem/BuildCurrencyData.h"
#include "model/builditem/BuildItemData.h"
#include "model/facility/FacilityData.h"
#include "model/facility/FacilityInfo.h"
#include "model/facility/FacilityStorageData.h"
#include "model/facility/MachineStorageData.h"
#include "model/factory/FactoryInfo.h"
#include "model/factory/FactoryMgr.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "workers/WorkerMgr.h"

namespace fs = std::filesystem;
using engine::Json;
using engine::Log;

namespace {
std::unique_ptr<AutoPlayReport> g_report;
int g_stage = -1;

double GameSeconds() { return engine::FrameTime::UnscaledTime(); }

// Upper bounds (seconds) of the idle histogram's buckets; the last one is open.
constexpr double kIdleBuckets[] = {10, 30, 60, 120, 180};

// An empty whole gives 0, so a world or worker with no time yet yields a number and not a division
// by zero.
double Share(double part, double whole) { return whole > 0 ? std::clamp(part / whole, 0.0, 1.0) : 0.0; }

double Round(double v, int decimals = 2) {
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// Matches by the identity of the build item, not by its contents; null entries in the list are
// skipped.
template <class T>
bool Queued(const std::vector<T*>& list, const BuildItemData* item) {
    for (T* x : list)
        if (x && x->GetBuildItem() == item) return true;
    return false;
}
}  // namespace

void AutoPlayReport::Install(const std::string& file, Json run) {
    Uninstall();
    g_report.reset(new AutoPlayReport(file, std::move(run)));
    AutoPlayReport* r = g_report.get();
    // After the bot's own look at the frame, so a tap it made is seen in the same frame.
    g_stage = engine::Runtime::AddStage(engine::FrameStage::AfterFrame, [r] { r->Sample(); });
}

AutoPlayReport* AutoPlayReport::Current() { return g_report.get(); }

void AutoPlayReport::Uninstall() {
    // The stage holds a raw pointer to the report, so it has to go before the report is destroyed.
    if (g_stage >= 0) engine::Runtime::RemoveStage(g_stage);
    g_stage = -1;
    g_report.reset();
}

void AutoPlayReport::StartWorld(int world, int map, double at) {
    // A queue left waiting in the previous world must not make the first order here look overdue.
    emptyOfferedSince_[0] = emptyOfferedSince_[1] = -1;
    World w;
    w.world = world;
    w.map = map;
    w.start = at;
    w.end = at;
    worlds_.push_back(std::move(w));
}

void AutoPlayReport::EndWorld(double at, bool complete) {
    if (worlds_.empty()) return;
    World& w = worlds_.back();
    w.end = at;
    w.complete = complete;
    // Sample calls this before it refreshes stocks_, so these are the stores as last seen in the
    // world that is ending, not those of the next one.
    w.stockEnd = stocks_;
    // Unfinished orders are dropped, so their item pointers are not followed after the game moves
    // on.
    w.queued.clear();
}

void AutoPlayReport::Idle(World& w, double stretch) {
    // The longest stretch takes in short ones too; the idle total and its count start at
    // kIdleStretch.
    w.longestIdle = std::max(w.longestIdle, stretch);
    if (stretch >= kIdleStretch) {
        w.idle += stretch;
        ++w.idleStretches;
    }
    // A stretch of 45 s passes the bounds 10 and 30 and lands in bucket 2, "30-60". A stretch
    // equal to a bound goes to the higher bucket, and 180 or more to the last, so the histogram
    // needs one slot more than there are bounds.
    size_t bucket = 0;
    while (bucket < std::size(kIdleBuckets) && stretch >= kIdleBuckets[bucket]) ++bucket;
    ++w.idleHistogram[bucket];
}

void AutoPlayReport::Queue(World& w, const BuildItemData* item, Build b, double at) {
    b.item = item;
    b.ordered = at - w.start;
    // An order falls due when its queue began standing empty with something to build, or else when
    // it was made. In a world started at 100, a queue waiting since 130 and an order seen at 142
    // give ordered 42 and due 30.
    const double since = emptyOfferedSince_[b.kind == "part" ? 0 : 1];
    b.due = since >= 0 ? std::min(since, at) - w.start : b.ordered;
    for (const auto& [type, data] : item->BuildDataDic)
        if (data->CostCount > 0) b.cost[EnumName(type)] += data->CostCount;
    w.queued.push_back(std::move(b));
}

void AutoPlayReport::Sample() {
    AutoPlayer* bot = AutoPlayer::Current();
    FactoryMgr& fm = FactoryMgr::Instance();
    FactoryInfo* fi = fm.curFactoryInfo;
    const double now = GameSeconds();
    const double dt = last_ < 0 ? 0.0 : now - last_;
    // Updated before the early return, so time spent without a bot or factory is not added in one
    // lump to the next sampled frame.
    last_ = now;
    if (!bot || !fi || !fi->buildingInfo || !fi->facilityInfo) return;

    // Worlds: the bot's "next world" tap ends one; the game moving on starts the next.
    if (worlds_.empty()) StartWorld(fm.CurWorldID(), fi->FactoryID, 0.0);
    // The bot's taps: a useful one ends a stretch with nothing to do.
    if (bot->lastUsefulSeconds() > lastUseful_) {
        // Runs before the world's end is handled, so the stretch closed by the final tap still
        // counts for that world. Stretches ending after completion are not counted, but
        // lastUseful_ moves on.
        if (!worlds_.back().complete) Idle(worlds_.back(), bot->lastUsefulSeconds() - lastUseful_);
        lastUseful_ = bot->lastUsefulSeconds();
    }
    if (bot->worldSeconds().size() > worldsSeen_) {
        worldsSeen_ = bot->worldSeconds().size();
        EndWorld(bot->worldSeconds().back(), true);
        Write();
    }
    World* w = &worlds_.back();
    if (fm.CurWorldID() != w->world) {
        // A world that changes without the bot's completing tap is closed as incomplete.
        if (!w->complete) EndWorld(now, false);
        // The new world starts where the last one ended, so the time between the tap and the move
        // belongs to it.
        StartWorld(fm.CurWorldID(), fi->FactoryID, worlds_.back().end);
        // Adding a world can reallocate the vector, so the old pointer must not be used again.
        w = &worlds_.back();
        w->stockStart.clear();
    }
    if (w->complete) return;  // between the tap and the move
    // The seen counters stand still while a completed world waits for the move, so taps made in
    // between are credited to the next world.
    w->taps += bot->taps() - tapsSeen_;
    w->orders += bot->orders() - ordersSeen_;
    tapsSeen_ = bot->taps();
    ordersSeen_ = bot->orders();
    for (const auto& [type, n] : bot->boosts()) {
        // Counts are running totals per kind: 2 seen before and 3 now adds 1 to this world.
        if (n > boostsSeen_[type]) w->boosts[type] += n - boostsSeen_[type];
        boostsSeen_[type] = n;
    }
    w->videos += bot->videosWatched() - videosSeen_;
    videosSeen_ = bot->videosWatched();

    // Stores, to account for what was made.
    BuildingInfo& parts = *fi->buildingInfo;
    FacilityInfo& facilities = *fi->facilityInfo;
    stocks_.clear();
    for (const auto& [type, store] : facilities.DicCurrencyData) {
        if (!store) continue;
        Stock s;
        s.storage = store->Storage();
        // A machine also holds raw material already loaded but not yet processed; the amounts in
        // and out per making are kept for the material balance in WorldJson.
        if (auto* m = dynamic_cast<MachineStorageData*>(store)) {
            s.loaded = m->TempStorage;
            machines_[EnumName(type)] = {EnumName(m->EnumCurrencyTypeRaw), m->GetRawMatNum(),
                                         m->GetProductionNum()};
        }
        stocks_[EnumName(type)] = s;
    }
    // Taken at the first sample of the world, as the base that its stock changes are measured
    // from.
    if (w->stockStart.empty()) w->stockStart = stocks_;

    // Queues: occupancy, and each build's road from order to completion.
    auto fill = [&](int count, int slots, double& full, double& mean) {
        // Capacity is one more than the queue slots, held between 1 and MAX_SCHEDULE. With
        // capacity 2 and one build, a frame adds half its time to the mean and nothing to the full
        // time.
        const int cap = std::max(1, std::min(slots + 1, ScheduleList<FacilityData>::MAX_SCHEDULE));
        if (count >= cap) full += dt;
        mean += dt * std::min(1.0, static_cast<double>(count) / cap);
    };
    fill(parts.GetScheduleNum(), parts.GetQueueInfoNum(), w->partFull, w->partFill);
    fill(facilities.GetScheduleNum(), facilities.GetQueueInfoNum(), w->facFull, w->facFill);
    if (parts.GetScheduleNum() == 0 && facilities.GetScheduleNum() == 0) w->bothEmpty += dt;
    // Index 0 is parts and 1 is facilities, here and in emptyOfferedSince_. A queue waits only
    // when it is empty and something can be built.
    const bool waiting[2] = {parts.GetScheduleNum() == 0 && parts.CanBuild(),
                             facilities.GetScheduleNum() == 0 && facilities.CanBuild()};
    if (waiting[0]) w->partEmptyOffered += dt;
    if (waiting[1]) w->facEmptyOffered += dt;

    // Completed: left the queue (a facility's item stays the same object from level to level).
    for (size_t i = 0; i < w->queued.size();) {
        Build& b = w->queued[i];
        bool gone =
            b.kind == "part" ? !Queued(parts.ListSchedule, b.item) : !Queued(facilities.ListSchedule, b.item);
        // A facility upgraded again at once never leaves the list, so the level decides. An order
        // made at level 2 carries level 3 and is done when Level() reaches 3; the next upgrade is
        // then untracked and opens its own entry below.
        if (b.kind == "facility" && !gone)
            for (FacilityData* f : facilities.ListSchedule)
                if (f && f->GetBuildItem() == b.item && f->Level() >= b.level) gone = true;
        if (!gone) {
            ++i;
            continue;
        }
        b.done = now - w->start;
        // Finished builds keep only copied values and no pointer into the game.
        b.item = nullptr;
        w->builds.push_back(std::move(b));
        // The index stays put, as the next entry has moved into this place.
        w->queued.erase(w->queued.begin() + static_cast<long>(i));
    }
    auto tracked = [&](const BuildItemData* item) {
        for (const Build& b : w->queued)
            if (b.item == item) return true;
        return false;
    };
    // Orders are discovered by polling, so their time is that of the frame that first sees them,
    // and one placed and finished between two samples is not recorded.
    for (BuildingItemData* p : parts.ListSchedule) {
        if (!p || !p->GetBuildItem() || tracked(p->GetBuildItem())) continue;
        Build b;
        b.kind = "part";
        if (p->RefData) {
            b.name = EnumName(p->RefData->BuildingUnlockedItem);
            b.id = p->RefData->Index;
        }
        Queue(*w, p->GetBuildItem(), std::move(b), now);
    }
    for (FacilityData* f : facilities.ListSchedule) {
        if (!f || !f->GetBuildItem() || tracked(f->GetBuildItem())) continue;
        Build b;
        b.kind = "facility";
        if (f->RefData) {
            b.name = EnumName(f->RefData->FacilityType);
            b.id = f->RefData->Index;
        }
        // The level the build leads to, which the completion check above compares with.
        b.level = f->Level() + 1;
        Queue(*w, f->GetBuildItem(), std::move(b), now);
    }
    // After the new orders took their moment: a queue that waits from this frame on waits since now.
    for (int q = 0; q < 2; ++q) {
        if (!waiting[q])
            emptyOfferedSince_[q] = -1;
        else if (emptyOfferedSince_[q] < 0)
            emptyOfferedSince_[q] = now;
    }
    for (Build& b : w->queued) {
        // The entries left here were all found in a schedule list this frame, so the item pointer
        // is current.
        const BuildingState s = b.item->State();
        // Each moment is set once, in the first frame its state is seen; a negative value means
        // not reached.
        if (b.started < 0 && s != BuildingState::Lock) b.started = now - w->start;
        if (b.materialsIn < 0 && (s == BuildingState::WaitBuildOver || s == BuildingState::BuildOver))
            b.materialsIn = now - w->start;
    }

    // The build the workers supply: waiting for material (and for which), or for its finishing time.
    BuildItemData* cur = fi->curBuildData ? fi->curBuildData->GetBuildItem() : nullptr;
    if (cur && tracked(cur)) {
        if (cur->State() == BuildingState::Building) {
            w->materialsWait += dt;
            if (BuildCurrencyData* need = cur->GetCanUseCurrencyData()) {
                FacilityStorageData* store = facilities.GetStorage(need->CurrencyType);
                // Time counts as starved only when the store of the needed material is missing or
                // empty; otherwise the wait is put down to materials alone.
                if (!store || store->GetStorageNum() <= 0) w->starved[EnumName(need->CurrencyType)] += dt;
            }
        } else if (cur->State() == BuildingState::WaitBuildOver) {
            w->finishingWait += dt;
        }
    }

    // Workers: busy while on a task, not while idle, wandering or arriving.
    for (const auto& view : WorkerMgr::Instance().itemViewList) {
        if (!view || view->State != ItemState::InUse) continue;
        // Falls back to the numeric ID when the worker has no name of its own, so that unnamed
        // workers are not merged under an empty key.
        Worker& k = w->workers[view->WorkerID.empty() ? std::to_string(view->ID) : view->WorkerID];
        k.present += dt;
        const WorkerState s = view->TopState();
        if (s == WorkerState::BuildingTask || s == WorkerState::FacilityTask || s == WorkerState::Process)
            k.busy += dt;
    }
    // Moves along with each sample, so a world still open has its shares taken over the time so
    // far.
    w->end = now;
}

Json AutoPlayReport::WorldJson(const World& w) const {
    const double seconds = w.end - w.start;
    Json j;
    j["world"] = w.world;
    j["map"] = w.map;
    j["complete"] = w.complete;
    j["seconds"] = Round(seconds);
    j["idle_seconds"] = Round(w.idle);
    j["longest_idle_seconds"] = Round(w.longestIdle);
    j["idle_stretches"] = w.idleStretches;
    j["idle_stretch_min_seconds"] = kIdleStretch;
    Json hist = Json::object();
    // One label for each bucket of kIdleBuckets plus the open one; a changed bound needs its label
    // changed here.
    const char* labels[] = {"0-10", "10-30", "30-60", "60-120", "120-180", "180+"};
    for (size_t i = 0; i < w.idleHistogram.size(); ++i) hist[labels[i]] = w.idleHistogram[i];
    j["idle_histogram"] = hist;
    j["taps"] = w.taps;
    j["orders"] = w.orders;
    // What the videos bought: every kind is listed, taken or not, so runs compare field by field.
    Json boosts = Json::object();
    // A kind missing from this list does not reach the JSON, even when the bot counted it.
    for (const char* type :
         {"Manager", "ExtraWorker", "Resources", "FlyBag", "CompleteBuild", "Schedule", "Offline"}) {
        auto it = w.boosts.find(type);
        boosts[type] = it == w.boosts.end() ? 0 : it->second;
    }
    j["boosts"] = boosts;
    j["videos_watched"] = w.videos;

    auto queue = [&](double full, double fill, double emptyOffered) {
        return Json{{"full_share", Round(Share(full, seconds), 4)},
                    {"mean_fill", Round(Share(fill, seconds), 4)},
                    {"empty_while_offered_share", Round(Share(emptyOffered, seconds), 4)}};
    };
    j["queue_occupancy"] = {{"parts", queue(w.partFull, w.partFill, w.partEmptyOffered)},
                            {"facilities", queue(w.facFull, w.facFill, w.facEmptyOffered)},
                            {"both_empty_share", Round(Share(w.bothEmpty, seconds), 4)}};

    Json starved = Json::object();
    for (const auto& [m, s] : w.starved) starved[m] = Round(s, 1);
    j["waits"] = {{"materials_seconds", Round(w.materialsWait, 1)},
                  {"finishing_seconds", Round(w.finishingWait, 1)},
                  {"no_build_seconds", Round(w.bothEmpty, 1)},
                  {"store_empty_seconds", starved}};

    Json workers = Json::array();
    for (const auto& [id, k] : w.workers)
        workers.push_back({{"id", id},
                           {"present_seconds", Round(k.present, 1)},
                           {"busy_share", Round(Share(k.busy, k.present), 4)}});
    j["workers"] = workers;

    // Materials: what the builds took is exact; what the stores made follows from it and the stocks.
    std::map<std::string, int> toParts, toFacilities, toMachines, produced;
    // Only finished builds count as consumption; material already put into an unfinished one is
    // not included.
    for (const Build& b : w.builds)
        for (const auto& [m, n] : b.cost) (b.kind == "part" ? toParts : toFacilities)[m] += n;
    auto stock = [](const std::map<std::string, Stock>& s, const std::string& m) {
        auto it = s.find(m);
        return it == s.end() ? Stock{} : it->second;
    };
    auto delta = [&](const std::string& m) {
        return stock(w.stockEnd, m).storage - stock(w.stockStart, m).storage;
    };
    std::vector<std::string> names;
    // Starts at 1, leaving out the enum's value 0.
    for (int i = 1; i < EnumCount<EnumCurrencyType>(); ++i)
        names.push_back(EnumName(static_cast<EnumCurrencyType>(i)));
    // Processed materials first: their making took raw material into the machines.
    for (const auto& [m, machine] : machines_) {
        // If builds took 40 and the stock rose from 5 to 15, then 50 were made.
        const int made = toParts[m] + toFacilities[m] + delta(m);
        produced[m] = made;
        // At 2 raw for 1 made, those 50 used 100 raw; if the loaded raw rose from 0 to 4, the
        // machines took 104. Multiplying before dividing limits the rounding, and an output of 0
        // is treated as 1.
        toMachines[machine.raw] += made * machine.in / std::max(1, machine.out) +
                                   stock(w.stockEnd, m).loaded - stock(w.stockStart, m).loaded;
    }
    Json materials = Json::object();
    for (const std::string& m : names) {
        // Needs the machines' intake complete, which is why the machine loop comes first.
        // Materials it already settled keep their figure.
        if (!produced.count(m)) produced[m] = toParts[m] + toFacilities[m] + toMachines[m] + delta(m);
        const int consumed = toParts[m] + toFacilities[m] + toMachines[m];
        if (!produced[m] && !consumed && !stock(w.stockEnd, m).storage) continue;
        materials[m] = {{"produced", produced[m]},
                        {"consumed", consumed},
                        {"to_parts", toParts[m]},
                        {"to_facilities", toFacilities[m]},
                        {"to_machines", toMachines[m]},
                        {"stock_start", stock(w.stockStart, m).storage},
                        {"stock_end", stock(w.stockEnd, m).storage}};
    }
    j["materials"] = materials;

    Json order = Json::array();
    for (const Build& b : w.builds) {
        Json e = {{"kind", b.kind}, {"name", b.name}, {"id", b.id}};
        if (b.kind == "facility") e["level"] = b.level;
        e["due"] = Round(b.due, 1);
        e["ordered"] = Round(b.ordered, 1);
        e["started"] = Round(b.started, 1);
        e["materials_in"] = Round(b.materialsIn, 1);
        e["done"] = Round(b.done, 1);
        e["cost"] = b.cost;
        order.push_back(std::move(e));
    }
    j["build_order"] = order;
    j["tap_gaps"] = TapGaps(w);
    return j;
}

Json AutoPlayReport::TapGaps(const World& w) {
    // Every order a one-slot player must make, at the moment it fell due (the completed and the still
    // queued); orders a few seconds apart are one visit to the lists, and the gaps are the waits between
    // visits.
    std::vector<double> at;
    for (const Build& b : w.builds) at.push_back(b.due);
    for (const Build& b : w.queued) at.push_back(b.due);
    std::sort(at.begin(), at.end());
    std::vector<double> visits, gaps;
    // Far enough back that the first order opens a visit.
    double last = -1e9;
    for (double t : at) {
        // Compares with the previous order, not with the visit's first one, so a chain of close
        // orders stays one visit however long it grows.
        if (t - last >= kSameVisit) visits.push_back(t);
        last = t;
    }
    // Gaps run from the start of one visit to the start of the next: visits at 0, 40 and 100 give
    // 40 and 60.
    for (size_t i = 1; i < visits.size(); ++i) gaps.push_back(visits[i] - visits[i - 1]);
    Json j;
    j["visits"] = static_cast<int>(visits.size());
    j["same_visit_seconds"] = kSameVisit;
    Json list = Json::array();
    for (double g : gaps) list.push_back(Round(g, 1));
    j["seconds"] = list;
    // Fewer than two visits leave no gap. The fields are still written, as zeros, and the code
    // below can rely on a non-empty list.
    if (gaps.empty()) {
        j["median_seconds"] = 0;
        j["shortest_seconds"] = 0;
        j["longest_seconds"] = 0;
        j["under_20s_share"] = 0;
        return j;
    }
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // An even count averages the middle two: 20, 30, 50 and 90 give 40.
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    // The limit is kShortGap while the key's name states 20 s, so the two have to change together.
    const auto shortCount = std::count_if(gaps.begin(), gaps.end(), [](double g) { return g < kShortGap; });
    j["median_seconds"] = Round(median, 1);
    j["shortest_seconds"] = Round(sorted.front(), 1);
    j["longest_seconds"] = Round(sorted.back(), 1);
    j["under_20s_share"] = Round(static_cast<double>(shortCount) / static_cast<double>(n), 4);
    return j;
}

Json AutoPlayReport::ToJson() const {
    // Starts from the run's own description given to Install; a "game_seconds" or "worlds" key in
    // it is overwritten.
    Json j = run_.is_object() ? run_ : Json::object();
    j["game_seconds"] = Round(GameSeconds());
    Json worlds = Json::array();
    for (const World& w : worlds_) worlds.push_back(WorldJson(w));
    j["worlds"] = worlds;
    return j;
}

bool AutoPlayReport::Write() const {
    const std::string text = engine::DumpJson(ToJson(), 1) + "\n";
    // Beside the file, so the rename stays on one file system and a killed run keeps the last report.
    const std::string temp = file_ + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed before the check, so that a failure in writing out the last buffered text is
        // noticed too.
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            Log::Error("Autoplay: cannot write the report " + file_);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file_, ec);
    if (ec) {
        // The earlier report stays in place; only the temporary file is removed.
        fs::remove(temp, ec);
        Log::Error("Autoplay: cannot write the report " + file_ + ": " + ec.message());
        return false;
    }
    return true;
}

bool AutoPlayReport::Finish() {
    if (AutoPlayer* bot = AutoPlayer::Current(); bot && !worlds_.empty() && !worlds_.back().complete) {
        // The stretch still open counts as the bot's summary counts it.
        World& w = worlds_.back();
        // The open stretch raises only the longest; the idle total and histogram hold closed
        // stretches.
        w.longestIdle = std::max(w.longestIdle, GameSeconds() - bot->lastUsefulSeconds());
        w.end = GameSeconds();
        // The world stays marked incomplete and keeps its queued orders, so TapGaps still counts
        // when they fell due.
        w.stockEnd = stocks_;
    }
    const bool ok = Write();
    if (ok) Log::Info("Autoplay: report written to " + file_);
    return ok;
}
