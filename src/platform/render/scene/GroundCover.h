#pragma once
// What a field's ground shows of the crop standing on it: every live
// renderer with a "cover" (a crop's plant models) leaves its colour and
// height in a small picture of the field ground under it (128 x 128 over the
// ground, about a metre a texel), which the ground's shader blends in as a
// tint, faint where the plants are drawn and in full beyond the crops'
// distance, where they are not. A field seen from afar keeps the look of its
// crop for the cost of one picture; where plants are cut the stubble's cover
// takes their place, where none stand the ground shows through.
//
// Field grounds are the live renderers whose material is a FieldGround
// material; their cover picture is set as that material's "_Cover" texture.
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include <memory>
#include <vector>

namespace furrow {

class MeshRenderer;
class Texture2D;

class GroundCover {
public:
    static constexpr int kSize = 128;
    static constexpr float kFootprint = 1.6f;  // metres around a plant that it covers
    static constexpr float kTallest = 2.5f;    // height of a full-height cover

    static GroundCover& Get();

    // A renderer comes live or goes: a field ground, or a renderer with a cover.
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    // Writes what changed into the pictures and sets each ground's picture on
    // its material (which the field may have replaced with its own copy).
    void Refresh();
    void Clear();

    // The cover picture of a field ground (null for any other renderer).
    std::shared_ptr<Texture2D> CoverOf(const MeshRenderer* ground) const;
    // Colour (rgb) and how much of the ground is covered (a, 0..1) at a world
    // point, and the cover's height there; false off every field ground.
    bool Sample(const Vector3& world, Color& colour, float& height) const;
    size_t grounds() const { return grounds_.size(); }

    // How a texel keeps coverage and height in its alpha: 0..0.5 a partly
    // covered edge, 0.5..1 covered, by height.
    static float Encode(float coverage, float height);

private:
    struct Ground {
        MeshRenderer* renderer = nullptr;
        Matrix4x4 toLocal;       // world to the ground mesh's local space
        Vector3 lo{}, hi{};      // the ground's world bounds
        float metresPerTexel = 1;
        std::vector<float> sums;  // per texel: r, g, b, height, weight
        std::shared_ptr<Texture2D> picture;
        int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;  // texels changed since the last refresh
    };
    struct Cover {
        MeshRenderer* renderer = nullptr;
        int ground = -1;  // -1: on no ground (yet)
        Vector3 at{};     // where it left its cover
        Color colour;     // rgb and height
    };
    int GroundAt(const Vector3& world) const;
    void Deposit(Ground& g, const Cover& c, float sign);
    void Attach(size_t cover);
    bool IsGround(const MeshRenderer* r) const;

    std::vector<Ground> grounds_;
    std::vector<Cover> covers_;
    std::vector<size_t> freeCovers_;
};

} // namespace furrow
