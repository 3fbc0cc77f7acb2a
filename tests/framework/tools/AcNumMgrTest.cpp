/*
 * Checks how AcNumMgr shortens numbers: how far a value is divided by 1000, how the rest is
 * rounded and which suffix follows. Suffixes come from a unit source that a test installs on the
 * singleton; without one the same digits appear bare.
 */
#include "framework/tools/AcNumMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "engine/core/Format.h"
#include "engine/core/TestLogCapture.h"

namespace {

class AcNumMgrTest : public ::testing::Test {
protected:
    // The unit source captures this fixture, so the singleton that holds it must not carry it into
    // the next test.
    void TearDown() override { SingletonRegistry::ResetAllForTests(); }
    // A registry of three units, keys 0..2.
    void UseUnits() {
        // The count check comes first because units_[key] alone would insert a row for an unknown
        // key and so change the number of units.
        AcNumMgr::Instance().SetUnitSource([this] { return static_cast<int>(units_.size()); },
                                           [this](int key) { return units_.count(key) ? units_[key] : ""; });
    }
    std::map<int, std::string> units_{{0, "K"}, {1, "M"}, {2, "B"}};
};

TEST_F(AcNumMgrTest, AbbreviatesWithAndWithoutUnits) {
    struct Case {
        // 1250000000 is divided three times to 1.25, shown as 1.3 with the third suffix. 999960 is
        // divided once to 999.96, which rounds up to 1000K and is not divided again. Negative
        // numbers stay undivided.
        double num;
        // The mode decides the decimals of small numbers: 12.34 gives 12.3 as Float but 12 as
        // UnFloat, and 0 gives 0.0 as Float but 0 as Auto.
        AcNumCdt cdt;
        int unitCount;
        const char* plain;      // no unit registry
        const char* withUnits;  // three units
    } cases[] = {
        {999, AcNumCdt::Auto, 3, "999", "999"},
        {12.34, AcNumCdt::Float, 3, "12.3", "12.3"},
        {12.34, AcNumCdt::UnFloat, 3, "12", "12"},
        {0, AcNumCdt::Float, 3, "0.0", "0.0"},
        {0, AcNumCdt::Auto, 3, "0", "0"},
        {5000, AcNumCdt::UnFloat, 3, "5", "5K"},
        {1234, AcNumCdt::Auto, 3, "1.2", "1.2K"},
        {1000, AcNumCdt::Float, 3, "1", "1K"},
        {1234567, AcNumCdt::Auto, 3, "1.2", "1.2M"},
        {1250000000, AcNumCdt::Float, 3, "1.3", "1.3B"},
        {2e12, AcNumCdt::Auto, 3, "2", "2"},  // beyond the registry: no suffix
        {123456, AcNumCdt::Auto, 5, "123.5", "123.5K"},
        {999960, AcNumCdt::Auto, 3, "1000", "1000K"},
        {-5000, AcNumCdt::Auto, 3, "-5000", "-5000"},
    };
    AcNumMgr& mgr = AcNumMgr::Instance();
    // The plain pass must come before UseUnits, which stays in effect for the rest of the test.
    for (const Case& c : cases) EXPECT_EQ(mgr.ACNum(c.num, c.cdt, c.unitCount), c.plain) << c.num;
    UseUnits();
    for (const Case& c : cases) EXPECT_EQ(mgr.ACNum(c.num, c.cdt, c.unitCount), c.withUnits) << c.num;
}

TEST_F(AcNumMgrTest, SuffixIsTheRowBeforeTheDivisionCount) {
    AcNumMgr& mgr = AcNumMgr::Instance();
    EXPECT_EQ(mgr.GetUnit(1), "");
    UseUnits();
    // The key read is the count minus one: 1 reads key 0 and 3 reads key 2, while 0, 4 and -1 fall
    // outside the rows and give an empty suffix.
    EXPECT_EQ(mgr.GetUnit(0), "");
    EXPECT_EQ(mgr.GetUnit(1), "K");
    EXPECT_EQ(mgr.GetUnit(3), "B");  // the last row serves too
    EXPECT_EQ(mgr.GetUnit(4), "");
    EXPECT_EQ(mgr.GetUnit(-1), "");
}

TEST_F(AcNumMgrTest, BadInputGivesNoneWithoutHanging) {
    TestLogCapture log;
    AcNumMgr& mgr = AcNumMgr::Instance();
    EXPECT_EQ(mgr.ACNum(5, static_cast<AcNumCdt>(3), 3), std::nullopt);
    EXPECT_EQ(mgr.ACNum(5000, static_cast<AcNumCdt>(-1), 3), std::nullopt);
    // An undefined mode is refused silently, whereas NaN and infinity below log one error each.
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(mgr.ACNum(std::numeric_limits<double>::quiet_NaN(), AcNumCdt::Auto, 3), std::nullopt);
    EXPECT_EQ(mgr.ACNum(std::numeric_limits<double>::infinity(), AcNumCdt::Auto, 3), std::nullopt);
    EXPECT_EQ(log.errors.size(), 2u);
    // A threshold that underflows to zero or overflows must still end.
    EXPECT_TRUE(mgr.ACNum(5, AcNumCdt::Auto, -400).has_value());
    // The expected text formats 1e300 itself, so nothing may have been divided off.
    EXPECT_EQ(mgr.ACNum(1e300, AcNumCdt::Auto, 400), engine::FormatNumber(1e300, "#0"));
}

}  // namespace
