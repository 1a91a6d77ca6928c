#include "FieldworkFixture.h"

#include "platform/core/Log.h"
#include <fstream>

using namespace furrow;
using namespace furrow::test;

namespace {

class GroundFileTest : public FieldworkTest {
protected:
    std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Png(int w, int h, const Color& c) {
        auto t = Texture2D::Create(w, h);
        t->Fill(c);
        return t->EncodeToPNG();
    }
};

} // namespace

TEST_F(GroundFileTest, AFieldWithoutAFileStartsFromTheDefaultAndWritesItAtOnce) {
    Farm* f = MakeField(3);
    Tick();
    EXPECT_EQ(f->GroundFileName(), "/map0_farm3");
    ASSERT_TRUE(std::filesystem::exists(GroundFile(3)));
    auto t = Texture2D::Create(256, 256);
    ASSERT_TRUE(t->LoadImage(ReadFile(GroundFile(3))));
    EXPECT_EQ(CountColor(*t, BasicPainting::kDefaultColor), 256 * 256);
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kDefaultColor), 256 * 256);
    for (auto& e : std::filesystem::directory_iterator(data / "persistent"))
        EXPECT_EQ(e.path().filename(), "map0_farm3") << "no temporary file is left";
}

TEST_F(GroundFileTest, WorkedGroundComesBackAfterAReload) {
    Level::SetFarmPaintedPixels(0, 0);
    Farm* f = MakeField(0, false, {0, 0, 0});
    Tick();
    painter->Stamp(*f, *MakePoint({20, 0, 20}), 0, 10);
    f->SaveControlTexture();
    Destroy(f->gameObject());
    Tick();
    Farm* again = MakeField(0, false, {0, 0, 0});
    Tick();
    EXPECT_EQ(CountColor(*again->tmpTexture, BasicPainting::kPlowColor), 21 * 21);
    EXPECT_EQ(again->paintedPixels, 21 * 21) << "the count resumes from its key";
    EXPECT_FALSE(again->fileData.empty());
    EXPECT_EQ(painter->Stamp(*again, *MakePoint({20, 0, 20}), 0, 10), 0) << "worked ground is not counted again";
}

TEST_F(GroundFileTest, AnUnreadableFileIsMovedAsideAndTheFieldStartsFresh) {
    std::vector<uint8_t> good = Png(256, 256, BasicPainting::kPlowColor);
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::string text = "not a picture at all";
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    std::vector<Case> cases = {
        {"truncated", truncated},
        {"not a PNG", std::vector<uint8_t>(text.begin(), text.end())},
        {"wrong size", Png(64, 64, BasicPainting::kPlowColor)},
        {"empty", {}},
    };
    int id = 0;
    for (Case& c : cases) {
        WriteFile(GroundFile(id), c.bytes);
        LogCapture log;
        Farm* f = MakeField(id, false, {1000.0f * id, 0, 0});
        Tick();
        EXPECT_TRUE(log.Contains("ground file")) << c.what;
        EXPECT_TRUE(log.Contains("moved aside")) << c.what;
        EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kDefaultColor), 256 * 256) << c.what;
        auto aside = GroundFile(id);
        aside += ".unreadable";
        EXPECT_EQ(ReadFile(aside), c.bytes) << c.what << ": the bad bytes are kept";
        auto fresh = Texture2D::Create(256, 256);
        EXPECT_TRUE(fresh->LoadImage(ReadFile(GroundFile(id)))) << c.what << ": a good file replaces it";
        ++id;
    }
}

TEST_F(GroundFileTest, AGroundFileThatIsALinkIsNotFollowed) {
    std::filesystem::path outside = data / "outside.png";
    WriteFile(outside, Png(256, 256, BasicPainting::kSeedColor));
    std::filesystem::create_directories(GroundFile(2).parent_path());
    std::filesystem::create_symlink(outside, GroundFile(2));
    LogCapture log;
    Farm* f = MakeField(2);
    Tick();
    EXPECT_TRUE(log.Contains("not a plain file"));
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kDefaultColor), 256 * 256);
    EXPECT_FALSE(std::filesystem::is_symlink(GroundFile(2)));
    auto t = Texture2D::Create(256, 256);
    ASSERT_TRUE(t->LoadImage(ReadFile(outside)));
    EXPECT_EQ(CountColor(*t, BasicPainting::kSeedColor), 256 * 256) << "the link's target is left alone";
}

TEST_F(GroundFileTest, FieldsSharingASceneTextureKeepTheirOwnGround) {
    auto shared = Texture2D::Create(256, 256);
    shared->Fill(BasicPainting::kDefaultColor);
    WriteFile(GroundFile(0), Png(256, 256, BasicPainting::kPlowColor));
    Farm* a = MakeField(0, false, {0, 0, 0});
    Farm* b = MakeField(1, false, {500, 0, 0});
    a->targetTexture = shared;
    b->targetTexture = shared;
    Tick();
    EXPECT_EQ(CountColor(*a->tmpTexture, BasicPainting::kPlowColor), 256 * 256);
    EXPECT_EQ(CountColor(*b->tmpTexture, BasicPainting::kDefaultColor), 256 * 256);
    EXPECT_EQ(CountColor(*shared, BasicPainting::kDefaultColor), 256 * 256) << "the scene's texture is left alone";
}
