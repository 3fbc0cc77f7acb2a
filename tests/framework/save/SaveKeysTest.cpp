/*
 * Pins the exact text of save keys, because values already stored under a key could no longer be
 * found if its text changed.
 */
#include "framework/save/SaveKeys.h"

#include <gtest/gtest.h>

namespace {

namespace K = SaveKeys;

TEST(SaveKeysTest, EveryKeyHasItsExactText) {
    // The two functions build their key as prefix, underscore, given name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {K::LanguageMgr::CurLanguage, "CurLanguage"},
        {K::SettingsMgr::OpenMusic, "OpenMusic"},
        {K::BaseTutorial::GameCount, "GameCount"},
        {K::BaseTutorial::FeaturesOpenIDKey("BaseTutorialState"), "FeaturesOpenID_BaseTutorialState"},
        {K::BaseTutorial::IsEndKey("BaseTutorialState"), "IsEnd_BaseTutorialState"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

}  // namespace
