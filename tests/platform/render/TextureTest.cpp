/*
 * Checks pictures held in memory: PNG encoding and decoding, pixel access, the area handed to the
 * renderer, and loading by resource path. Pixel edits gather unseen until Apply, which raises the
 * revision and releases their bounding rectangle, and TakeAppliedRect hands that rectangle over
 * once. Pattern supplies the pictures wherever a misplaced pixel must show. The resource root is
 * shared by the whole program, so the test that changes it puts it back at its end.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/scene/RenderTexture.h"
#include "platform/render/scene/Texture2D.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include "support/TempFolder.h"

using namespace furrow;

namespace {
// A picture whose every pixel differs, so any swap of rows, columns or
// channels shows.
std::shared_ptr<Texture2D> Pattern(int w, int h) {
    auto t = Texture2D::Create(w, h);
    // No channel overflows its byte at the sizes used here: at 16 by 16 the largest value of y *
    // 11 is 165, and alpha runs down from 255 to 240.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, Color::FromColor32({static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11),
                                                  static_cast<uint8_t>((x + y) * 3), static_cast<uint8_t>(255 - x)}));
    t->Apply();
    return t;
}
} // namespace

TEST(Texture2D, PngRoundTripKeepsEveryPixelAndTheOrientation) {
    auto a = Pattern(13, 9);  // odd sizes catch row-stride mistakes
    std::vector<uint8_t> png = a->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // LoadImage keeps the texture's size by default and refuses a picture of another size, so the
    // target is made 13 by 9 to match.
    auto b = Texture2D::Create(13, 9);
    ASSERT_TRUE(b->LoadImage(png));
    EXPECT_EQ(a->GetPixels32(), b->GetPixels32());
    // Pixel (0, 0) is the bottom left: it is the first pixel of the PNG's last row.
    auto c = Texture2D::Create(1, 1);
    // Passing false lets the 1 by 1 texture grow to the picture's size. Comparing a single known
    // corner ties the orientation down on its own.
    ASSERT_TRUE(c->LoadImage(png, false));
    EXPECT_EQ(c->GetPixel(0, 0).ToColor32(), a->GetPixel(0, 0).ToColor32());
}

TEST(Texture2D, BadPngDataFailsAndLeavesThePictureAlone) {
    std::vector<uint8_t> good = Pattern(16, 16)->EncodeToPNG();
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // A PNG opens with a fixed signature of 8 bytes, so this input looks like a PNG but holds no
    // header or pixels.
    std::vector<uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    std::vector<uint8_t> damaged = good;
    // Flips bits in 24 bytes from the middle on. The length and the signature stay as they were,
    // so the damage can only be noticed by looking at the contents.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 24; ++i) damaged[i] ^= 0x5a;
    std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'};
    // A well-formed PNG with the right height but half the width. The loop expects it to be
    // refused for its size alone, and the last part of the test loads the same bytes with resizing
    // allowed.
    std::vector<uint8_t> wrongSize = Pattern(8, 16)->EncodeToPNG();
    struct Case { const char* what; const std::vector<uint8_t>* bytes; };
    const std::vector<uint8_t> empty;
    const Case cases[] = {{"empty", &empty}, {"text", &text}, {"signature only", &signatureOnly},
                          {"truncated", &truncated}, {"damaged", &damaged}, {"wrong size", &wrongSize}};
    for (const Case& c : cases) {
        auto t = Texture2D::Create(16, 16);
        // The fill is a known colour that each refused load must leave exactly as it was; a
        // decoder that wrote rows before finding the fault would show at pixel (3, 3).
        t->Fill(Color(0.25f, 0.5f, 0.75f, 1));
        // A new capture for each case, so that a line logged for an earlier input cannot satisfy
        // the check below.
        LogCapture log;
        EXPECT_FALSE(t->LoadImage(*c.bytes)) << c.what;
        EXPECT_EQ(t->width(), 16) << c.what;
        EXPECT_EQ(t->GetPixel(3, 3), Color(0.25f, 0.5f, 0.75f, 1)) << c.what;
        EXPECT_FALSE(log.lines.empty()) << c.what << ": a refused picture says why";
    }
    // Without keepSize the texture takes the picture's size.
    auto t = Texture2D::Create(16, 16);
    ASSERT_TRUE(t->LoadImage(wrongSize, false));
    EXPECT_EQ(t->width(), 8);
    EXPECT_EQ(t->height(), 16);
}

TEST(Texture2D, PixelsReadBackExactlyAndAddressingFollowsTheWrapMode) {
    auto t = Texture2D::Create(4, 4);
    const Color odd(0.3f, 0.123456f, 0.9f, 0.01f);  // not representable in 8 bits
    t->SetPixel(1, 2, odd);
    EXPECT_EQ(t->GetPixel(1, 2), odd);

    struct Case { TextureWrapMode mode; int x, y; int ex, ey; };
    const Case cases[] = {
        {TextureWrapMode::Clamp, -1, 0, 0, 0},  {TextureWrapMode::Clamp, 4, 3, 3, 3},
        {TextureWrapMode::Clamp, 2, -9, 2, 0},  {TextureWrapMode::Repeat, -1, 0, 3, 0},
        {TextureWrapMode::Repeat, 4, 5, 0, 1},  {TextureWrapMode::Repeat, -5, -4, 3, 0},
    };
    // Pixels are stored row by row, so (ex, ey) sits at ey * 4 + ex. Repeat must wrap negative
    // coordinates upwards: x = -5 becomes 3, where the plain C++ remainder would give -1. The
    // picture is made anew for each case because SetPixel overwrites one of its pixels.
    for (const Case& c : cases) {
        auto p = Pattern(4, 4);
        p->wrapMode = c.mode;
        EXPECT_EQ(p->GetPixel(c.x, c.y), p->pixels()[static_cast<size_t>(c.ey * 4 + c.ex)]) << c.x << "," << c.y;
        p->SetPixel(c.x, c.y, odd);
        EXPECT_EQ(p->pixels()[static_cast<size_t>(c.ey * 4 + c.ex)], odd) << c.x << "," << c.y;
    }
}

TEST(Texture2D, OnlyTheAppliedAreaGoesToTheRenderer) {
    auto t = Texture2D::Create(256, 256);
    int x, y, w, h;
    EXPECT_FALSE(t->TakeAppliedRect(x, y, w, h)) << "a new picture has no changes (the renderer uploads it whole)";
    t->SetPixel(10, 20, Color::red());
    t->SetPixel(14, 22, Color::red());
    EXPECT_FALSE(t->TakeAppliedRect(x, y, w, h)) << "nothing before Apply";
    uint32_t rev = t->revision();
    t->Apply();
    EXPECT_GT(t->revision(), rev);
    t->SetPixel(200, 200, Color::red());  // after Apply: waits for the next one
    ASSERT_TRUE(t->TakeAppliedRect(x, y, w, h));
    // The rectangle bounds both edits, with both ends counted: columns 10 to 14 make 5 and rows 20
    // to 22 make 3. The pixel at (200, 200) was set after Apply and must not stretch it.
    EXPECT_EQ(x, 10); EXPECT_EQ(y, 20); EXPECT_EQ(w, 5); EXPECT_EQ(h, 3);
    EXPECT_FALSE(t->TakeAppliedRect(x, y, w, h));
    t->Apply();
    ASSERT_TRUE(t->TakeAppliedRect(x, y, w, h));
    EXPECT_EQ(x, 200); EXPECT_EQ(w, 1);
    // A resize reports the whole new picture.
    t->Reinitialize(64, 32);
    ASSERT_TRUE(t->TakeAppliedRect(x, y, w, h));
    EXPECT_EQ(w * h, 64 * 32);
}

TEST(Texture2D, WholePictureSettersRefuseTheWrongCount) {
    auto t = Texture2D::Create(2, 2);
    t->Fill(Color::blue());
    // A 2 by 2 picture needs four pixels, so three are refused and the blue fill stays.
    std::vector<Color32> three(3, Color32{1, 2, 3, 4});
    EXPECT_FALSE(t->SetPixels32(three));
    EXPECT_EQ(t->GetPixel(1, 1), Color::blue());
    std::vector<Color32> four(4, Color32{255, 0, 0, 255});
    EXPECT_TRUE(t->SetPixels32(four));
    EXPECT_EQ(t->GetPixel(1, 1), Color::red());
}

TEST(Texture, ResourcePathsGiveOneSharedTextureAndRefuseEscapes) {
    Engine engine;  // fresh caches
    namespace fs = std::filesystem;
    furrow::test::TempFolder tmp("tex");
    const fs::path& root = tmp.path();
    fs::create_directories(root / "Textures");
    fs::create_directories(root / "RenderTextures");
    auto png = Pattern(5, 3)->EncodeToPNG();
    std::ofstream(root / "Textures/ground.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(root / "RenderTextures/mirror.json") << R"({"width": 128, "height": 64})";
    std::ofstream(root / "RenderTextures/bad.json") << R"({"width": 128, "heigth": 64})";
    fs::path old = Resources::Root();
    Resources::SetRoot(root);
    LogCapture log;
    auto a = Texture::Load("Textures/ground");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width(), 5);
    // Compares the pointers, not the pixels: the second load must return the very same texture.
    EXPECT_EQ(a, Texture::Load("Textures/ground"));
    auto rt = std::dynamic_pointer_cast<RenderTexture>(Texture::Load("RenderTextures/mirror"));
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->width(), 128);
    EXPECT_EQ(rt->height(), 64);
    EXPECT_FALSE(Texture::Load("RenderTextures/bad")) << "a misspelt field is refused";
    EXPECT_FALSE(Texture::Load("../Textures/ground"));
    EXPECT_FALSE(Texture::Load("/etc/passwd"));
    EXPECT_FALSE(Texture::Load("Textures/missing"));
    // Nothing restores the root if an ASSERT above ends the test early, so later steps that can
    // stop the test belong after this line.
    Resources::SetRoot(old);
}

// A picture from outside the game is held to a size before anything of it
// is decoded: a PNG wider or taller than the limit is refused as it stands.
TEST(Texture2D, APictureOverTheSideLimitIsRefusedFromItsHeader) {
    auto big = Texture2D::Create(1030, 4);
    auto png = big->EncodeToPNG();
    auto tex = Texture2D::Create(1, 1);
    // Resizing is allowed here, so the 1 by 1 texture does not cause the refusal; the width of
    // 1030 against the limit of 1024 does. The next load shows that the limit itself is still
    // accepted.
    EXPECT_FALSE(tex->LoadImage(png, false, 1024));
    EXPECT_EQ(tex->width(), 1);
    EXPECT_TRUE(tex->LoadImage(png, false, 1030));
    EXPECT_EQ(tex->width(), 1030);
}
