#include "framework/proxy/GlobalExceptionHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
// The handler's own two lines must not be handled again (any thread may log).
thread_local bool writing = false;

void OnLogLine(engine::LogLevel level, std::string_view message) {
    if (writing || level != engine::LogLevel::Error) return;
    writing = true;
    engine::Log::Error("An exception occurred: " + std::string(message));
    // No stack is captured for log lines; the line stays so that the pair keeps its shape.
    engine::Log::Error("Stack Trace: ");
    writing = false;
}
}  // namespace

void GlobalExceptionHandler::Awake() {
    if (GlobalExceptionHandler* other = instance_.Get(); other && other != this && !other->IsDestroying()) {
        gameObject().scene().Destroy(&gameObject());
        return;
    }
    instance_ = this;
    gameObject().scene().DontDestroyOnLoad(&gameObject());
    sink_ = engine::Log::AddSink(&OnLogLine);
}

void GlobalExceptionHandler::OnDestroy() {
    if (sink_) engine::Log::RemoveSink(sink_);
    sink_ = 0;
    if (instance_.Get() == this) instance_.Reset();
}
