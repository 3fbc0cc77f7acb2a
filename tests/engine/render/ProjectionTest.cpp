/*
 * Checks that projecting to the screen and back agree for a tilted camera, in perspective and
 * orthographic mode. The z of a screen point is its depth along the view direction, negative
 * behind the camera, and this is what lets the reverse call find a single world point.
 */
#include "engine/render/Projection.h"

#include <gtest/gtest.h>

#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

using namespace engine;

TEST(ProjectionTest, ScreenPointsAgreeWithThePictureBothWays) {
    auto* go = Scene::Current().CreateObject("Cam");
    go->transform().SetPosition(Vec3(0, 12, -14));
    go->transform().SetEulerAngles(Vec3(38, 0, 0));
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 45;
    const Vec2 size(540, 960);
    Transform& t = go->transform();

    Vec3 ahead = t.position() + t.forward() * 10.0f;
    Vec3 s = WorldToScreenPoint(*cam, ahead, size);
    // A point straight ahead lands at the middle of the 540 by 960 screen: 270, 480.
    EXPECT_NEAR(s.x, 270, 1e-2);
    EXPECT_NEAR(s.y, 480, 1e-2);
    EXPECT_NEAR(s.z, 10, 1e-3);
    EXPECT_GT(WorldToScreenPoint(*cam, ahead + t.right(), size).x, 270);
    EXPECT_GT(WorldToScreenPoint(*cam, ahead + t.up(), size).y, 480);  // y up, as Input
    EXPECT_LT(WorldToScreenPoint(*cam, t.position() - t.forward(), size).z, 0);

    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (Vec3 p : {Vec3(3, 0, 2), Vec3(-5, 1.5f, 8), Vec3(0, 0, 0)}) {
            Vec3 back = ScreenToWorldPoint(*cam, WorldToScreenPoint(*cam, p, size), size);
            EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << ortho;
        }
    }
    Scene::Current().Clear();
}
