// What a frame draws, worked out without a GPU: batching, culling, depth order and the still cells.

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

constexpr int kSize = 96;

class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* cam = Scene::Current().CreateObject("Cam");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition(Vec3(0, 0, -5));
        camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 40;
    }
    void TearDown() override { Scene::Current().Clear(); }

    static std::shared_ptr<Material> NewMaterial(Color color, ShaderKind shader = ShaderKind::Lit) {
        auto m = std::make_shared<Material>();
        m->shader = shader;
        m->color = color;
        return m;
    }
    MeshRenderer* AddBox(Vec3 pos, std::shared_ptr<Material> material, float size = 1.5f) {
        auto* go = Scene::Current().CreateObject("Box");
        go->transform().SetPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(PrimitiveKind::Box, Vec3(size));
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Builds frames until the list has settled (still renderers baked).
    void Settle() {
        for (uint32_t i = 0; i <= StillCells::kStillFrames; ++i) list.Build(kSize, kSize);
    }
    RenderStats Stats() const {
        RenderStats s;
        list.CountInto(s);
        return s;
    }
    static size_t Instances(const std::vector<MeshBatch>& batches, size_t first, size_t last) {
        size_t n = 0;
        for (size_t i = first; i < last; ++i) n += batches[i].count;
        return n;
    }

    Camera* camera = nullptr;
    RenderList list;
};

}  // namespace

TEST_F(RenderListTest, OpaqueRenderersShareABatchPerKindAndMeshAndCulledOnesAreLeftOut) {
    auto green = NewMaterial(Color{0, 1, 0, 1});
    for (int i = 0; i < 2000; ++i)
        AddBox(Vec3((i % 50) * 0.05f - 1.2f, (i / 50) * 0.05f - 1.0f, 3), i % 2 ? green : NewMaterial({}),
               0.04f);
    AddBox(Vec3(0, 0, -9), green);                              // behind the camera
    AddBox(Vec3(40, 0, 3), green);                              // far off to the side
    AddBox(Vec3(3.4f, 0, 3), green);                            // centre outside, a corner still in view
    AddBox(Vec3(0, 0, 6), NewMaterial({}, ShaderKind::Unlit));  // same mesh, other kind
    ASSERT_TRUE(list.Build(kSize, kSize));

    // Lit materials merge (the colour rides on the instance); unlit is its own batch of the same mesh.
    ASSERT_EQ(list.opaqueBatchCount(), 3u);
    EXPECT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.instances().size(), 2002u);
    EXPECT_EQ(Instances(list.batches(), 0, 3), 2002u);
    RenderStats s = Stats();
    EXPECT_EQ(s.meshRenderers, 2004);
    EXPECT_EQ(s.culled, 2);
    EXPECT_EQ(list.meshDrawCalls(), 3);
}

TEST_F(RenderListTest, TranslucentRenderersComeAfterTheOpaqueOnesBackToFront) {
    auto glass = NewMaterial(Color{1, 1, 1, 0.5f});
    auto holo = NewMaterial(Color{0, 1, 1, 0.5f}, ShaderKind::Hologram);
    AddBox(Vec3(0, 0, 1), glass);
    AddBox(Vec3(0, 0, 4), glass);
    AddBox(Vec3(0, 0, 3), glass);
    AddBox(Vec3(0, 0, 2), holo);
    AddBox(Vec3(0, 0, 0), NewMaterial(Color{1, 0, 0, 1}));
    // Opaque, but seen through its tint.
    AddBox(Vec3(0, 0, 8), NewMaterial(Color{1, 0, 0, 1}))->tint = Color{1, 1, 1, 0.5f};
    ASSERT_TRUE(list.Build(kSize, kSize));

    ASSERT_EQ(list.opaqueBatchCount(), 1u);
    // Depths 8 (tinted), 4 and 3 (glass, one call), 2 (hologram), 1 (glass).
    const auto& b = list.batches();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[2].count, 2u);
    EXPECT_EQ(b[3].material, holo.get());
    EXPECT_EQ(b[4].material, glass.get());
    float lastZ = 1e9f;
    for (size_t i = b[1].first; i < list.instances().size(); ++i) {
        float z = list.instances()[i].model[14];
        EXPECT_LE(z, lastZ) << "instance " << i;
        lastZ = z;
    }
}

TEST_F(RenderListTest, StillRenderersMoveIntoCellsAndOutAgainWhenTheyChange) {
    auto red = NewMaterial(Color{1, 0, 0, 1});
    MeshRenderer* box = AddBox(Vec3(0), red);
    AddBox(Vec3(0.5f, 0, 20), red);  // far behind the first, in another cell
    AddBox(Vec3(0, 3, 0), NewMaterial(Color{0, 1, 1, 1}, ShaderKind::Hologram));
    list.Build(kSize, kSize);
    EXPECT_EQ(Stats().stillRenderers, 0);
    Settle();
    RenderStats s = Stats();
    EXPECT_EQ(s.stillRenderers, 2);  // holograms stay instanced for their per-pixel look
    EXPECT_EQ(s.stillCells, 2);
    EXPECT_EQ(s.instances, 3);
    EXPECT_EQ(list.instances().size(), 1u);

    // Seen from the front, only the faces turned to the camera are drawn: two triangles of the near box.
    const StillCells& still = list.still();
    ASSERT_EQ(still.draws().size(), 2u);
    const StillCells::Draw& near = still.draws()[0];
    EXPECT_LT(near.cell->depth, still.draws()[1].cell->depth);
    uint32_t indices = 0;
    for (size_t r = near.firstRun; r < near.firstRun + near.runCount; ++r) indices += still.runs()[r].count;
    EXPECT_EQ(indices, 6u);
    EXPECT_EQ(near.cell->indices.size(), 36u);

    // A change takes the renderer out of its cell in the very next frame; the emptied cell goes.
    uint64_t nearKey = near.key;
    box->transform().SetPosition(Vec3(0.1f, 0, 0));
    list.Build(kSize, kSize);
    EXPECT_EQ(Stats().stillRenderers, 1);
    EXPECT_EQ(list.instances().size(), 2u);
    EXPECT_EQ(list.still().removed(), std::vector<uint64_t>{nearKey});
    Settle();
    EXPECT_EQ(Stats().stillRenderers, 2);

    box->tint = Color{0, 0, 1, 1};
    list.Build(kSize, kSize);
    EXPECT_EQ(Stats().stillRenderers, 1);

    // A renderer enabled again is not taken for still from what it was before.
    Settle();
    box->gameObject().SetActive(false);
    list.Build(kSize, kSize);
    EXPECT_EQ(Stats().stillRenderers, 1);
    box->gameObject().SetActive(true);
    list.Build(kSize, kSize);
    EXPECT_EQ(Stats().stillRenderers, 1);
}

TEST_F(RenderListTest, CellsOutOfViewCountTheirRenderersAsCulled) {
    auto red = NewMaterial(Color{1, 0, 0, 1});
    for (int i = 0; i < 5; ++i) AddBox(Vec3(i * 0.2f, 0, 2), red, 0.1f);
    Settle();
    EXPECT_EQ(Stats().stillRenderers, 5);
    camera->transform().SetEulerAngles(Vec3(0, 180, 0));  // looking away
    list.Build(kSize, kSize);
    RenderStats s = Stats();
    EXPECT_EQ(s.stillRenderers, 0);
    EXPECT_EQ(s.culled, 5);
    EXPECT_EQ(s.stillCells, 0);
    EXPECT_EQ(list.meshDrawCalls(), 0);
}

TEST_F(RenderListTest, WithoutACameraTheListIsEmptyAndTheNullRendererCountsWhatWouldBeDrawn) {
    auto red = NewMaterial(Color{1, 0, 0, 1});
    AddBox(Vec3(0), red);
    AddBox(Vec3(0, 0, -9), red);  // behind the camera
    NullRenderer null;
    null.RenderFrame(kSize, kSize);
    EXPECT_EQ(null.stats().meshRenderers, 2);
    EXPECT_EQ(null.stats().culled, 1);
    EXPECT_EQ(null.stats().instances, 1);
    EXPECT_EQ(null.stats().drawCalls, 1);

    camera->gameObject().SetActive(false);
    EXPECT_FALSE(list.Build(kSize, kSize));
    EXPECT_TRUE(list.batches().empty());
    EXPECT_EQ(Stats().meshRenderers, 0);
    null.RenderFrame(kSize, kSize);
    EXPECT_EQ(null.stats().drawCalls, 0);
}
