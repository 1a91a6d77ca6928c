// The crop a field's ground shows: the colour and height of what stands on
// it, where plants stand and nowhere else, stubble where they were cut, in
// the picture the ground's material draws from.
#include "RenderTestScene.h"
#include "platform/render/scene/GroundCover.h"
#include "platform/render/scene/Texture2D.h"
#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::test;

namespace {
struct FieldScene : RenderTestScene {
    MeshRenderer* ground = nullptr;
    std::vector<MeshRenderer*> crop, stubble;
    void Ground() {
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition({50, 0, 50});
        g->transform()->SetLocalScale({100, 1, 100});
        ground = g->AddComponent<MeshRenderer>();
        ground->SetMesh("plane");
        ground->SetSharedMaterial(Material::Create("FieldGround"));
    }
    // 20 x 20 plants 2 m apart over (10..48, 10..48), each with its ripe
    // model shown and its stubble hidden.
    void Plants() {
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) {
                Vector3 at{10.0f + 2.0f * i, 0, 10.0f + 2.0f * j};
                MeshRenderer* r = Place("cross", at);
                r->SetCover(Color(0.8f, 0.65f, 0.2f, 1.1f));
                crop.push_back(r);
                MeshRenderer* c = Place("cylinder", at);
                c->SetCover(Color(0.75f, 0.7f, 0.45f, 0.15f));
                c->gameObject()->SetActive(false);
                stubble.push_back(c);
            }
    }
    Color At(float x, float z, float* height = nullptr) const {
        Color c;
        float h = 0;
        EXPECT_TRUE(GroundCover::Get().Sample({x, 0, z}, c, h));
        if (height) *height = h;
        return c;
    }
};
} // namespace

TEST(GroundCover, TheGroundShowsTheCropWhereItStandsAndStubbleWhereItWasCut) {
    FieldScene s;
    s.Ground();
    s.Plants();
    float h = 0;
    Color mid = s.At(29, 29, &h);
    EXPECT_NEAR(mid.r, 0.8f, 0.01f);
    EXPECT_NEAR(mid.g, 0.65f, 0.01f);
    EXPECT_NEAR(mid.a, 1.0f, 1e-3f) << "the middle of the crop is wholly covered";
    EXPECT_NEAR(h, 1.1f, 0.01f);
    EXPECT_EQ(s.At(80, 80).a, 0.0f) << "no crop where none stands";
    Color off;
    float offH = 0;
    EXPECT_FALSE(GroundCover::Get().Sample({300, 0, 300}, off, offH)) << "off the field";

    // The lower half harvested: stubble there, the crop above.
    for (size_t k = 0; k < s.crop.size(); ++k) {
        if ((k % 20) >= 10) continue;
        s.crop[k]->gameObject()->SetActive(false);
        s.stubble[k]->gameObject()->SetActive(true);
    }
    Color cut = s.At(29, 15, &h);
    EXPECT_NEAR(cut.b, 0.45f, 0.01f);
    EXPECT_NEAR(h, 0.15f, 0.01f);
    EXPECT_NEAR(s.At(29, 42).b, 0.2f, 0.01f);

    // Ploughed away: the ground is bare again, to the last texel.
    for (MeshRenderer* r : s.crop) r->gameObject()->SetActive(false);
    for (MeshRenderer* r : s.stubble) r->gameObject()->SetActive(false);
    EXPECT_EQ(s.At(29, 29).a, 0.0f);
    EXPECT_EQ(s.At(29, 15).a, 0.0f);
}

// The picture the ground draws: on its material (also one the field put in
// place of the scene's), its alpha saying covered and how tall.
TEST(GroundCover, ThePictureIsTheGroundMaterialsCoverAndKeepsTheHeight) {
    FieldScene s;
    s.Plants();  // before their ground, as a scene may load them
    s.Ground();
    s.ground->material();  // the field's own copy, as a field makes it
    GroundCover::Get().Refresh();
    Material* m = s.ground->sharedMaterial();
    auto picture = GroundCover::Get().CoverOf(s.ground);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(m->GetTexture("_Cover"), picture.get());
    // Texel of the world point (29, 29): the ground spans 0..100 in 128 texels.
    Color inside = picture->GetPixel(37, 37);
    EXPECT_GT(inside.a, 0.5f);
    EXPECT_NEAR(inside.a, GroundCover::Encode(1, 1.1f), 0.02f);
    EXPECT_LT(GroundCover::Encode(1, 0.15f), inside.a) << "stubble is lower than the crop";
    EXPECT_EQ(picture->GetPixel(110, 110).a, 0.0f);
    EXPECT_LT(GroundCover::Encode(0.5f, 2.0f), 0.5f) << "an edge reads as partly covered, not tall";
}
