/*
 * Checks that material JSON ends up in the right fields, that a bad field costs only itself while
 * unreadable text gives null, and that built-in meshes have the requested size, a consistent
 * winding and shared instances. The parsing tests hand text straight to Material::Parse, while the
 * store test writes a real file and must point the asset root at it before loading. LogCapture
 * listens to the log during a test, so that a complaint can be matched to the material it names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"

using namespace engine;

namespace {
// Collects log messages from construction to destruction. The sink keeps this object's address, so
// an instance must stay where it was built. Levels are dropped, so Has cannot tell a warning from
// an error.
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture() {
        id = Log::AddSink([this](LogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    ~LogCapture() { Log::RemoveSink(id); }
    bool Has(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};
}  // namespace

TEST(MaterialTest, ParsesShaderColourAndProperties) {
    auto m = Material::Parse(R"({ "shader": "sky", "color": "#FF000080", "transparent": true,
        "floats": { "_Rotation": 30, "_Exposure": 1.5 }, "colors": { "_TopColor": [0, 0.5, 1, 1] } })",
                             "Sky.mat.json");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, ShaderKind::Sky);
    EXPECT_FLOAT_EQ(m->color.r, 1.0f);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->color.a, 128 / 255.0f, 1e-3);
    EXPECT_TRUE(m->IsTranslucent());
    EXPECT_FLOAT_EQ(m->GetFloat("_Rotation"), 30);
    EXPECT_FLOAT_EQ(m->GetFloat("_Missing", 7), 7);
    EXPECT_FLOAT_EQ(m->GetColor("_TopColor").g, 0.5f);
    EXPECT_TRUE(m->HasProperty("_Exposure"));

    auto copy = m->Clone();
    copy->SetFloat("_Rotation", 90);
    // "_Color" reaches the color field itself: green was 0 in the parsed FF0000 and reads 1 on the
    // clone.
    copy->SetColor("_Color", Color{0, 1, 0, 1});
    EXPECT_FLOAT_EQ(m->GetFloat("_Rotation"), 30);  // the shared one is untouched
    EXPECT_FLOAT_EQ(copy->color.g, 1.0f);
}

TEST(MaterialTest, BadFieldsAreLoggedAndDefaulted) {
    LogCapture log;
    // Four different mistakes in one text: an unknown shader name, a number as a colour, a string
    // as a float and an unknown key. Each is passed over by itself, so a usable material still
    // comes back.
    auto m = Material::Parse(R"({ "shader": "glow", "color": 5, "floats": { "_A": "x" }, "extra": 1 })",
                             "Bad.mat.json");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, ShaderKind::Lit);
    EXPECT_EQ(m->color, Color{});
    EXPECT_FALSE(m->HasProperty("_A"));
    EXPECT_TRUE(log.Has("Bad.mat.json"));
    EXPECT_TRUE(log.Has("extra"));
    EXPECT_EQ(Material::Parse("not json", "Broken.mat.json"), nullptr);
    EXPECT_TRUE(log.Has("Broken.mat.json"));
    // Hologram and particle materials always go through the translucent pass.
    EXPECT_TRUE(Material::Parse(R"({ "shader": "hologram" })", "h")->IsTranslucent());
    EXPECT_FALSE(Material::Parse(R"({ "shader": "lit" })", "l")->IsTranslucent());
}

TEST(MaterialTest, LoadsThroughTheAssetStoreAndMissingIsNull) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("sw_mat_" + std::to_string(::getpid()));
    fs::create_directories(root / "Material");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(root / "Material/Hull.mat.json") << R"({ "shader": "unlit", "color": "#00FF00" })";
    RenderModule::Register();
    AssetStore::SetRoot(root.string());
    LogCapture log;
    auto m = Material::Load("Material/Hull");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader, ShaderKind::Unlit);
    EXPECT_EQ(m, Material::Load("Material/Hull"));  // cached
    EXPECT_EQ(Material::Load("Material/Nope"), nullptr);
    EXPECT_TRUE(log.Has("Material/Nope"));
    // The root outlives this test, so it is set back before the directory it names is deleted.
    AssetStore::SetRoot("assets");
    fs::remove_all(root);
}

TEST(MeshTest, PrimitivesHaveTheirSizeAndAreShared) {
    struct Case {
        PrimitiveKind kind;
        Vec3 size, expectMin, expectMax;
    };
    // Meshes are centred on the origin, so the bounds are half the size each way: a box of height
    // 4 runs from -2 to 2.
    const Case cases[] = {
        {PrimitiveKind::Box, {2, 4, 6}, {-1, -2, -3}, {1, 2, 3}},
        {PrimitiveKind::Cylinder, {2, 2, 2}, {-1, -1, -1}, {1, 1, 1}},
        {PrimitiveKind::Sphere, {3, 3, 3}, {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}},
        {PrimitiveKind::Capsule, {1, 3, 1}, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {PrimitiveKind::Plane, {4, 0, 2}, {-2, 0, -1}, {2, 0, 1}},
        {PrimitiveKind::Cone, {2, 2, 2}, {-1, -1, -1}, {1, 1, 1}},
        {PrimitiveKind::Torus, {4, 1, 4}, {-2, -0.5f, -2}, {2, 0.5f, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PrimitiveKindName(c.kind));
        auto m = Mesh::Primitive(c.kind, c.size);
        ASSERT_FALSE(m->indices.empty());
        EXPECT_EQ(m->indices.size() % 3, 0u);
        // An assertion that ends the test, because the winding loop below uses these indices
        // without checking them.
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m->boundsMin[a], c.expectMin[a], 2e-3f);
            EXPECT_NEAR(m->boundsMax[a], c.expectMax[a], 2e-3f);
        }
        for (const auto& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        // Every triangle is wound counter-clockwise around its outward normal (the renderer culls by it).
        int wrong = 0;
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            const auto& a = m->vertices[m->indices[t]];
            const auto& b = m->vertices[m->indices[t + 1]];
            const auto& d = m->vertices[m->indices[t + 2]];
            Vec3 n = glm::cross(b.position - a.position, d.position - a.position);
            // Without this skip a triangle with no area would give a dot product near 0 and could
            // be counted as wrong.
            if (glm::length(n) < 1e-7f) continue;  // degenerate at a pole
            if (glm::dot(n, a.normal + b.normal + d.normal) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        // Compares pointers: the same kind and size must give the same mesh object, not an equal
        // copy.
        EXPECT_EQ(m, Mesh::Primitive(c.kind, c.size));
    }
    PrimitiveKind k;
    EXPECT_TRUE(ParsePrimitiveKind("torus", k));
    EXPECT_FALSE(ParsePrimitiveKind("teapot", k));
}
