/*
 * Checks what a field does with the ground file it meets when it starts: none, a good one, damaged
 * bytes, a link, or a folder that is itself a link. What a case needs on disk is put in place
 * first, then MakeField and Tick follow, since the field does not start, and so does not read,
 * before the tick. Results are looked for on two sides, the colours in tmpTexture and the files
 * left on disk. Ground files are written on another thread, so Written() has to come before a new
 * one is read back.
 */
#include "FieldworkFixture.h"

#include "platform/core/Log.h"
#include <algorithm>
#include <fstream>

using namespace furrow;
using namespace furrow::test;

namespace {

class GroundFileTest : public FieldworkTest {
protected:
    // A file that cannot be opened gives an empty vector, the same as a file with no bytes.
    std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Makes the parent folder first, as an ofstream does not create one. The stream is a
    // temporary, closed at the end of the statement, so the bytes are in the file before a field
    // is made.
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
    Written();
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
    // Starts the stored count at zero so that the 21 * 21 expected below comes from the one stamp.
    Level::SetFarmPaintedPixels(0, 0);
    Farm* f = MakeField(0, false, {0, 0, 0});
    Tick();
    // Half-width 10 paints 10 + 1 + 10 = 21 pixels a side, 441 in all. The point lies near pixel
    // 62 (20 * 256 / 82), far enough from the edge for the whole square to fit.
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
    // The first half keeps a valid PNG beginning, so the damage shows only once decoding is under
    // way.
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
        // A new capture for each case, so a message from an earlier case cannot satisfy the checks
        // of this one.
        LogCapture log;
        Farm* f = MakeField(id, false, {1000.0f * id, 0, 0});
        Tick();
        EXPECT_TRUE(log.Contains("ground file")) << c.what;
        EXPECT_TRUE(log.Contains("moved aside")) << c.what;
        EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kDefaultColor), 256 * 256) << c.what;
        auto aside = GroundFile(id);
        // Path += appends to the file name itself; / would make it a child of the ground file.
        aside += ".unreadable";
        EXPECT_EQ(ReadFile(aside), c.bytes) << c.what << ": the bad bytes are kept";
        Written();
        auto fresh = Texture2D::Create(256, 256);
        EXPECT_TRUE(fresh->LoadImage(ReadFile(GroundFile(id)))) << c.what << ": a good file replaces it";
        ++id;
    }
}

TEST_F(GroundFileTest, AGroundFileThatIsALinkIsNotFollowed) {
    std::filesystem::path outside = data / "outside.png";
    // A good picture of the right size, so the link is the one reason to refuse it, and seed
    // colour on the field would show that it was followed.
    WriteFile(outside, Png(256, 256, BasicPainting::kSeedColor));
    std::filesystem::create_directories(GroundFile(2).parent_path());
    std::filesystem::create_symlink(outside, GroundFile(2));
    LogCapture log;
    Farm* f = MakeField(2);
    Tick();
    EXPECT_TRUE(log.Contains("is a link"));
    EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kDefaultColor), 256 * 256);
    f->SaveControlTexture();
    EXPECT_TRUE(std::filesystem::is_symlink(GroundFile(2))) << "the link is left where it is";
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
    // Set before the tick, while the field has not started. Field 0 loads ploughed ground from its
    // file, so painting straight into the shared texture would show up in field 1 too.
    a->targetTexture = shared;
    b->targetTexture = shared;
    Tick();
    EXPECT_EQ(CountColor(*a->tmpTexture, BasicPainting::kPlowColor), 256 * 256);
    EXPECT_EQ(CountColor(*b->tmpTexture, BasicPainting::kDefaultColor), 256 * 256);
    EXPECT_EQ(CountColor(*shared, BasicPainting::kDefaultColor), 256 * 256) << "the scene's texture is left alone";
}

// The persistent folder replaced by a link to a folder of the player's: the
// fields play on their default ground, and neither opening nor saving reads,
// writes, renames or removes anything there.
TEST_F(GroundFileTest, APersistentFolderThatIsALinkIsNeitherReadNorWritten) {
    std::filesystem::path theirs = data / "their_pictures";
    std::filesystem::create_directories(theirs);
    // Each field has a different temptation: field 0 finds bytes it would move aside, field 1 a
    // picture it would load, and field 2 no file, where it would write one.
    WriteFile(theirs / "map0_farm0", {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'});
    WriteFile(theirs / "map0_farm1", Png(256, 256, BasicPainting::kSeedColor));
    // The name must be free, because create_directory_symlink throws if something is already
    // there.
    std::filesystem::remove_all(data / "persistent");
    std::filesystem::create_directory_symlink(theirs, data / "persistent");
    // Gives name and size, such as "map0_farm0:9", so an added, removed, renamed or resized file
    // changes the list. Sorted because directory order is unspecified.
    auto listing = [&] {
        std::vector<std::string> all;
        for (auto& e : std::filesystem::directory_iterator(theirs))
            all.push_back(e.path().filename().string() + ":" + std::to_string(ReadFile(e.path()).size()));
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto before = listing();

    LogCapture log;
    Farm* fields[3] = {MakeField(0, false, {0, 0, 0}), MakeField(1, false, {500, 0, 0}), MakeField(2, false, {1000, 0, 0})};
    Tick();
    // Changes field 0's ground so that the save below has something new to write.
    painter->Stamp(*fields[0], *MakePoint({20, 0, 20}), 0, 10);
    for (Farm* f : fields) f->SaveControlTexture();
    for (Farm* f : fields) EXPECT_EQ(CountColor(*f->tmpTexture, BasicPainting::kSeedColor), 0) << "not read through the link";
    EXPECT_EQ(listing(), before);
    EXPECT_TRUE(std::filesystem::is_symlink(data / "persistent"));
    EXPECT_TRUE(log.Contains("is a link"));
    int said = 0;
    // The comparison adds 1 for a line that mentions the folder and 0 otherwise.
    for (const std::string& l : log.lines) said += l.find("persistent") != std::string::npos;
    EXPECT_EQ(said, 1) << "said once, not for every field and save";
}

TEST_F(GroundFileTest, ASecondUnreadableFileKeepsTheFirstCopy) {
    const std::vector<uint8_t> first = {'o', 'n', 'e'}, second = {'t', 'w', 'o'};
    WriteFile(GroundFile(0), first);
    MakeField(0, false, {0, 0, 0});
    Tick();
    // Waits for the fresh file that replaces the first bad one; written later, it could overwrite
    // the second bad bytes put there below.
    Written();
    Destroy(GameObject::Find("Field0"));
    Tick();
    WriteFile(GroundFile(0), second);
    MakeField(0, false, {0, 0, 0});
    Tick();
    auto aside = GroundFile(0);
    aside += ".unreadable";
    auto aside1 = aside;
    aside1 += "-1";
    EXPECT_EQ(ReadFile(aside), first);
    EXPECT_EQ(ReadFile(aside1), second);
}
