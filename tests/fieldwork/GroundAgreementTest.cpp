// A field's status, painted count and ground picture agree whenever the game
// stopped, and a field can always be finished.
#include "FieldworkFixture.h"

#include "platform/core/Log.h"
#include "platform/render/scene/PngCodec.h"

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace furrow;
using namespace furrow::test;

namespace {

class GroundAgreementTest : public FieldworkTest {
protected:
    // Stamps of half-width 15 side by side over the field (at the origin),
    // row after row, until the count reaches `target` or the step completes.
    void PaintUntil(Farm& f, int target, int color_id = 0) {
        const int status = f.Status();
        for (int py = 15; py < 256; py += 31)
            for (int px = 15; px < 256; px += 31) {
                if (f.paintedPixels >= target || f.Status() != status) return;
                Vector3 at{(static_cast<float>(px) + 0.5f) * 82.0f / 256.0f, 0,
                           (static_cast<float>(py) + 0.5f) * 82.0f / 256.0f};
                painter->Stamp(f, *MakePoint(at), color_id, 15);
            }
    }
    // Paints on until the status changes; false when a whole pass over the
    // field counts nothing more (the field is locked).
    bool Finish(Farm& f, int color_id = 0) {
        const int status = f.Status();
        for (int pass = 0; pass < 3 && f.Status() == status; ++pass) {
            const int before = f.paintedPixels;
            PaintUntil(f, 1 << 30, color_id);
            if (f.Status() == status && f.paintedPixels == before) return false;
        }
        return f.Status() != status;
    }
    static int Shown(const Farm& f, const Color& c) { return CountColor(*f.tmpTexture, c); }
};

} // namespace

// The game is killed in the frame in which ploughing completes, after the
// step's stamp and before the frame's keys are written: the next opening
// finds the field as the last save left it, and ploughing finishes it.
TEST_F(GroundAgreementTest, AKillInTheFrameOfACompletionLeavesAFieldThatCanBeFinished) {
    const std::filesystem::path store = data / "prefs.sqlite";
    engine.reset();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!KeyStore::Open(store)) _exit(3);
        engine = std::make_unique<Engine>();
        painter = GameObject::Create("Painter")->AddComponent<BasicPainting>();
        Farm* f = MakeField(0, false, {0, 0, 0});
        Tick();
        PaintUntil(*f, 40000);
        f->SaveControlTexture();  // the save of a pause
        KeyStore::Commit();
        StoreFiles::Flush();
        PaintUntil(*f, 1 << 30);  // on to the completion
        if (f->Status() != 1) _exit(4);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);

    ASSERT_TRUE(KeyStore::Open(store));
    engine = std::make_unique<Engine>();
    painter = GameObject::Create("Painter")->AddComponent<BasicPainting>();
    Farm* f = MakeField(0, false, {0, 0, 0});
    Tick();
    EXPECT_EQ(f->Status(), 0);
    EXPECT_GE(f->paintedPixels, 40000);
    EXPECT_LT(f->paintedPixels, 44000);
    EXPECT_EQ(f->paintedPixels, Shown(*f, BasicPainting::kPlowColor)) << "count and picture agree";
    EXPECT_EQ(Level::GetFarmPaintedPixels(0), f->paintedPixels);
    EXPECT_TRUE(Finish(*f)) << "the field is locked at " << f->paintedPixels << " pixels";
    EXPECT_EQ(f->Status(), 1);
    KeyStore::Close();
}

// The store is lost (moved aside as damaged, or the keys reset) while the
// ground files stay: the fields start as the store's defaults say, on the
// ground such a field has, and can be worked again.
TEST_F(GroundAgreementTest, GroundFilesOfALostStoreGiveWayToTheStatusesThatStart) {
    Farm* f = MakeField(0, false, {0, 0, 0});
    Tick();
    ASSERT_TRUE(Finish(*f));
    ASSERT_EQ(f->Status(), 1);
    Written();
    Destroy(f->gameObject());
    Tick();
    KeyStore::ResetInMemory();  // defaults: field 0 unploughed

    Farm* again = MakeField(0, false, {0, 0, 0});
    Tick();
    EXPECT_EQ(again->Status(), 0);
    EXPECT_EQ(again->paintedPixels, 0);
    EXPECT_EQ(Shown(*again, BasicPainting::kPlowColor), 0) << "the ploughed ground of the lost game is gone";
    EXPECT_EQ(Shown(*again, BasicPainting::kDefaultColor), 256 * 256);
    EXPECT_TRUE(Finish(*again)) << "locked at " << again->paintedPixels;
}

// Each status meets the ground file of every other: a file whose note is the
// saved status gives its count; any other gives way to the ground the saved
// status starts from, with nothing counted. Files of an earlier version (no
// note) are read as pictures and counted by what they show.
TEST_F(GroundAgreementTest, TheGroundFileAndTheSavedStatusAreBroughtToAgree) {
    struct Case {
        int saved;             // status in the store
        const char* note;      // the file's note (null: none)
        Color picture;         // what the file shows
        int pixels;            // painted count in the store
        Color ground;          // the ground the field starts on
        int count;             // its painted count
    };
    const Color plow = BasicPainting::kPlowColor, seed = BasicPainting::kSeedColor,
                none = BasicPainting::kDefaultColor;
    const Case cases[] = {
        {0, "status 1 pixels 0", plow, 43000, none, 0},     // ploughing completed, its status lost
        {1, "status 2 pixels 0", seed, 44100, plow, 0},     // sowing completed, its status lost
        {2, "status 1 pixels 0", plow, 0, seed, 0},         // sown, the picture of the ploughed field
        {0, "status 0 pixels 0", none, 12000, none, 0},     // painted after the last save
        {1, "status 1 pixels 0", plow, 500, plow, 0},
        {0, nullptr, plow, 30000, plow, 55000},             // an old file that shows a finished step
        {0, nullptr, none, 30000, none, 0},                 // an old file behind its count
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(id));
        auto t = Texture2D::Create(256, 256);
        t->Fill(c.picture);
        std::vector<PngCodec::Text> notes;
        if (c.note) notes.push_back({Farm::kGroundNote, c.note});
        auto png = PngCodec::Encode(Texture2D::RowsRGBA8(t->pixels(), 256, 256), 256, 256, notes);
        std::filesystem::create_directories(GroundFile(id).parent_path());
        std::ofstream(GroundFile(id), std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                              static_cast<std::streamsize>(png.size()));
        Level::SetFarmStatus(id, c.saved);
        Level::SetFarmPaintedPixels(id, c.pixels);
        Farm* f = MakeField(id, false, {1000.0f * static_cast<float>(id), 0, 0});
        Tick();
        EXPECT_EQ(Shown(*f, c.ground), 256 * 256);
        EXPECT_EQ(f->paintedPixels, c.count);
        EXPECT_EQ(Level::GetFarmPaintedPixels(id), c.count);
        ++id;
    }
}

// The note is written with the picture and read back exactly; notes of any
// other form are not the game's.
TEST_F(GroundAgreementTest, GroundNotesReadBackAsWrittenAndOthersAreRefused) {
    for (Farm::GroundNote n : {Farm::GroundNote{0, 0}, {2, 43999}, {4, 65536}}) {
        auto back = Farm::ParseGroundNote(Farm::FormatGroundNote(n));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->status, n.status);
        EXPECT_EQ(back->pixels, n.pixels);
    }
    for (const char* bad : {"", "status 5 pixels 0", "status 1", "status 1 pixels 65537", "status -1 pixels 3",
                            "status 1 pixels 12 ", "status 01234567 pixels 1", "pixels 3 status 1"})
        EXPECT_FALSE(Farm::ParseGroundNote(bad)) << bad;
}

// A save writes only the fields whose picture, status or count changed since
// their file was last written or read.
TEST_F(GroundAgreementTest, ASaveWritesOnlyTheGroundsThatChanged) {
    Farm* a = MakeField(0, false, {0, 0, 0});
    Farm* b = MakeField(1, false, {1000, 0, 0});
    Tick();
    Written();
    const auto before = StoreFiles::Done().written;
    a->SaveControlTexture();
    b->SaveControlTexture();
    Written();
    EXPECT_EQ(StoreFiles::Done().written, before) << "nothing changed";
    painter->Stamp(*a, *MakePoint({10, 0, 10}), 0, 5);
    a->SaveControlTexture();
    b->SaveControlTexture();
    Written();
    EXPECT_EQ(StoreFiles::Done().written, before + 1) << "only the painted field";
    Level::SetFarmStatus(1, 4);
    b->SaveControlTexture();
    Written();
    EXPECT_EQ(StoreFiles::Done().written, before + 2) << "a status that changed is noted with its ground";
}
