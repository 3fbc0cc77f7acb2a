/*
 * Writes prefab files into a temporary folder, loads them through AssetStore, instantiates them
 * into the current scene, and checks both the objects built and the errors logged. The fixture
 * points the asset root at that folder, registers a small probe component and gathers error lines
 * in a list that grows during a test, so a check can match an error from any earlier step of it.
 * The cases share one rule: text that cannot be parsed gives no prefab at all, while a bad field,
 * component or nested prefab costs only itself and the rest is still built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Records what it read and what it saw at Awake.
class Spinner : public Component {
public:
    float speed = 0;
    int count = 0;
    std::vector<float> steps;
    std::string label;
    // Starts at -1 to tell the wrong orders apart: it stays -1 if Awake never ran and becomes 0 if
    // Awake ran before Load.
    float speedAtAwake = -1;
    // The defaults 1 and 3 differ from the initial zeros of the members, so a test can tell a
    // field that fell back in Load from a Load that never happened. The names asked for here are
    // the known fields, which is why "sped" gets reported.
    void Load(FieldReader& f) override {
        speed = f.Float("speed", 1.0f);
        count = f.Int("count", 3);
        steps = f.Floats("steps");
        label = f.String("label");
    }
    void Awake() override { speedAtAwake = speed; }
};

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files, and
        // the folder is emptied first in case an earlier run with the same id left something.
        root = fs::temp_directory_path() / ("sw-assets-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        AssetStore::SetRoot(root.string());
        // Lets a prefab name this class in "type". Without it each Spinner entry would be reported
        // as an unknown component type.
        ComponentRegistry::Register<Spinner>();
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        sink = Log::AddSink([this](LogLevel l, std::string_view t) {
            if (l == LogLevel::Error) errors.emplace_back(t);
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Scene::Current().Clear();
        fs::remove_all(root);
    }
    // Creates the folders in the relative path as needed and replaces a file that exists. The
    // stream is a temporary, so it is closed, and the text is on disk, when the statement ends.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    // Both fragments must occur in the same line. That ties a field to its place: "wobble" logged
    // for one object and "/Odd/Kid" logged for another matter would not count.
    bool ErrorMentions(const std::string& a, const std::string& b = "") const {
        for (auto& e : errors)
            if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
        return false;
    }
    fs::path root;
    int sink = 0;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(PrefabTest, BuildsTheTreeWithFieldsReadBeforeAwake) {
    Write("Prefab/Ship.prefab.json", R"({
      "name": "Ship", "tag": "Player", "layer": 3,
      "transform": {"p": [1, 2, 3], "r": [0, 90, 0], "s": [2, 2, 2]},
      "components": [{"type": "Spinner", "speed": 4.5, "label": "x"}],
      "children": [
        {"name": "Hull", "children": [{"name": "Light", "active": false}]},
        {"name": "Wing"}
      ]
    })");
    auto prefab = AssetStore::LoadAs<Prefab>("Prefab/Ship", AssetKind::Prefab);
    ASSERT_TRUE(prefab);
    GameObject* go = Instantiate(*prefab);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->name(), "Ship");
    EXPECT_EQ(go->tag(), "Player");
    EXPECT_EQ(go->layer(), 3);
    EXPECT_NEAR(go->transform().localPosition().z, 3.0f, 1e-5);
    EXPECT_NEAR(go->transform().localEulerAngles().y, 90.0f, 1e-3);
    auto* s = go->GetComponent<Spinner>();
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->speedAtAwake, 4.5f);
    // Children keep the order of the file, so index 1 is the second entry.
    EXPECT_EQ(go->transform().GetChild(1)->gameObject().name(), "Wing");
    Transform* light = go->transform().Find("Hull/Light");
    ASSERT_TRUE(light);
    // The inactive child is still built and can be found by its path; only its own active flag is
    // off.
    EXPECT_FALSE(light->gameObject().activeSelf());
    EXPECT_TRUE(errors.empty());
    // Compares the pointers, so an equal prefab parsed a second time would fail.
    EXPECT_EQ(AssetStore::LoadAs<Prefab>("Prefab/Ship", AssetKind::Prefab), prefab) << "cached";
}

TEST_F(PrefabTest, UnknownFieldsAndTypesAreLoggedWithFileAndPlaceAndSkipped) {
    Write("Prefab/Odd.prefab.json", R"({
      "name": "Odd", "colour": "red",
      "components": [{"type": "Spinner", "sped": 2}, {"type": "NoSuchThing"}],
      "children": [{"name": "Kid", "wobble": 1}]
    })");
    GameObject* go = Instantiate(AssetStore::LoadAs<Prefab>("Prefab/Odd", AssetKind::Prefab));
    ASSERT_TRUE(go);
    // Each misspelling sits at a different level, in the root, a child and a component, and each
    // error must name its own level. Component places carry the index in the list, so the unknown
    // type is components[1] although it builds nothing.
    EXPECT_TRUE(ErrorMentions("Prefab/Odd.prefab.json", "\"colour\""));
    EXPECT_TRUE(ErrorMentions("/Odd/Kid", "\"wobble\""));
    EXPECT_TRUE(ErrorMentions("components[0]", "\"sped\""));
    EXPECT_TRUE(ErrorMentions("components[1]", "unknown component type"));
    ASSERT_TRUE(go->GetComponent<Spinner>());
    EXPECT_FLOAT_EQ(go->GetComponent<Spinner>()->speed, 1.0f) << "default kept";
    EXPECT_TRUE(go->transform().Find("Kid"));
}

TEST_F(PrefabTest, BadInputGivesNullOrDefaultsNeverACrash) {
    Write("Prefab/Broken.prefab.json", "{ \"name\": ");
    Write("Prefab/Typed.prefab.json", R"({"name": 5, "active": "yes", "layer": 99, "children": 3,
                                        "transform": {"p": [1, "a", 3]}})");
    EXPECT_FALSE(AssetStore::LoadAs<Prefab>("Prefab/Broken", AssetKind::Prefab));
    EXPECT_TRUE(ErrorMentions("Prefab/Broken.prefab.json", "not valid JSON"));
    EXPECT_FALSE(AssetStore::LoadAs<Prefab>("Prefab/Missing", AssetKind::Prefab));
    // Neither a name that climbs out of the root with ".." nor an absolute one may yield an asset.
    EXPECT_FALSE(AssetStore::Load("../etc/passwd", AssetKind::Text));
    EXPECT_FALSE(AssetStore::Load("/etc/passwd", AssetKind::Text));

    // The text parses, so there is a prefab, and each wrong field falls back alone. The name 5
    // gives "GameObject", the active value "yes" gives true, and layer 99 gives 0 although it is a
    // number. One bad entry in "p" discards the whole vector, so x does not stay 1.
    GameObject* go = Instantiate(AssetStore::LoadAs<Prefab>("Prefab/Typed", AssetKind::Prefab));
    ASSERT_TRUE(go);
    EXPECT_EQ(go->name(), "GameObject");
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->layer(), 0);
    EXPECT_EQ(go->transform().localPosition(), Vec3(0));
    EXPECT_TRUE(ErrorMentions("\"layer\""));
    EXPECT_TRUE(ErrorMentions("\"p\""));
}

TEST_F(PrefabTest, NumbersBeyondTheirTypeAreLoggedWithFileAndPlaceAndDefaulted) {
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if simply
    // cast to int. -2147483649 is one below the smallest int, and 1e39 lies above the largest
    // float, about 3.4e38, and would become infinity.
    Write("Prefab/Huge.prefab.json", R"({
      "name": "Huge", "layer": 18446744073709551615,
      "transform": {"p": [1, 2, 3], "s": [1e300, 1, 1]},
      "components": [{"type": "Spinner", "speed": -1e300, "count": 18446744073709551615,
                      "steps": [0.5, 1e39, 2]}],
      "children": [{"name": "Kid", "components": [{"type": "Spinner", "count": -2147483649}]}]
    })");
    GameObject* go = Instantiate(AssetStore::LoadAs<Prefab>("Prefab/Huge", AssetKind::Prefab));
    ASSERT_TRUE(go);
    EXPECT_EQ(go->layer(), 0);
    EXPECT_TRUE(ErrorMentions("Prefab/Huge.prefab.json: /Huge:", "\"layer\""));
    // The position survives beside the bad scale, since the fallback is per field and not per
    // transform. The scale falls back to 1, not to 0.
    EXPECT_EQ(go->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(go->transform().localScale(), Vec3(1)) << "not infinity";
    EXPECT_TRUE(ErrorMentions("/Huge/transform", "\"s\""));
    auto* spinner = go->GetComponent<Spinner>();
    ASSERT_TRUE(spinner);
    EXPECT_FLOAT_EQ(spinner->speed, 1.0f);
    EXPECT_EQ(spinner->count, 3) << "not -1";
    // Unlike a vector, a list loses only the bad element: 0.5, 1e39, 2 becomes 0.5, 2, so later
    // elements move up by one.
    EXPECT_EQ(spinner->steps, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_TRUE(ErrorMentions("/Huge/components[0] (Spinner)", "\"speed\" is out of range"));
    EXPECT_TRUE(ErrorMentions("/Huge/components[0] (Spinner)", "\"count\" is out of range"));
    EXPECT_TRUE(ErrorMentions("/Huge/components[0] (Spinner)", "\"steps\""));
    EXPECT_EQ(go->transform().Find("Kid")->gameObject().GetComponent<Spinner>()->count, 3);
    EXPECT_TRUE(ErrorMentions("/Huge/Kid/components[0]", "\"count\""));

    // The largest values of each type still read as they are.
    const auto edges = nlohmann::json::parse(R"({"i": 2147483647, "j": -2147483648, "f": 3.4e38})");
    FieldReader f(edges, "here");
    EXPECT_EQ(f.Int("i"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(f.Int("j"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(f.Float("f"), 3.4e38f);
}

TEST_F(PrefabTest, NestedPrefabsAndSelfNestingIsCut) {
    Write("Prefab/Wheel.prefab.json", R"({"name": "Wheel", "components": [{"type": "Spinner"}]})");
    Write(
        "Prefab/Cart.prefab.json",
        R"({"name": "Cart", "children": [{"prefab": "Prefab/Wheel", "name": "Front", "transform": {"p": [0,0,1]}}]})");
    Write("Prefab/Loop.prefab.json", R"({"name": "Loop", "children": [{"prefab": "Prefab/Loop"}]})");
    GameObject* cart = Instantiate(AssetStore::LoadAs<Prefab>("Prefab/Cart", AssetKind::Prefab));
    ASSERT_TRUE(cart);
    // The entry that nests the prefab overrides its name and transform, so the wheel is found as
    // Front and sits at z = 1, while its Spinner comes from the wheel's own file.
    Transform* front = cart->transform().Find("Front");
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->gameObject().GetComponent<Spinner>());
    EXPECT_NEAR(front->localPosition().z, 1.0f, 1e-5);

    // Loop contains itself, so without a depth limit this call would never return. The cut is
    // logged, and the outer object is still handed back.
    EXPECT_TRUE(Instantiate(AssetStore::LoadAs<Prefab>("Prefab/Loop", AssetKind::Prefab)));
    EXPECT_TRUE(ErrorMentions("nested too deep"));
}

TEST_F(PrefabTest, SceneFilesMakeRootsAndKeepSurvivors) {
    Write("Scene/One.prefab.json", R"({"name": "One", "children": [{"name": "A"}, {"name": "B"}]})");
    auto one = AssetStore::LoadAs<Prefab>("Scene/One", AssetKind::Prefab);
    Scene& scene = Scene::Current();
    GameObject* keeper = scene.CreateObject("Keeper");
    scene.DontDestroyOnLoad(keeper);
    // The result counts the roots made. The children A and B become roots themselves and "One" is
    // only their container, otherwise the count would be 1 and "/A" would not be found.
    EXPECT_EQ(LoadScene(*one), 2);
    EXPECT_TRUE(scene.Find("/A"));
    EXPECT_EQ(LoadScene(*one), 2);
    // Three roots are the keeper plus one fresh A and B. Had the first load's objects stayed,
    // there would be five.
    EXPECT_EQ(scene.roots().size(), 3u) << "the first load's objects are gone, the keeper stays";
}

TEST_F(PrefabTest, ABrokenPrefabIsReadAndReportedOnceUntilTheCacheIsCleared) {
    Write("Prefab/Broken.prefab.json", R"({"name": "Broken", "children": [)");
    Write("Prefab/Outer.prefab.json", R"({"name": "Outer", "children": [{"prefab": "Prefab/Broken"}]})");
    // Asks for the broken file directly and through an outer prefab in each round. The failure has
    // to be remembered as well as a success would be, or the log would gain the same lines five
    // times over. Outer is still built each time without its child.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(AssetStore::LoadAs<Prefab>("Prefab/Broken", AssetKind::Prefab), nullptr);
        ASSERT_NE(Instantiate(AssetStore::LoadAs<Prefab>("Prefab/Outer", AssetKind::Prefab)), nullptr);
    }
    auto count = [&](const std::string& what) {
        return std::count_if(errors.begin(), errors.end(),
                             [&](const std::string& e) { return e.find(what) != std::string::npos; });
    };
    EXPECT_EQ(count("Broken.prefab.json: not valid JSON"), 1);
    EXPECT_EQ(count("nested prefab \"Prefab/Broken\" not found"), 1);
    // Mended on disk, it loads once the store is told to look again.
    Write("Prefab/Broken.prefab.json", R"({"name": "Broken"})");
    AssetStore::ClearCache();
    EXPECT_NE(AssetStore::LoadAs<Prefab>("Prefab/Broken", AssetKind::Prefab), nullptr);
}

TEST_F(PrefabTest, RepeatedKeysAndRunawayTextsAreLocated) {
    Write("Prefab/Twice.prefab.json", "{\"name\": \"Twice\",\n \"name\": \"Again\"}");
    EXPECT_EQ(AssetStore::LoadAs<Prefab>("Prefab/Twice", AssetKind::Prefab), nullptr);
    EXPECT_TRUE(ErrorMentions("Twice.prefab.json", "line 2, column 2: the key \"name\" appears twice"));
    // A text far beyond any label is cut at a character boundary (here inside a 3-byte character).
    std::string label(FieldReader::kMaxText - 1, 'a');
    // These three bytes are one character, so a cut at exactly kMaxText would keep its first byte
    // and leave invalid UTF-8. The cut has to step back to kMaxText - 1, which leaves just the run
    // of a's.
    label += "\xE2\x82\xAC tail";
    Write("Prefab/Long.prefab.json",
          R"({"name": "Long", "components": [{"type": "Spinner", "label": ")" + label + R"("}]})");
    GameObject* go = Instantiate(AssetStore::LoadAs<Prefab>("Prefab/Long", AssetKind::Prefab));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Spinner>()->label, std::string(FieldReader::kMaxText - 1, 'a'));
    EXPECT_TRUE(ErrorMentions("/Long/components[0] (Spinner)", "\"label\" is "));
}
