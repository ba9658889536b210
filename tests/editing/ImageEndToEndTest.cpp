// Pictures built into a movie by the image commands, exported and played in
// an independent player: a clip of frames changes picture when its delays
// say, and a dropped bitmap shows at its pixel size.

#include "EditingFixture.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/ImageCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/SymbolCommands.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"
#include "support/SwfPlayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ImageEndToEnd : public EditingFixture
{
protected:
    void SetUp() override
    {
        KESTRAVA_REQUIRE_SWF_PLAYER();
        EditingFixture::SetUp();
    }

    CBitmapItem* StoredBitmap(QRgb colour)
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        auto ownedItem = CreateBitmapItemFromImage(picture);
        CBitmapItem* item = ownedItem.get();
        GetCurrentMovie()->AddBitmap(std::move(ownedItem));
        return item;
    }
};

TEST_F(ImageEndToEnd, AClipOfFramesAndADroppedBitmapPlayAsBuilt)
{
    CMovieModel* movie = GetCurrentMovie();
    movie->m_frameRate = 12;
    // Red for 20 hundredths (two frames at 12 a second), then blue.
    const std::vector<CBitmapItem*> frames = {StoredBitmap(qRgb(255, 0, 0)), StoredBitmap(qRgb(0, 0, 255))};
    CTimelineModel* clip = CreateClipFromImageFrames(frames, *movie, {20, 10});
    ASSERT_NE(clip, nullptr);
    const int clipId = AddSymbolToMovie(NewSymbolInstance(CElementRef::MovieClip, clip->m_id, 0, 0));
    ASSERT_GT(clipId, 0);
    ASSERT_NE(PlaceLibraryItem(clipId, 100, 100, false), nullptr);
    // A green bitmap dropped with its centre at (250, 100).
    SetCurrentViewport(0, 0, 0, 0, 1, 0);
    PlaceLibraryItemOnStage(StoredBitmap(qRgb(0, 160, 0))->m_id, CElementRef::Bitmap, 250, 100);

    const std::string path = MakeTestFolder() + "/pictures.swf";
    CMessageBoxCapture boxes;
    ASSERT_TRUE(ExportMovie(movie, path.c_str(), nullptr, 0, 0));
    EXPECT_TRUE(boxes.Texts().empty());
    const struct
    {
        int frames;
        QRgb clip;
    } cases[] = {{2, qRgb(255, 0, 0)}, {3, qRgb(0, 0, 255)}};
    for (const auto& c : cases) {
        SwfPlayOptions options;
        options.frames = c.frames;
        const SwfPlayResult shown = PlaySwf(QString::fromStdString(path), options);
        ASSERT_TRUE(shown.error.isEmpty()) << shown.error.toStdString();
        EXPECT_TRUE(ColorNear(shown.screenshot, 100, 100, c.clip)) << "frame " << c.frames;
        // The clip's picture is 40 x 30 around its centre.
        EXPECT_TRUE(ColorNear(shown.screenshot, 118, 113, c.clip)) << "frame " << c.frames;
        EXPECT_TRUE(ColorNear(shown.screenshot, 123, 100, qRgb(255, 255, 255))) << "frame " << c.frames;
        EXPECT_TRUE(ColorNear(shown.screenshot, 250, 100, qRgb(0, 160, 0))) << "frame " << c.frames;
        EXPECT_TRUE(ColorNear(shown.screenshot, 231, 86, qRgb(0, 160, 0))) << "frame " << c.frames;
        EXPECT_TRUE(ColorNear(shown.screenshot, 250, 118, qRgb(255, 255, 255))) << "frame " << c.frames;
    }
}

} // namespace
