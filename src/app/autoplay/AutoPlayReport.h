#pragma once
// AutoPlayReport: --report FILE. Watches a bot's run (the bot's taps, the queues, the workers, the
// stores) and writes a JSON balance report per world, in game seconds. It only looks: nothing it does
// changes what the bot or the game does.

#include <map>
#include <string>
#include <vector>

#include "engine/json/Json.h"

class AutoPlayer;
class BuildItemData;

class AutoPlayReport {
public:
    // Stretches between useful taps at least this long count as time with nothing to do.
    static constexpr double kIdleStretch = 30.0;
    // Orders closer than this to the one before are made in the same visit to the lists.
    static constexpr double kSameVisit = 10.0;
    // A gap between visits shorter than this calls the player back too soon.
    static constexpr double kShortGap = 20.0;

    // Starts watching the installed bot; the report goes to `file` after each world and at Finish.
    // `run` is copied into the report's top level (how the run was made: step, ads).
    static void Install(const std::string& file, engine::Json run);
    static AutoPlayReport* Current();
    static void Uninstall();

    // Writes the report with the world in play as far as it got; true when the file was written.
    bool Finish();
    // The whole report as it would be written now.
    engine::Json ToJson() const;
    const std::string& file() const { return file_; }

private:
    AutoPlayReport(std::string file, engine::Json run) : file_(std::move(file)), run_(std::move(run)) {}
    void Sample();
    void StartWorld(int world, int map, double at);
    void EndWorld(double at, bool complete);
    bool Write() const;

    struct Build {
        std::string kind;  // "part" or "facility"
        std::string name;
        int id = 0;     // the row's Index
        int level = 0;  // facilities: the level this build reaches
        double ordered = -1, started = -1, materialsIn = -1, done = -1;  // world seconds
        // When a prompt player would have ordered it: since its queue stood empty with the list offering
        // something (the bot comes back to a list only now and then), else when it was ordered.
        double due = -1;
        std::map<std::string, int> cost;
        const BuildItemData* item = nullptr;  // only while queued in the world being watched
    };
    struct Worker {
        double present = 0, busy = 0;
    };
    struct Stock {
        int storage = 0, loaded = 0;  // loaded: a machine's input not yet processed
    };
    struct World {
        int world = 0, map = 0;
        bool complete = false;
        double start = 0, end = 0;
        double idle = 0, longestIdle = 0;
        int idleStretches = 0;
        std::vector<int> idleHistogram = std::vector<int>(6, 0);
        int taps = 0, orders = 0;
        std::map<std::string, int> boosts;  // rewards taken through a video, by kind
        int videos = 0;
        double partFull = 0, partFill = 0, facFull = 0, facFill = 0, bothEmpty = 0;
        double partEmptyOffered = 0, facEmptyOffered = 0;
        double materialsWait = 0, finishingWait = 0;
        std::map<std::string, double> starved;  // the current build's next material had no free stock
        std::map<std::string, Worker> workers;
        std::map<std::string, Stock> stockStart, stockEnd;
        std::vector<Build> builds;  // completed, in order of completion
        std::vector<Build> queued;
    };

    void Idle(World& w, double stretch);
    void Queue(World& w, const BuildItemData* item, Build b, double at);
    engine::Json WorldJson(const World& w) const;
    // The waits between the player's visits to the lists, from the moments of the orders.
    static engine::Json TapGaps(const World& w);

    std::string file_;
    engine::Json run_;
    std::vector<World> worlds_;
    double last_ = -1;
    double lastUseful_ = 0;
    int tapsSeen_ = 0, ordersSeen_ = 0, videosSeen_ = 0;
    std::map<std::string, int> boostsSeen_;
    double emptyOfferedSince_[2] = {-1, -1};  // parts, facilities: world seconds, -1 while not
    size_t worldsSeen_ = 0;
    std::map<std::string, Stock> stocks_;  // as of the last frame
    struct Machine {
        std::string raw;
        int in = 1, out = 1;  // units of one cycle
    };
    std::map<std::string, Machine> machines_;  // by product
};
