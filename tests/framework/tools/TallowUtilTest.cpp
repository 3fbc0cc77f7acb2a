/*
 * Checks small helpers for curves, random picks, colours, text conversion and scene objects, on
 * normal values and at their edges. The random pick and the text conversions answer bad input with
 * a default value and a logged error, so their tests hold a log capture and compare the messages
 * word for word and in order. The scene helpers run on a scene local to their test.
 */
#include "framework/tools/TallowUtil.h"

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

#include <climits>
#include <set>

#include "engine/core/TestLogCapture.h"
#include "framework/tools/EMath.h"
#include "framework/tools/TallowUtilScene.h"

namespace EMath = Tallow::EMath;
namespace Util = Tallow::Util;

namespace {

// Compares by component with a small tolerance, since sines and float sums seldom hit the expected
// value exactly.
void ExpectNear(const engine::Vec3& got, const engine::Vec3& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

TEST(EMath, Parabola) {
    const engine::Vec3 a{0, 1, 2}, b{4, 3, -2};
    // The lift matches 4 * height * t * (1 - t): with height 2 it is 2 at t = 0.5, 0 at both ends,
    // and 4 * 2 * 1.5 * -0.5 = -6 at t = 1.5.
    ExpectNear(EMath::Parabola(a, b, 2, 0.5f), (a + b) * 0.5f + engine::Vec3{0, 2, 0});
    ExpectNear(EMath::Parabola(a, b, 2, 0), a);
    ExpectNear(EMath::Parabola(a, b, 2, 1), b);
    // The line stops at the end; the arc keeps going down.
    ExpectNear(EMath::Parabola(a, b, 2, 1.5f), b + engine::Vec3{0, -6, 0});
}

TEST(EMath, GetRotPos) {
    // With true the point turns in the x-z plane and takes the centre's height: the offset (1, 0)
    // turned by 90 degrees becomes (0, 1), and y goes from 5 to 0.
    ExpectNear(EMath::GetRotPos({1, 5, 0}, {0, 0, 0}, 90, true), {0, 0, 1});
    ExpectNear(EMath::GetRotPos({3, 9, 1}, {1, 2, 1}, 180, true), {-1, 2, 1});
    // With false the turn is in the x-y plane and z comes from the centre, so 7 becomes 3. Even a
    // turn by 0 degrees, as in the next case, replaces z.
    ExpectNear(EMath::GetRotPos({1, 0, 7}, {0, 0, 3}, 90, false), {0, 1, 3});
    ExpectNear(EMath::GetRotPos({2, 2, 2}, {1, 1, 1}, 0, false), {2, 2, 1});
}

TEST(TallowUtil, RandomValue) {
    // The fixed seed makes the 100 draws repeatable; the set then shows that all three values turn
    // up and nothing else does.
    engine::Random::Seed(3);
    const std::vector<int> list{4, 5, 6};
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(Util::RandomValue(list));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));

    TestLogCapture log;
    // An empty list gives the type's default value and logs one error per call.
    EXPECT_EQ(Util::RandomValue(std::vector<int>{}), 0);
    EXPECT_EQ(Util::RandomValue(std::vector<std::string>{}), "");
    EXPECT_EQ(log.errors, (std::vector<std::string>{"get random list is null", "get random list is null"}));
}

TEST(TallowUtil, GetDarkenedColor) {
    // The amount comes off red, green and blue and stops at 0, so 0.05 - 0.25 gives 0; alpha keeps
    // its 0.3.
    EXPECT_EQ(Util::GetDarkenedColor({0.5f, 0.05f, 1.0f, 0.3f}, 0.25f),
              (engine::Color{0.25f, 0.0f, 0.75f, 0.3f}));
    // A negative amount lightens and is capped at 1: 0.9 + 0.25 gives 1.
    EXPECT_EQ(Util::GetDarkenedColor({0.5f, 0.9f, 1.0f, 1.0f}, -0.25f),
              (engine::Color{0.75f, 1.0f, 1.0f, 1.0f}));
}

TEST(TallowUtil, ConvertStringArrayToIntArray) {
    TestLogCapture log;
    // The first seven entries are valid: surrounding blanks, a sign and a trailing carriage return
    // are accepted. The other seven each log an error and leave a 0 in their place, so the result
    // keeps the length and order of the input. 2147483648 is one past INT_MAX.
    const std::vector<std::string> items{"1", " 2 ", "-3", "+4",         "7\r", "2147483647", "-2147483648",
                                         "",  "x",   "5a", "2147483648", "+-1", "1.5",        "0x10"};
    EXPECT_EQ(Util::ConvertStringArrayToIntArray(items),
              (std::vector<int>{1, 2, -3, 4, 7, INT_MAX, INT_MIN, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(log.errors, (std::vector<std::string>{
                              "Failed to convert string to int: ",
                              "Failed to convert string to int: x",
                              "Failed to convert string to int: 5a",
                              "Failed to convert string to int: 2147483648",
                              "Failed to convert string to int: +-1",
                              "Failed to convert string to int: 1.5",
                              "Failed to convert string to int: 0x10",
                          }));
}

enum class Kind { None = 0, Alloy = 1, Chip = 2 };

// Compares whole names, case included; nullopt is how it tells the converter that a name is
// unknown.
std::optional<Kind> ParseKind(std::string_view name) {
    if (name == "None") return Kind::None;
    if (name == "Alloy") return Kind::Alloy;
    if (name == "Chip") return Kind::Chip;
    return std::nullopt;
}

TEST(TallowUtil, ConvertStringArrayToEnumArray) {
    TestLogCapture log;
    const std::vector<std::string> items{"Chip", " Alloy\r", "alloy", "", "None"};
    // The blank and the carriage return around Alloy are trimmed before ParseKind sees it, as it
    // would not match them. A wrong case and an empty entry both end as None, but with different
    // messages.
    EXPECT_EQ(Util::ConvertStringArrayToEnumArray<Kind>(items, ParseKind),
              (std::vector<Kind>{Kind::Chip, Kind::Alloy, Kind::None, Kind::None, Kind::None}));
    EXPECT_EQ(
        log.errors,
        (std::vector<std::string>{
            "Failed to convert string to enum: Requested value 'alloy' was not found.",
            "Failed to convert string to enum: Must specify valid information for parsing in the string.",
        }));
    // Without a parser each entry still yields an element, the enum's zero value.
    EXPECT_EQ(Util::ConvertStringArrayToEnumArray<Kind>({"Chip"}, nullptr), std::vector<Kind>{Kind::None});
}

}  // namespace

TEST(TallowUtil, SetActiveExpendRaisesNothingForTheCurrentState) {
    // Counts the callbacks, which tells a real change of state from a repeated request.
    struct Counter : engine::Component {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    engine::Scene scene;
    engine::GameObject* go = scene.CreateObject("A");
    auto* c = go->AddComponent<Counter>();
    Tallow::Util::SetActiveExpend(go, true);
    // This one call stems from adding the component to an active object; setting it active again
    // added none.
    EXPECT_EQ(c->enables, 1);
    EXPECT_EQ(c->disables, 0);
    Tallow::Util::SetActiveExpend(go, false);
    Tallow::Util::SetActiveExpend(go, false);
    EXPECT_EQ(c->disables, 1);
    Tallow::Util::SetActiveExpend(nullptr, true);

    engine::GameObject* kid = scene.CreateObject("Kid", &go->transform());
    kid->AddComponent<Counter>();
    EXPECT_EQ(Tallow::Util::GetComponentsIncludingChildren<Counter>(go, true)->size(), 2u);
    // The parent was switched off above, which makes the child inactive in the hierarchy too, so
    // leaving out inactive objects finds neither counter.
    EXPECT_EQ(Tallow::Util::GetComponentsIncludingChildren<Counter>(go, false)->size(), 0u);
    // A null object gives no list at all rather than an empty one, so a caller has to check before
    // dereferencing.
    EXPECT_FALSE(Tallow::Util::GetComponentsIncludingChildren<Counter>(nullptr, true));
    EXPECT_EQ(Tallow::Util::GetChildControl<Counter>(go, "Kid"), kid->GetComponent<Counter>());
}
