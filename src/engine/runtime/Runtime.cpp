/*
 * Keeps a list of work items tagged with a stage and runs a frame by calling them between the
 * scene, routine and tween steps. FrameTime advances first, so the later steps see the new frame's
 * time.
 */
#include "engine/runtime/Runtime.h"

#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
struct StageWork {
    int id;
    FrameStage stage;
    std::function<void()> work;
};
std::vector<StageWork>& Work() {
    static std::vector<StageWork> w;
    return w;
}
int& NextId() {
    // ClearStages does not reset the count, so an old id cannot remove newer work.
    static int id = 1;
    return id;
}
void Run(FrameStage stage) {
    // The copy lets work add or remove stages while the loop runs; an item removed midway still
    // runs in this pass.
    auto copy = Work();
    for (auto& w : copy)
        if (w.stage == stage && w.work) w.work();
}
}  // namespace

int Runtime::AddStage(FrameStage stage, std::function<void()> work) {
    int id = NextId()++;
    Work().push_back({id, stage, std::move(work)});
    return id;
}

void Runtime::RemoveStage(int id) {
    std::erase_if(Work(), [id](const StageWork& w) { return w.id == id; });
}

void Runtime::ClearStages() { Work().clear(); }

void Runtime::Frame(float realDelta) {
    Scene& scene = Scene::Current();
    FrameTime::Advance(realDelta);
    Run(FrameStage::PollEvents);
    MainThreadDispatcher::Drain();
    Run(FrameStage::Triggers);
    scene.RunUpdate();
    RoutineScheduler::ResumeDue();
    TweenManager::Update(FrameTime::Delta(), FrameTime::UnscaledDelta());
    Run(FrameStage::Animate);
    scene.RunLateUpdate();
    Run(FrameStage::Render);
    RoutineScheduler::ResumeEndOfFrame();
    scene.FlushDestroyed();
    Run(FrameStage::AfterFrame);
}

}  // namespace engine
