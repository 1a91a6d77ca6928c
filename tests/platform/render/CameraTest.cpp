/*
 * Checks the camera from three sides: the mapping between screen and world, which camera counts as
 * main and in what order cameras are listed, and how fields are read from JSON. Each test builds
 * its own scene. The screen size is set before pixels or aspects are compared, because the
 * viewport arithmetic is worked out from it.
 */
#include "RenderTestScene.h"
#include "platform/core/Config.h"
#include "platform/input/Input.h"
#include "platform/render/scene/RenderTexture.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace furrow;
using furrow::test::RenderTestScene;

TEST(Camera, ScreenPointsAndWorldPointsRoundTrip) {
    RenderTestScene s;
    Input::SetScreenSize(1280, 720);
    // Both projections run through the same points, since the perspective divide applies to one
    // and not to the other. The camera is moved, pitched and turned so that an error in any part
    // of the view transform shows.
    for (bool ortho : {false, true}) {
        s.camera->orthographic = ortho;
        s.camera->orthographicSize = 30;
        s.camera->transform()->SetPosition({10, 40, -5});
        s.camera->transform()->SetEulerAngles({35, 20, 0});
        const Vector3 points[] = {{12, 0, 30}, {-20, 3, 60}, {40, 10, 25}};
        for (const Vector3& p : points) {
            Vector3 sp = s.camera->WorldToScreenPoint(p);
            // The z of the screen point carries the depth, which is what makes the way back
            // unique. With x and y alone there is only a ray.
            Vector3 back = s.camera->ScreenToWorldPoint(sp);
            EXPECT_NEAR(back.x, p.x, 1e-2f) << ortho;
            EXPECT_NEAR(back.y, p.y, 1e-2f) << ortho;
            EXPECT_NEAR(back.z, p.z, 1e-2f) << ortho;
            Vector3 o, d;
            s.camera->ScreenPointToRay({sp.x, sp.y}, o, d);
            Vector3 toP = (p - o).normalized();
            // A dot product of 0.9999 allows about 0.8 degrees between the two directions. Both
            // must be unit length for the limit to mean an angle.
            EXPECT_GT(Vector3::Dot(toP, d), 0.9999f) << "the ray through a point's pixel passes the point";
        }
    }
    // The point straight ahead is at the centre of a viewport rect's pixels.
    s.camera->orthographic = false;
    s.camera->transform()->SetPosition({});
    s.camera->transform()->SetRotation(Quaternion::identity());
    s.camera->rect = {0.5f, 0, 0.5f, 0.5f};
    // The rect covers x 640 to 1280 and y 0 to 360 of the 1280 x 720 screen, so its centre is
    // (960, 180). The z result is the distance ahead in world units, here 10.
    Vector3 c = s.camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(c.x, 960, 1e-2f);
    EXPECT_NEAR(c.y, 180, 1e-2f);
    EXPECT_NEAR(c.z, 10, 1e-4f);
}

TEST(Camera, TargetTextureDecidesItsSizeAndMainPrefersTheTaggedCamera) {
    RenderTestScene s;
    Input::SetScreenSize(1280, 720);
    GameObject* mirrorObj = GameObject::Create("mirror");
    Camera* mirror = mirrorObj->AddComponent<Camera>();
    mirror->SetTargetTexture(RenderTexture::Create(256, 128));
    EXPECT_EQ(mirror->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(mirror->aspect(), 2.0f);
    EXPECT_EQ(Camera::main(), s.camera);
    // Without the tag and disabled, the scene's camera drops out and the mirror must not take its
    // place. Enabled again but still untagged it is main once more, so the tag is a preference and
    // not a condition.
    s.camera->gameObject()->SetTag("Untagged");
    s.camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "a camera drawing into a texture is never the main camera";
    s.camera->SetEnabled(true);
    EXPECT_EQ(Camera::main(), s.camera);
    mirror->depth = -1;
    std::vector<Camera*> all;
    Camera::GetAllCameras(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], mirror) << "lower depth draws first";
}

TEST(Camera, ConfiguredFieldsAndTheirMistakes) {
    RenderTestScene s;
    nlohmann::json entry = {{"type", "Camera"},
                            {"fieldOfView", 50},
                            {"cullingLayers", {0, 4, 9}},
                            {"layerCullDistances", {0, 0, 0, 0, 150, 0, 0, 0, 80, 120}},
                            {"clearFlags", "depth"},
                            {"rect", {0, 0, 0.5, 1}}};
    Config cfg(entry, "test", nullptr);
    Camera* cam = GameObject::Create("configured")->AddComponent<Camera>();
    cam->Configure(cfg);
    EXPECT_TRUE(cfg.errors().empty());
    EXPECT_TRUE(cfg.UnreadKeys().empty());
    // Layer numbers become bits: 1 + 16 + 512 = 529. The distance list is indexed by layer, so its
    // tenth entry, 120, belongs to layer 9, and layer 10 lies past the end of the list.
    EXPECT_EQ(cam->cullingMask, (1 << 0) | (1 << 4) | (1 << 9));
    EXPECT_EQ(cam->CullDistanceOfLayer(9), 120);
    EXPECT_EQ(cam->CullDistanceOfLayer(10), cam->farClipPlane) << "0 means the far plane";
    EXPECT_EQ(cam->CullDistanceOfLayer(40), cam->farClipPlane);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    EXPECT_FLOAT_EQ(cam->rect.width, 0.5f);

    // Each entry breaks one rule: layer 32 is one past the last bit of the mask, 33 distances are
    // one more than there are layers, the clear flag is unknown, and the rect lacks its fourth
    // number. Mistakes are collected in the config's errors.
    const nlohmann::json bad[] = {
        {{"cullingLayers", {32}}},
        {{"layerCullDistances", std::vector<float>(33, 1.0f)}},
        {{"clearFlags", "sky"}},
        {{"rect", {0, 0, 1}}},
    };
    for (const auto& b : bad) {
        Config c(b, "test", nullptr);
        GameObject::Create("bad")->AddComponent<Camera>()->Configure(c);
        EXPECT_FALSE(c.errors().empty()) << b.dump();
    }
}
