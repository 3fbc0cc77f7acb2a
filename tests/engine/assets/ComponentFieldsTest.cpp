// Component fields as a hostile asset writes them: every number beyond what its use can take is
// reported with the place and replaced, and the component then runs without overflowing anything.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/GraphModifierRegion.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// One row of the table below. Its add function attaches the component, its fields are the JSON
// handed to Load, and its holds function is called after loading. A holds function may itself play
// or simulate the component, so it exercises the loaded values as well as inspecting them.
struct Case {
    const char* name;
    std::function<Component*(GameObject*)> add;
    std::string fields;
    const char* reported;                   // a fragment of the error naming the field
    std::function<bool(Component*)> holds;  // what must be true after loading and running
};

// Returns the base pointer so that it fits the add member of a row. The checks later cast it back
// without a test, so a row must pair an adder with a check for the same type.
Component* AddAnimator(GameObject* go) { return go->AddComponent<Animator>(); }
Component* AddParticles(GameObject* go) { return go->AddComponent<ParticleSystem>(); }

// Passes over five seconds in ten steps, well beyond the last good key at 1, so that playback runs
// past the end of the clip before the results are judged. A row whose clip is not named Spin would
// not play here.
bool AnimatorRuns(Component* c) {
    auto* a = static_cast<Animator*>(c);
    a->Play("Spin");
    for (int i = 0; i < 10; ++i) a->Advance(0.5f);
    // The isfinite test has to stand beside the comparisons, since a NaN length is neither <= 0
    // nor > 3600 and would slip through both.
    for (const auto& clip : a->clips())
        if (!std::isfinite(clip.length) || clip.length <= 0 || clip.length > 3600) return false;
    return std::isfinite(a->normalizedTime()) && std::isfinite(a->speed) && std::fabs(a->speed) <= 1000;
}

}  // namespace

TEST(ComponentFields, NumbersOutsideTheirUseAreReportedAndReplaced) {
    // A sound clip kept as a fragment without outer braces. The speed row splices it in after a
    // comma and adds the closing brace, which leaves the speed as the only bad value there.
    const std::string spin = R"("clips": [{"name": "Spin", "loop": true, "tracks": [{"path": "",
        "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]}])";
    // Two wordings are expected. "Out of range" stands for a number its type cannot hold, such as
    // 1e308 for a float, while "outside" stands for one that fits the type but not the use, such
    // as 1e30 as a speed or 2147483647 as a burst.
    const std::vector<Case> cases = {
        {"clip length 1e308", AddAnimator,
         R"({"clips": [{"name": "Spin", "length": 1e308, "loop": true, "tracks": [{"path": "",
             "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]}]})",
         "clips[0]: field \"length\" is out of range", AnimatorRuns},
        {"negative clip length", AddAnimator, R"({"clips": [{"name": "Spin", "length": -5, "tracks": []}]})",
         "\"length\" is outside", AnimatorRuns},
        {"key time 1e30", AddAnimator,
         R"({"clips": [{"name": "Spin", "tracks": [{"path": "", "keys": [[1e30, 1, 1, 1], [0, 0, 0, 0]]}]}]})",
         "tracks[0]: field \"keys\" holds a key", AnimatorRuns},
        {"key value 1e300", AddAnimator,
         R"({"clips": [{"name": "Spin", "tracks": [{"path": "", "keys": [[0, 1e300, 0, 0]]}]}]})",
         "field \"keys\" holds a key",
         [](Component* c) {
             // The only key is the bad one, so dropping it must leave an empty list. AnimatorRuns
             // goes first to show that a track without keys can still be played.
             return AnimatorRuns(c) && static_cast<Animator*>(c)->clips()[0].tracks[0].keys.empty();
         }},
        {"animator speed 1e30", AddAnimator, R"({"speed": 1e30, )" + spin + "}", "field \"speed\" is outside",
         AnimatorRuns},
        {"tracks not a list", AddAnimator, R"({"clips": [{"name": "Spin", "tracks": 7}]})",
         "field \"tracks\" is not a list", AnimatorRuns},
        {"unknown clip field", AddAnimator, R"({"clips": [{"name": "Spin", "lenght": 2}]})",
         "clips[0]: unknown field \"lenght\"", AnimatorRuns},
        {"particle rate 3e38", AddParticles, R"({"rate": 3e38, "maxParticles": 50})",
         "field \"rate\" is outside",
         [](Component* c) {
             // At 3e38 per second a single step of 0.3 would ask for about 9e37 particles, far
             // more than an integer can count. The cap of 50 must hold after all five steps.
             auto* p = static_cast<ParticleSystem*>(c);
             p->Play();
             for (int i = 0; i < 5; ++i) p->Simulate(0.3f);
             return p->particleCount() <= 50 && p->rate <= 100000;
         }},
        {"particle burst 2147483647", AddParticles, R"({"burst": 2147483647})", "field \"burst\" is outside",
         [](Component* c) { return static_cast<ParticleSystem*>(c)->burst == 0; }},
        {"layout padding 2147483647",
         [](GameObject* go) -> Component* { return go->AddComponent<ui::HorizontalLayoutGroup>(); },
         R"({"padding": [2147483647, 2147483647, 0, 0]})", "field \"padding\"",
         [](Component* c) { return static_cast<ui::LayoutGroup*>(c)->padding.horizontal() == 0; }},
        {"grid cell size 1e30",
         [](GameObject* go) -> Component* { return go->AddComponent<ui::GridLayoutGroup>(); },
         R"({"cellSize": [1e30, 10], "constraintCount": 0})", "field \"cellSize\" is outside",
         [](Component* c) { return static_cast<ui::GridLayoutGroup*>(c)->constraintCount >= 1; }},
        {"font size 2147483647", [](GameObject* go) -> Component* { return go->AddComponent<ui::Text>(); },
         R"({"fontSize": 2147483647})", "field \"fontSize\" is outside",
         [](Component* c) { return static_cast<ui::Text*>(c)->fontSize() == 14; }},
        {"region point 1e300",
         [](GameObject* go) -> Component* { return go->AddComponent<GraphModifierRegion>(); },
         R"({"shape": "Polygon", "points": [[0, 0], [1e300, 0], [1, 1]]})", "field \"points\"",
         [](Component* c) { return static_cast<GraphModifierRegion*>(c)->points.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        // The sink writes into a list local to this pass, so it must be removed before the pass
        // ends. The checks in the loop are EXPECTs for that reason: a failing one still reaches
        // the cleanup.
        int sink = Log::AddSink([&](LogLevel l, std::string_view t) {
            if (l == LogLevel::Error) errors.emplace_back(t);
        });
        GameObject* go = Scene::Current().CreateObject("Thing");
        Component* component = c.add(go);
        nlohmann::json fields = nlohmann::json::parse(c.fields);
        FieldReader reader(fields, "Prefab/Thing.prefab.json: /Thing/components[0]");
        component->Load(reader);
        // Has to follow Load, because the reader learns which names are known from what the
        // component asks for.
        reader.ReportUnknown();
        bool reported = false;
        // A row may log several errors. It is enough that one of them carries both the file name
        // and the expected fragment.
        for (const auto& e : errors)
            reported |=
                e.find("Thing.prefab.json") != std::string::npos && e.find(c.reported) != std::string::npos;
        EXPECT_TRUE(reported) << (errors.empty() ? "no error" : errors.front());
        EXPECT_TRUE(c.holds(component));
        Log::RemoveSink(sink);
        // Destroys the object, so the component pointer must not be used after this.
        Scene::Current().Clear();
    }
}

TEST(ComponentFields, MaterialNumbersAndRepeatedKeysAreLocated) {
    std::vector<std::string> errors;
    int sink = Log::AddSink([&](LogLevel l, std::string_view t) {
        if (l == LogLevel::Error) errors.emplace_back(t);
    });
    auto m = Material::Parse(R"({"floats": {"_Exposure": 1e300, "_Rotation": 45}})", "Material/Sky");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->GetFloat("_Rotation"), 45.0f);
    // A float that does not fit is left out of the material, not stored as infinity, and its
    // neighbour _Rotation is still read.
    EXPECT_FALSE(m->HasProperty("_Exposure"));
    EXPECT_EQ(Material::Parse("{\"color\": \"#ffffff\",\n \"color\": \"#000000\"}", "Material/Twice"),
              nullptr);
    Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Material/Sky: float \"_Exposure\" is out of range"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("line 2, column 2: the key \"color\" appears twice"), std::string::npos)
        << errors[1];
}
