#pragma once
// A bare scene, an in-memory save store and a small language table; everything is torn down after each
// case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/window/SystemLocale.h"
#include "framework/base/ISingleton.h"
#include "framework/refdata/D2TableMgr.h"
#include "framework/refdata/RefLanguage.h"

class LangTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        engine::SystemLocale::Replace([] { return std::vector<std::string>{}; });
        sink_ = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::SystemLocale::Replace({});
        Reset();
    }
    static void Reset() {
        engine::Scene::Current().Clear();
        engine::TweenManager::KillAll();
        SingletonRegistry::ResetAllForTests();
    }
    // Rows: key, then the fourteen translation cells in table order (CN DE ES FR ID IT JA KO PT RU TH TR VI
    // ZH_TW); missing cells are empty.
    static void LoadTable(const std::vector<std::vector<std::string>>& rows) {
        std::string text = "texts\nKey\tCN\tDE\tES\tFR\tID\tIT\tJA\tKO\tPT\tRU\tTH\tTR\tVI\tZH_TW\n";
        for (const auto& row : rows) {
            for (size_t i = 0; i < 15; ++i) {
                if (i) text += '\t';
                if (i < row.size()) text += row[i];
            }
            text += '\n';
        }
        D2TableMgr::LoadByTable(RefLanguage::cacheMap, D2TableMgr::LoadTableByText("language", text, 2, 3));
    }
    int CountLog(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs) n += l.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> logs;

private:
    int sink_ = 0;
};
