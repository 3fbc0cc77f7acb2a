#pragma once
// SaveKeys: the text of every key the framework saves under, grouped by the class that owns it. The texts
// are the save format: changing one loses that value for every player. S is the name of a tutorial step
// type. Each higher layer keeps its own keys beside its code (the model's: model/ModelSaveKeys.h).

#include <string>
#include <string_view>

namespace SaveKeys {

std::string StepTypeKey(std::string_view name, std::string_view stepType);  // "{name}_{S}"

namespace LanguageMgr {
inline constexpr const char* CurLanguage = "CurLanguage";  // int language code
}

namespace SettingsMgr {
inline constexpr const char* OpenMusic = "OpenMusic";  // bool, default true
inline constexpr const char* OpenSound = "OpenSound";  // bool, default true
}  // namespace SettingsMgr

namespace BaseTutorial {
inline constexpr const char* GameCount = "GameCount";  // int, default 0
inline constexpr const char* FeaturesOpenID = "FeaturesOpenID";
inline constexpr const char* IsEnd = "IsEnd";
std::string FeaturesOpenIDKey(std::string_view stepType);  // int, default 0
std::string IsEndKey(std::string_view stepType);           // bool, default false
}  // namespace BaseTutorial

}  // namespace SaveKeys
