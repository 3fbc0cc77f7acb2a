// Where idle workers stand: each at its own start position in the line-up (on the landing in front of the
// hub on every map), never inside another worker.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/TestGame.h"
#include "workers/WorkerMgr.h"

namespace {

// The crew of a portal at its highest level, lined up by WorkerMgr's rule.
void FullCrew() {
    WorkerMgr& mgr = WorkerMgr::Instance();
    while (mgr.GetCanUseViewCount() < 5) {
        float x = 0.5f * static_cast<float>(mgr.itemViewList.size()) - 2.0f;
        mgr.CreateWorker("Astronaut_1", {x, 0.0f, -2.4f}, false);
    }
}

float Flat(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(StandingPlaces, IdleWorkersStandAtTheirOwnStartPositionsOnEveryMap) {
    for (int world : {1, 2, 3}) {
        SCOPED_TRACE("world " + std::to_string(world));
        TestGame game(1'800'000'000.0, 1.0f / 30.0f);
        ASSERT_TRUE(game.Boot({"--world", std::to_string(world)}));
        ASSERT_TRUE(game.StepUntilReady());
        FullCrew();
        // Nothing is queued: they walk home, turn to the viewer and stay.
        game.StepSeconds(8.0);
        auto& list = WorkerMgr::Instance().itemViewList;
        ASSERT_EQ(list.size(), 5u);
        EXPECT_FLOAT_EQ(list[3]->StartPos.x, -0.5f) << "the fourth worker: 0.5 x 3 - 2";
        for (size_t i = 0; i < list.size(); ++i) {
            const WorkerView& w = *list[i];
            EXPECT_EQ(w.TopState(), WorkerState::Idle) << w.WorkerID;
            EXPECT_LT(Flat(w.transform->position(), w.StartPos), 0.3f)
                << w.WorkerID << " stands at (" << w.transform->position().x << ", "
                << w.transform->position().z << ")";
            for (size_t j = i + 1; j < list.size(); ++j)
                EXPECT_GE(Flat(w.transform->position(), list[j]->transform->position()), 0.4f)
                    << w.WorkerID << " and " << list[j]->WorkerID << " stand inside each other";
        }
    }
}

}  // namespace
