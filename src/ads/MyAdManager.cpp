#include "ads/MyAdManager.h"

#include <memory>
#include <type_traits>
#include <variant>

#include "ads/AdLayerHooks.h"
#include "engine/core/Log.h"

void MyAdManager::ShowRewardAD(ADRewardType adType, CallBack doneCallBack, FailedCallBack failedCallBack) {
    // A vendor may answer one video twice (closed, then rewarded); only the first answer counts.
    auto answered = std::make_shared<bool>(false);
    const std::string name = EnumName(adType);
    AdLayerHooks::ShowVideo([answered, name, done = std::move(doneCallBack),
                             failed = std::move(failedCallBack)](int32_t code, const std::string& error) {
        if (*answered) {
            engine::Log::Warning("MyAdManager: a second answer (" + std::to_string(code) + ") for the " +
                                 name + " video is ignored");
            return;
        }
        *answered = true;
        if (code != 0) {
            engine::Log::Info("MyAdManager: the " + name + " video gave code " + std::to_string(code) +
                              (error.empty() ? "" : " (" + error + ")") + "; no reward");
            if (failed) failed(code);
            return;
        }
        if (done) done();
    });
}

bool MyAdManager::IsRewardADAvailable() const { return AdLayerHooks::Get().videoMode != AdVideoMode::Off; }

void MyAdManager::Event(const std::string& eventName, const EventProperties& properties) {
    // Nothing is recorded; the debug line lets a tester see what would have been.
    std::string line = "Event " + eventName;
    for (const auto& [name, value] : properties) {
        line += " " + name + "=";
        std::visit(
            [&line](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    line += v;
                } else if constexpr (std::is_same_v<V, bool>) {
                    line += v ? "true" : "false";
                } else {
                    line += std::to_string(v);
                }
            },
            value);
    }
    engine::Log::Debug(line);
}
