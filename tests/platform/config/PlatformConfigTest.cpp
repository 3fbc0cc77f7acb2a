/*
 * Checks the build identity in three situations: read from the shipped asset, built from defaults
 * when the asset is missing, and given bad input through LoadFrom. The first two set the asset
 * root before they ask for Instance(), because the root decides what is read. The last loads the
 * good asset first, so it can tell a value that was kept from one that was reset. Log lines are
 * part of the contract and are checked beside the values.
 */
#include "platform/config/PlatformConfig.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/assets/AssetStore.h"
#include "engine/core/WallClock.h"
#include "support/TestProcess.h"

namespace {

bool AllMatch(const std::vector<std::string>& ids, const std::regex& re) {
    for (const auto& id : ids)
        if (!std::regex_match(id, re)) return false;
    // An empty list fails, because otherwise a placement with no ids at all would pass without a
    // single comparison.
    return !ids.empty();
}

TEST(PlatformConfig, TheShippedIdentityIsComplete) {
    TestProcess process;
    engine::AssetStore::SetRoot(SW_ASSETS_DIR);
    const PlatformConfig& p = PlatformConfig::Instance();
    EXPECT_FALSE(process.HasLog("PlatformConfig"));
    EXPECT_FALSE(p.ProjectID.empty());
    EXPECT_FALSE(p.ProjectName.empty());
    EXPECT_EQ(p.VersionName, "1.0.1");
    EXPECT_GT(p.VersionCode, 20000000);
    EXPECT_FALSE(p.OperatingCompany.empty());
    EXPECT_NE(p.OperatingCompanyEmail.find('@'), std::string::npos);
    EXPECT_FALSE(p.OperatingCompanyAddr.empty());
    EXPECT_FALSE(p.PackageName.empty());
    std::regex hex32("[0-9a-f]{32}");
    EXPECT_TRUE(AllMatch(p.RewardedId, hex32));
    EXPECT_TRUE(AllMatch(p.BannerId, hex32));
    EXPECT_TRUE(AllMatch(p.InterstitialId, hex32));
    EXPECT_TRUE(AllMatch(p.CustomId, hex32));
    EXPECT_TRUE(std::regex_match(p.AppId, std::regex("[0-9]{9}")));
    EXPECT_TRUE(std::regex_match(p.AdAppId, std::regex("[0-9a-fA-F]{32}")));
    EXPECT_TRUE(p.AppKey.empty());
    EXPECT_TRUE(p.AppSecret.empty());
}

TEST(PlatformConfig, WithoutTheAssetTheVersionCodeIsToday) {
    TestProcess process;
    engine::AssetStore::SetRoot(process.dataDir());
    // The fixed clock makes the fallback code predictable: year, month and day are written
    // together as one number, here 2027, 01 and 01.
    engine::WallClock::SetSource([] { return 1798761600.0 + 3600; });  // 2027-01-01 01:00 UTC
    EXPECT_EQ(PlatformConfig::Instance().VersionCode, 20270101);
    EXPECT_EQ(PlatformConfig::Instance().VersionName, "1.0.1");
    EXPECT_TRUE(process.HasLog("PlatformConfig: the asset is missing"));
}

TEST(PlatformConfig, BadValuesAreLoggedAndKeepTheirDefaults) {
    TestProcess process;
    engine::AssetStore::SetRoot(SW_ASSETS_DIR);
    PlatformConfig& p = PlatformConfig::Instance();
    // Drops whatever the first load logged, so only the two LoadFrom calls below can be found.
    process.ClearLogs();
    p.LoadFrom("not json", "test");
    EXPECT_EQ(p.VersionName, "1.0.1");
    EXPECT_TRUE(process.HasLog("test: not a JSON object"));

    int32_t code = p.VersionCode;
    std::vector<std::string> banners = p.BannerId;
    p.LoadFrom(R"({"VersionName": 2, "VersionCode": "20260101", "BannerId": "5c0e", "AdAppId": "xyz",
                  "RewardedId": ["3F9C2A7E5B1D4C8FA06E9B2D7C41E583", "short", 7, "a81d5e0c3b7f49d2e6c18a4f0b9d27e6"]})",
               "test");
    EXPECT_EQ(p.VersionName, "1.0.1");
    // A value of the wrong JSON type is ignored: the number sent as a string and the list sent as
    // a string leave what the asset had loaded.
    EXPECT_EQ(p.VersionCode, code);
    EXPECT_EQ(p.BannerId, banners);
    // This one does not keep the loaded id: a string of the wrong form leaves the field empty.
    EXPECT_TRUE(p.AdAppId.empty());
    // A list is filtered entry by entry, so one bad id does not cost the good ones.
    EXPECT_EQ(p.RewardedId, std::vector<std::string>{"a81d5e0c3b7f49d2e6c18a4f0b9d27e6"});
    // The first call logs 1, the four single fields log 4 and the rejected list entries log 3.
    EXPECT_EQ(process.CountLog("test: "), 8);  // one a fault, three of them in the placement list
}

}  // namespace
