/*
 * Checks how a material turns shader and property names into values for drawing, and how renderers
 * share materials. A name the renderer knows reaches a dedicated accessor, and other names are
 * kept for lookup by name. A renderer starts on the default or a shared material and gets its own
 * copy when material() is called; from then on sharedMaterial() returns that copy until another is
 * assigned.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/scene/Material.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/Texture2D.h"
#include <gtest/gtest.h>

using namespace furrow;

TEST(Material, ShaderNamesPickTheKindOfDrawing) {
    struct Case { const char* shader; ShaderKind kind; int queue; };
    // The kind is found from names of several forms, such as a Transparent part in the middle of a
    // path. An unknown name falls back to Lit instead of failing. Transparent materials get the
    // higher queue number.
    const Case cases[] = {
        {"Standard", ShaderKind::Lit, 2000},
        {"Mobile/Diffuse", ShaderKind::Lit, 2000},
        {"Legacy Shaders/Transparent/Diffuse", ShaderKind::Transparent, 3000},
        {"Unlit/Color", ShaderKind::Unlit, 2000},
        {"FieldGround", ShaderKind::FieldGround, 2000},
        {"Something/Unknown", ShaderKind::Lit, 2000},
    };
    for (const Case& c : cases) {
        Material m(c.shader);
        EXPECT_EQ(m.kind(), c.kind) << c.shader;
        EXPECT_EQ(m.renderQueue(), c.queue) << c.shader;
    }
}

TEST(Material, NamedPropertiesReachWhatTheRendererDraws) {
    Material m("FieldGround");
    auto control = Texture2D::Create(256, 256);
    m.SetTexture("_Control", control);
    m.SetColor("_EmissionColor", Color(1, 0.9f, 0.5f));
    // The digit in the name is the slot, so _Look2 must arrive at index 2.
    m.SetColor("_Look2", Color(0.1f, 0.2f, 0.3f));
    m.SetColor("_Color", Color(0.5f, 0.5f, 0.5f));
    m.SetColor("_RimColor", Color::green());  // stored, not drawn
    m.SetFloat("_LookScale", 8);
    EXPECT_EQ(m.controlTexture(), control.get());
    EXPECT_EQ(m.emission(), Color(1, 0.9f, 0.5f));
    EXPECT_EQ(m.looks()[2], Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m.color(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(m.GetColor("_RimColor"), Color::green());
    EXPECT_TRUE(m.HasProperty("_RimColor"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    EXPECT_EQ(m.lookScale(), 8);
    // "_Look4" is no look slot: it must not overwrite look 0.
    Color before = m.looks()[0];
    // The valid slots are 0 to 3. Folding the number by 4 would turn 4 into 0, so the first look
    // is compared before and after, while the colour stays readable under its full name.
    m.SetColor("_Look4", Color::red());
    EXPECT_EQ(m.looks()[0], before);
    EXPECT_EQ(m.GetColor("_Look4"), Color::red());
}

TEST(Material, ARenderersOwnMaterialLeavesTheSharedOneAlone) {
    Engine engine;
    auto shared = Material::Create();
    shared->SetColor(Color::white());
    MeshRenderer* a = GameObject::Create("lamp a")->AddComponent<MeshRenderer>();
    MeshRenderer* b = GameObject::Create("lamp b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() is what makes the copy, even before anything is changed. Code that
    // only reads should use sharedMaterial(), or the renderer stops following the shared one.
    a->material()->SetColor("_Color", Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::white());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::red());
    // Compares pointers: a copy made on each call would lose the red set above.
    EXPECT_EQ(a->material(), a->material()) << "one copy, made once";
    // Giving the renderer a shared material again drops its own copy.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared.get());
    // Without any material a renderer draws with the default one, and its
    // own copy of it does not change the default.
    MeshRenderer* c = GameObject::Create("plain")->AddComponent<MeshRenderer>();
    // Compares the owning pointers, so it must be the very same default object and not one that
    // looks alike.
    EXPECT_EQ(c->sharedMaterialPtr(), MeshRenderer::DefaultMaterial());
    c->material()->SetColor(Color::blue());
    // The default is shared by all renderers without a material, so a change reaching it would
    // recolour every one of them.
    EXPECT_EQ(MeshRenderer::DefaultMaterial()->color(), Color::white());
}
