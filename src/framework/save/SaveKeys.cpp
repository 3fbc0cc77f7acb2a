/*
 * Builds the save keys that exist once per tutorial step type, all through one joining function.
 */
#include "framework/save/SaveKeys.h"

namespace SaveKeys {

// The extra byte reserved is the underscore: "IsEnd" and "Intro" give "IsEnd_Intro".
std::string StepTypeKey(std::string_view name, std::string_view stepType) {
    std::string out;
    out.reserve(name.size() + stepType.size() + 1);
    out.append(name).append("_").append(stepType);
    return out;
}

std::string BaseTutorial::FeaturesOpenIDKey(std::string_view stepType) {
    return StepTypeKey(FeaturesOpenID, stepType);
}
std::string BaseTutorial::IsEndKey(std::string_view stepType) { return StepTypeKey(IsEnd, stepType); }

}  // namespace SaveKeys
