#pragma once
// Helpers for model tests: small purpose-built tables written to a temporary assets folder, loaded
// through the real loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/msg/Send.h"
#include "support/TestProcess.h"

class FactoryInfo;

class TempTables {
public:
    TempTables();
    ~TempTables();
    TempTables(const TempTables&) = delete;
    TempTables& operator=(const TempTables&) = delete;

    // Writes assets/refdata/<name>.txt: a description line, the columns, then the rows.
    void Write(const std::string& name, const std::vector<std::string>& columns,
               const std::vector<std::vector<std::string>>& rows);
    void WriteRaw(const std::string& name, const std::string& text);
    // Points the asset store at this folder and runs RefDataMgr.InitBasic over the model tables.
    void Load();
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Column lists of the shipped formats.
extern const std::vector<std::string> kBuildingColumns;
extern const std::vector<std::string> kPartColumns;
extern const std::vector<std::string> kFacilityColumns;
extern const std::vector<std::string> kMapColumns;

// The small purpose-built world most model tests use, on factory 1 of three maps:
//   buildings  Cloister (grade 0), WorkRoom (grade 0, needs the PressingMachine), ResearchRoom (grade 1)
//   parts      Cloister: Frame (Alloy,Chip 5,3 x4), Floor, Wall (structural), Locker (equipment);
//              WorkRoom: Frame (structural), Energy (equipment); ResearchRoom: Frame
//   facilities AlloyPoint, ChipPoint (DefUnlock), PressingMachine (needs the Cloister), Portal
void WriteSmallWorld(TempTables& tables);

// Records every message of the given kinds, in order, with a copy of the arguments.
class MsgRecorder {
public:
    struct Entry {
        SendType type;
        MsgArgs args;
    };
    explicit MsgRecorder(std::vector<SendType> kinds);
    ~MsgRecorder();
    MsgRecorder(const MsgRecorder&) = delete;
    MsgRecorder& operator=(const MsgRecorder&) = delete;

    int Count(SendType type) const;
    std::vector<SendType> Kinds() const;
    void Clear() { log.clear(); }

    std::vector<Entry> log;

private:
    struct Listener {
        MsgRecorder* recorder;
        SendType type;
        void On(const MsgArgs& args) { recorder->log.push_back({type, args}); }
    };
    std::vector<std::unique_ptr<Listener>> listeners_;
};

// A test over the model alone: a clean process (TestProcess), tables of its own, a save file
// that survives Restart(), and FactoryMgr started as start-up does.
class ModelTest : public ::testing::Test {
protected:
    ModelTest();
    ~ModelTest() override;

    // Loads the tables and runs FactoryMgr.Init.
    void Start();
    // Runs at every Start, before the tables load (hooks that must see the world being built).
    virtual void BeforeStart() {}
    // Flushes and closes the save, tears every manager down, and starts again on the same save.
    void Restart();
    FactoryInfo* world() const;
    // One frame of `dt` seconds of the current world.
    void Frame(float dt);

    TestProcess game;
    TempTables tables;
    std::string savePath;
};
