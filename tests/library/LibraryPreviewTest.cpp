// The Library pane's previews on a real stage view over a movie document:
// symbols in the player control (without a web engine: the control records
// what it was asked), bitmaps in the image control, sounds through the sound
// player into a counting null audio device.

#include "LibraryPaneFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/ElementAdders.h"
#include "editing/LibraryItemCommands.h"
#include "editing/SceneCommands.h"
#include "editing/SymbolCommands.h"
#include "editing/ToolCommands.h"
#include "library/ImageCtr.h"
#include "library/LibraryPreview.h"
#include "library/LibraryTreeList.h"
#include "library/LibraryTreeModel.h"
#include "library/sound/SoundPlayer.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/Mordalen.h"
#include "mordalen/MovieDesc.h"
#include "mordalen/SpriteDesc.h"
#include "mordalen/sound/SoundObject.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/media/MediaResults.h"
#include "support/NullAudioDevice.h"
#include "platform/media/FilterGraph.h"
#include "swf/ui/ShockwaveFlash.h"
#include "support/TestData.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

namespace {

// A sound device that refuses the sound, or takes it and then fails.
class CBrokenAudioDevice final : public IAudioDevice
{
public:
    // The two results pick the failure: a failing open refuses the sound at the start, while S_OK
    // with a failing write accepts it and breaks during playback.
    CBrokenAudioDevice(HRESULT open, HRESULT write) : m_open(open), m_write(write) {}
    HRESULT Open(const WAVEFORMATEX&) override { return m_open; }
    void Start() override {}
    void Pause() override {}
    HRESULT Write(const BYTE*, size_t) override { return m_write; }
    // Gives the write's result too, so the failure also shows when the player waits for the device
    // to finish.
    HRESULT Drain() override { return m_write; }
    void Abort() override {}
    void Reset() override {}

private:
    const HRESULT m_open, m_write;
};

TEST(ImageCtrGeometry, APictureFitsCentredAndKeepsItsShape)
{
    // The scale is the smaller of the two side ratios and at most 1. 400 x 100 in 200 x 60 gives
    // min(0.5, 0.6), so 200 x 50 with 5 pixels above. 100 x 300 gives 0.2, so 20 x 60 with 90 to
    // the left. 40 x 20 is not enlarged, just centred at (80, 20).
    const struct
    {
        QSize image, area;
        QRect drawn;
    } cases[] = {
        {{40, 20}, {200, 60}, {80, 20, 40, 20}},
        {{400, 100}, {200, 60}, {0, 5, 200, 50}},
        {{100, 300}, {200, 60}, {90, 0, 20, 60}},
        {{200, 60}, {200, 60}, {0, 0, 200, 60}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CImageCtr::ImageRect(c.image, c.area), c.drawn) << c.image.width() << "x" << c.image.height();
}

TEST(ImageCtrPainting, ThePictureIsDrawnOnTheBackColour)
{
    CImageCtr control;
    control.resize(200, 60);
    // Drawn at half size this covers rows 5 to 54 of the control, so rows 2 and 57 show the
    // background and row 30 the picture.
    QImage red(400, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The colour has red in its lowest byte, as a Windows COLORREF does, the reverse of Qt's
    // order.
    control.SetImage(red, 0xFF0000); // blue
    const QImage shown = control.grab().toImage();
    EXPECT_EQ(shown.pixelColor(100, 2), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(100, 30), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(100, 57), QColor(Qt::blue));
    // Changes the colour without setting the image again; the next grab must already paint with
    // it.
    control.SetBackColor(0x00FF00);
    EXPECT_EQ(control.grab().toImage().pixelColor(100, 2), QColor(Qt::green));
}

class LibraryPreview : public LibraryPaneFixture
{
protected:
    void SetUp() override
    {
        LibraryPaneFixture::SetUp();
        // Points the control at a folder without a player, so it just keeps a record of the calls
        // that the tests read back.
        CShockwaveflash::SetPlayerFolder(CString(MakeTestFolder().c_str()) + "/NoPlayer");
        // The lambda holds its own share of the tally, and the devices it makes all add to that
        // one count, which outlives them.
        SetAudioDeviceFactory([tally = m_tally] { return std::make_unique<CNullAudioDevice>(tally); });
        // Borrowed: the preview belongs to m_library, which lives as long as the fixture.
        m_preview = m_library.GetPreview();
    }
    void TearDown() override
    {
        // The factory and the player folder are set outside the fixture's own objects, so they are
        // put back here; otherwise they would carry over into later tests.
        SetAudioDeviceFactory(nullptr);
        CShockwaveflash::SetPlayerFolder(CString());
        LibraryPaneFixture::TearDown();
    }

    // A symbol of the kind whose one layer shows a box (by default 40 by 40
    // from the symbol's registration point) on each of its frames from one
    // keyframe.
    int NewSymbol(int kind, const char* name, int frames, QRect box = QRect(0, 0, 40, 40))
    {
        // Kinds other than MovieClip, a button among them, get a graphic timeline.
        const int timelineKind = kind == CElementRef::MovieClip ? CTimelineModel::MovieClip : CTimelineModel::Graphic;
        CTimelineModel* timeline = m_movie->NewTimeline(timelineKind, name);
        CLayerModel* layer = timeline->GetLayers().GetHead();
        const int fill = m_movie->GetFillStyles().AddSolid(0x0000FF, 100);
        // The far corner is left plus width and top plus height, because QRect::right() and
        // bottom() are one less: the default box must reach 40, not 39.
        const int shapeId = m_movie->AddShape(
            MakeRectShape(box.left(), box.top(), box.left() + box.width(), box.top() + box.height(), fill));
        CElementInst* shape = PlaceShape(*layer->GetFrame(1), shapeId);
        // Moves the shape to the registration point, so the box's coordinates count from there,
        // negative ones included.
        shape->m_translateX = timeline->m_registrationX;
        shape->m_translateY = timeline->m_registrationY;
        // One letter for the keyframe and one dot for each further frame: 10 frames give "E" and
        // nine dots, 1 frame gives "E" alone. The count must be at least 1, or the string's length
        // would wrap around.
        BuildLayer(*layer, "E" + std::string(size_t(frames - 1), '.'));
        std::unique_ptr<CElementInst> entry = NewSymbolInstance(kind, timeline->m_id, 0, 0);
        entry->m_itemName = name;
        return AddSymbolToMovie(std::move(entry));
    }
    int NewPcmSound(const char* name, int samples)
    {
        auto object = std::make_unique<CSoundObject>();
        object->m_formatCode = kSoundFormatRawLittleEndian;
        // This code stands for 11025 samples a second, the rate the audio device is later seen to
        // receive.
        object->m_rateCode = 1;
        object->m_sampleSizeFlag = 1;
        object->m_sampleCount = samples;
        // Two bytes a sample, so 4410 samples take 8820 bytes.
        object->AllocData(samples * 2);
        auto sound = std::make_unique<CSoundItem>();
        // release() gives up ownership here, so that the sound item holds the object from now on.
        sound->SetInstance(object.release());
        sound->SetNameAndPath(name, name);
        const int id = AddSoundToMovie(std::move(sound));
        // Gives the new sound its row; NewSymbol leaves that to its callers.
        RefreshLibraryPane();
        return id;
    }
    // A failed ASSERT in a helper ends the helper and not the test, so the failure is recorded and
    // the test's later checks still run.
    void Select(int type, int id) { ASSERT_TRUE(m_library.SelectItem(type, id)); }
    bool Shows(QWidget* view) const
    {
        // Adds the three flags as numbers: exactly two of the views must be hidden, and the asked
        // one not. isHidden() is used because isVisible() is false for children of a window that
        // has not been shown, as in several tests here.
        return !view->isHidden() && m_preview->GetPlayer()->isHidden() + m_preview->GetImageCtr()->isHidden()
            + m_preview->GetNoPreview()->isHidden() == 2;
    }

    CLibraryPreview* m_preview = nullptr;
    std::shared_ptr<AudioTally> m_tally = std::make_shared<AudioTally>();
};

TEST_F(LibraryPreview, ASymbolShowsItsFirstFrameAndPlaysOnlyWithMoreFrames)
{
    const int clip = NewSymbol(CElementRef::MovieClip, "Spin", 10);
    const int still = NewSymbol(CElementRef::Graphic, "Still", 1);
    CShockwaveflash* player = m_preview->GetPlayer();

    Select(CElementRef::MovieClip, clip);
    EXPECT_TRUE(Shows(player));
    const CString file = m_preview->GetPreviewFile();
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_EQ(file.Left(GetTempDir().GetLength()), GetTempDir());
    EXPECT_EQ(player->GetMovie(), file);
    // The symbol's frames are counted inside the instance named "symbol" that the built movie
    // places, not on the movie's main timeline.
    EXPECT_EQ(player->TGetPropertyNum("/symbol", CShockwaveflash::kPropertyTotalFrames), 10.0);
    EXPECT_FALSE(player->IsPlaying()) << "held on its first frame";
    EXPECT_EQ(player->GetBackgroundColor(), 0xFFFFFF);
    QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(m_preview->IsPlaying());
    QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(m_preview->IsPlaying());

    // A new background shows at once and in the next preview.
    m_preview->OnBackColorChosen(0x0000FF); // red
    // The chosen colour has red in the low byte and the player's has it in the high one, so
    // 0x0000FF arrives as 0xFF0000. White reads the same both ways and would not show a mix-up.
    EXPECT_EQ(player->GetBackgroundColor(), 0xFF0000);
    Select(CElementRef::Graphic, still);
    EXPECT_EQ(player->GetBackgroundColor(), 0xFF0000);
    EXPECT_EQ(player->TGetPropertyNum("/symbol", CShockwaveflash::kPropertyTotalFrames), 1.0);
    const CString stillFile = m_preview->GetPreviewFile();
    QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
    EXPECT_TRUE(m_preview->IsPlaying()) << "the button toggles";
    // Play changes the button's state, but the control keeps the same file loaded.
    EXPECT_EQ(player->GetMovie(), stillFile) << "one frame is not played";

    // A folder has no preview.
    const int folder = NewLibraryFolder(0);
    Select(LibraryFolderType, folder);
    EXPECT_TRUE(Shows(m_preview->GetNoPreview()));
    // Its text, centred on white.
    const auto* text = m_preview->GetNoPreview()->findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("No preview available"));
    // The corner lies outside the centred text, so it shows the background.
    EXPECT_EQ(m_preview->GetNoPreview()->grab().toImage().pixelColor(1, 1), QColor(Qt::white));
    EXPECT_FALSE(QFileInfo::exists(stillFile.ToQString())) << "the last preview's file goes";
    // The clip's file was replaced when the other symbol was selected, so neither temporary file
    // may be left.
    EXPECT_FALSE(QFileInfo::exists(file.ToQString()));
    EXPECT_TRUE(m_preview->GetPreviewFile().IsEmpty());
}

TEST_F(LibraryPreview, TheSymbolsMovieFitsWhatTheSymbolShows)
{
    // The movie is as large as the symbol's box and places the symbol so
    // that all of the box shows, whether it is drawn around the registration
    // point or away from it.
    const struct
    {
        const char* name;
        QRect box;
        int x, y; // pixels
    } cases[] = {
        {"Centred", QRect(-30, -30, 60, 60), 30, 30},
        {"Aside", QRect(200, 100, 40, 30), -200, -100},
    };
    for (const auto& c : cases) {
        const int id = NewSymbol(CElementRef::Graphic, c.name, 1, c.box);
        Select(CElementRef::Graphic, id);
        CMovieDesc* read = nullptr;
        ASSERT_EQ(ReadMovieFile(&read, m_preview->GetPreviewFile().GetString(), nullptr), 1) << c.name;
        // The reader hands back a plain pointer; this takes it over, so it is freed when the round
        // ends.
        const std::unique_ptr<CMovieDesc> movie(read);
        // SWF measures in twips, 20 to a pixel, so the 60 pixel box makes a movie 1200 wide.
        EXPECT_EQ(movie->m_header->m_width, c.box.width() * 20) << c.name;
        EXPECT_EQ(movie->m_header->m_height, c.box.height() * 20) << c.name;
        // at() throws on an empty list, so a movie without the placement ends as a reported
        // failure and not as a read out of range.
        const CPlaceDesc& place = movie->m_scenes.at(0)->m_layers.at(0)->m_frames.at(0).m_places.at(0);
        EXPECT_EQ(place.m_instanceName, "symbol") << c.name;
        ASSERT_TRUE(place.m_matrix) << c.name;
        EXPECT_EQ(place.m_matrix->m_translateX, c.x * 20) << c.name;
        // For the box aside, -100 pixels become -2000 twips; a sign the wrong way round would push
        // the symbol out of the movie.
        EXPECT_EQ(place.m_matrix->m_translateY, c.y * 20) << c.name;
    }
}

TEST_F(LibraryPreview, AnotherColumnOfTheSameRowLeavesThePreviewPlaying)
{
    const int clip = NewSymbol(CElementRef::MovieClip, "Spin", 10);
    // Ten seconds at 11025 samples a second, against the 0.4 second of the sound that is played to
    // its end further below.
    const int sound = NewPcmSound("hum", 110250);
    m_library.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_library));
    CLibraryTreeList* tree = m_library.GetTree();
    // Looks the row up afresh and steps to the wanted column; the rectangle is usable because the
    // pane is shown first.
    auto cellPoint = [&](int type, int id, int column) {
        const QModelIndex row = m_library.GetModel()->IndexOf(m_library.GetModel()->FindNode({type, id}));
        return tree->visualRect(row.siblingAtColumn(column)).center();
    };
    QPushButton* play = m_preview->GetPlayStopButton();

    // The symbol's movie plays on; its file is the one built for it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellPoint(CElementRef::MovieClip, clip, 0));
    const CString file = m_preview->GetPreviewFile();
    ASSERT_FALSE(file.IsEmpty());
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(m_preview->GetPlayer()->IsPlaying());
    // Right and the click that follows change the current cell twice while the row stays the same,
    // so a preview rebuilt on every change of cell would stop here.
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellPoint(CElementRef::MovieClip, clip, 0));
    EXPECT_EQ(tree->currentIndex().column(), 0);
    EXPECT_TRUE(m_preview->GetPlayer()->IsPlaying());
    EXPECT_TRUE(m_preview->IsPlaying());
    // A rebuilt preview would have a new file name, so the same path shows that the movie was left
    // alone.
    EXPECT_EQ(m_preview->GetPreviewFile(), file);
    EXPECT_TRUE(QFileInfo::exists(file.ToQString()));

    // A playing sound keeps playing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellPoint(CElementRef::Sound, sound, 0));
    const CSoundPlayer* player = m_preview->GetSoundPlayer();
    ASSERT_NE(player, nullptr);
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(m_preview->IsPlaying());
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellPoint(CElementRef::Sound, sound, 2));
    EXPECT_TRUE(m_preview->IsPlaying());
    // The same object and not merely a playing one: a player made anew would have started the
    // sound over.
    EXPECT_EQ(m_preview->GetSoundPlayer(), player);

    // Another row previews its own item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cellPoint(CElementRef::MovieClip, clip, 1));
    EXPECT_EQ(m_preview->GetSoundPlayer(), nullptr);
    EXPECT_FALSE(m_preview->IsPlaying());
    EXPECT_FALSE(m_preview->GetPreviewFile().IsEmpty());
}

TEST_F(LibraryPreview, ASoundThatCannotPlayGivesThePlayButtonBack)
{
    const int id = NewPcmSound("beep", 22050);
    // told says whether the user gets a message: one when the device refuses at the start, none
    // when it fails in the middle of playback. In both cases the preview must leave its playing
    // state.
    const struct
    {
        const char* what;
        HRESULT open, write;
        bool told;
    } cases[] = {
        {"no device takes the sound", VFW_E_NO_AUDIO_HARDWARE, S_OK, true},
        {"the device fails while it plays", S_OK, E_FAIL, false},
    };
    for (const auto& c : cases) {
        // The case is copied into the lambda, so the factory does not depend on the loop's
        // variable.
        SetAudioDeviceFactory([c] { return std::make_unique<CBrokenAudioDevice>(c.open, c.write); });
        // The pane's next preview takes the new device.
        RefreshLibraryPane();
        Select(CElementRef::Sound, id);
        ASSERT_NE(m_preview->GetSoundPlayer(), nullptr) << c.what;
        // In place before Play is pressed, since the refusal may put its message up within the
        // click.
        CMessageBoxCapture boxes;
        QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
        // Runs the event loop while waiting, which a failure during playback needs in order to
        // reach the pane.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_preview->IsPlaying(); }, 10000)) << c.what;
        EXPECT_EQ(boxes.Texts().size(), c.told ? 1u : 0u) << c.what;
        if (c.told && !boxes.Texts().empty())
            EXPECT_GE(boxes.Texts().front().Find("\"beep\""), 0) << boxes.Texts().front().GetString();
    }
}

TEST_F(LibraryPreview, ABitmapIsDrawnOnTheBackColourAndOutlivesItsItem)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto ownedBitmap = CreateBitmapItemFromImage(picture, ImageFormat::PNG, ImageFormat::PNG);
    CBitmapItem* bitmap = ownedBitmap.get();
    bitmap->SetNameAndPath("red.png", nullptr);
    m_movie->AddBitmap(std::move(ownedBitmap));
    RefreshLibraryPane();
    // Taken after the bitmap is in, so that undoing the deletion comes back to a movie that holds
    // it.
    m_document->ResetHistory();
    // Kept because the item is about to be deleted: from here on the test uses the id and no
    // longer the pointer.
    const int id = bitmap->m_id;
    Select(CElementRef::Bitmap, id);
    CImageCtr* image = m_preview->GetImageCtr();
    EXPECT_TRUE(Shows(image));
    EXPECT_EQ(image->GetImage().size(), QSize(40, 20));
    m_preview->OnBackColorChosen(0x00FF00);
    EXPECT_EQ(image->GetBackColor(), 0x00FF00u);

    // Deleting the item and undoing it leave nothing that reads it.
    m_library.OnCmdMsg(ID_LIBRARY_DELETE, nullptr);
    EXPECT_TRUE(image->GetImage().isNull());
    // Forces a paint right after the deletion. A control that still pointed at the item's pixels
    // would read them here, and again after the undo.
    image->grab();
    UndoAndRefresh(m_document.get(), 1);
    image->grab();
    Select(CElementRef::Bitmap, id);
    EXPECT_EQ(image->GetImage().size(), QSize(40, 20));
}

// The rows of the picture that hold pixels of the colour, as a range.
std::pair<int, int> RowsOf(const QImage& picture, const std::function<bool(QRgb)>& colour)
{
    // Both stay -1 when no pixel matches, which callers test through top. Rows between the two
    // ends need not match: hits in rows 5 and 54 alone give {5, 54}.
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (colour(picture.pixel(x, y))) {
                // The first matching row fixes the top, while the bottom follows the latest; one
                // hit settles a row, hence the break.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return {top, bottom};
}

TEST_F(LibraryPreview, EveryPreviewFitsAboveThePlayRow)
{
    // An oval that touches its picture's four sides.
    QImage oval(400, 200, QImage::Format_RGB32);
    oval.fill(Qt::white);
    {
        QPainter painter(&oval);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::red);
        // Touching all four sides makes a cut visible: a row lost at the top or bottom shortens
        // the red range.
        painter.drawEllipse(oval.rect());
    }
    auto bitmap = CreateBitmapItemFromImage(oval, ImageFormat::PNG, ImageFormat::PNG);
    bitmap->SetNameAndPath("oval.png", nullptr);
    const int ovalId = m_movie->AddBitmap(std::move(bitmap));
    const int clip = NewSymbol(CElementRef::MovieClip, "Spin", 2);
    const int folder = NewLibraryFolder(0);
    RefreshLibraryPane();
    m_library.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_library));
    // Strict enough to skip edge pixels that scaling has blended with the white, which is why the
    // height below is allowed to fall short by two rows.
    const auto red = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80; };
    const auto ink = [](QRgb pixel) { return qGray(pixel) < 128; };
    // The pane as short as on a 1366 x 768 screen, as on a 1600 x 1000 one,
    // and a tall one.
    for (const QSize pane : {QSize(260, 250), QSize(260, 300), QSize(300, 600)}) {
        SCOPED_TRACE(testing::Message() << pane.width() << "x" << pane.height());
        m_library.resize(pane);
        // The resize leaves its layout as a posted event; without this the positions read below
        // could still be those of the previous size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Read again for each size, since the row moves with the pane's height.
        const int rowTop = m_preview->GetPlayStopButton()->y();

        // The oval shows whole above the row.
        Select(CElementRef::Bitmap, ovalId);
        const auto [top, bottom] = RowsOf(m_preview->grab().toImage(), red);
        ASSERT_GE(top, 0);
        EXPECT_LT(bottom, rowTop);
        // The height the picture should have in the control as it is now. In one of 200 x 60, for
        // example, the 2 to 1 oval would be 120 x 60.
        const int drawn = CImageCtr::ImageRect(oval.size(), m_preview->GetImageCtr()->size()).height();
        EXPECT_GE(bottom - top + 1, drawn - 2) << "rows " << top << " to " << bottom;

        // So does "No preview available".
        Select(LibraryFolderType, folder);
        auto* text = m_preview->GetNoPreview()->findChild<QLabel*>();
        ASSERT_NE(text, nullptr);
        // The label alone is grabbed, so dark pixels of the play button cannot count as text. The
        // row found is then mapped into the preview's coordinates before the comparison.
        const auto [textTop, textBottom] = RowsOf(text->grab().toImage(), ink);
        ASSERT_GE(textTop, 0);
        EXPECT_LT(text->mapTo(m_preview, QPoint(0, textBottom)).y(), rowTop);

        // And the symbol's player.
        Select(CElementRef::MovieClip, clip);
        // bottom() is the last row inside the player, so being less than the row's top means that
        // the two do not overlap.
        EXPECT_LT(m_preview->GetPlayer()->geometry().bottom(), rowTop);
    }
}

TEST_F(LibraryPreview, ASoundPlaysToItsEndAndStopsWhenItGoes)
{
    const int id = NewPcmSound("beep", 4410);
    // The movie with the sound is where undo comes back to.
    m_document->ResetHistory();
    Select(CElementRef::Sound, id);
    // A sound has nothing to draw: the text view shows while a sound player stands ready behind
    // it.
    EXPECT_TRUE(Shows(m_preview->GetNoPreview()));
    ASSERT_NE(m_preview->GetSoundPlayer(), nullptr);
    EXPECT_FALSE(m_tally->bytes) << "nothing plays until Play";

    // The SWF's own PCM plays through its WAVE form, to its end; the button
    // then offers Play again, from the start.
    QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
    EXPECT_TRUE(m_preview->IsPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_preview->IsPlaying(); }, 30000));
    // The full count shows that the end of the sound was written out and not cut off when playback
    // stopped.
    EXPECT_EQ(m_tally->Frames(), 4410u);
    EXPECT_EQ(m_tally->sampleRate, 11025u);
    QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_preview->IsPlaying(); }, 30000));
    // The tally adds up over both runs: 8820 frames mean that the second one played the whole
    // sound again, not just a remainder.
    EXPECT_EQ(m_tally->Frames(), 2 * 4410u);

    // Deleted while it plays: the player goes first; undo brings the item
    // back without a player reading the old bytes.
    QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
    // Sent while the third run is still under way, and the checks follow at once: the player must
    // be gone by the time the command returns.
    m_library.OnCmdMsg(ID_LIBRARY_DELETE, nullptr);
    EXPECT_EQ(m_preview->GetSoundPlayer(), nullptr);
    EXPECT_FALSE(m_preview->IsPlaying());
    EXPECT_EQ(GetCurrentMovie()->FindSound(id), nullptr);
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(m_preview->GetSoundPlayer(), nullptr) << "undo rebuilt the movie";
    Select(CElementRef::Sound, id);
    ASSERT_NE(m_preview->GetSoundPlayer(), nullptr);
    QTest::mouseClick(m_preview->GetPlayStopButton(), Qt::LeftButton);
    // Redo deletes the sound again by another road than the command, and has to end a playing
    // sound just the same.
    RedoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(m_preview->GetSoundPlayer(), nullptr);
    EXPECT_FALSE(m_preview->IsPlaying());
}

// A symbol edited, in place or on its own timeline, shows in the preview as
// it now is once the user comes back to the scene; going into it without an
// edit leaves the player's movie as it was.
TEST_F(LibraryPreview, AnEditedSymbolShowsAsItNowIsWhenTheUserComesBack)
{
    CTimelineModel* scene = GetCurrentTimeline();
    // Stage (100, 100) at client (22, 22), on whichever timeline shows.
    const auto client = [](double x, double y) { return QPoint(int(x) - 100 + 22, int(y) - 100 + 22); };
    const auto mouse = [this](QEvent::Type type, QPoint p) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, p, m_view->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    };
    // Called again after the symbol is entered, because the change of timeline may change the
    // viewport that client() relies on.
    const auto showAt100 = [this] {
        SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
    };
    // The width of the preview's movie, in pixels.
    const auto previewWidth = [this] {
        CMovieDesc* read = nullptr;
        // -1 for an unreadable file can satisfy neither the check for 40 nor the one for more than
        // 150.
        if (ReadMovieFile(&read, m_preview->GetPreviewFile().GetString(), nullptr) != 1)
            return -1;
        const std::unique_ptr<CMovieDesc> movie(read);
        return movie->m_header->m_width / 20;
    };
    enum Road { InPlace, OnItsOwnTimeline };
    for (const Road road : {InPlace, OnItsOwnTimeline}) {
        SCOPED_TRACE(road == InPlace ? "in place" : "on its own timeline");
        // Each round uses a symbol of its own, so the first round's edit cannot be what the second
        // one sees.
        const int id = NewSymbol(CElementRef::Graphic, road == InPlace ? "Placed" : "Opened", 1);
        showAt100();
        if (road == InPlace)
            ASSERT_TRUE(PlaceLibraryItemOnStage(id, CElementRef::Graphic, client(150, 150).x(), client(150, 150).y()));
        Select(CElementRef::Graphic, id);
        const CString before = m_preview->GetPreviewFile();
        // The width of the untouched box, the measure for the growth checked at the end.
        ASSERT_EQ(previewWidth(), 40);

        if (road == InPlace) {
            SelectTool(ToolTransform, 0, true, false);
            const QPoint onBox = client(160, 160);
            // The order in which Qt delivers a double click: press, release, the double click in
            // place of a second press, release. The point lies inside the placed box, so it enters
            // the symbol on the stage.
            for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
                mouse(type, onBox);
        } else {
            // The other way in: the command opens the symbol selected in the pane.
            ASSERT_TRUE(m_library.OnCmdMsg(ID_LIBRARY_EDIT_SYMBOL, nullptr));
        }
        ASSERT_NE(GetCurrentTimeline(), scene);
        EXPECT_EQ(m_preview->GetPreviewFile(), before) << "nothing changed yet";

        // A rectangle drawn well to the right of the box.
        showAt100();
        QTest::keyClick(m_view.get(), 'R');
        mouse(QEvent::MouseButtonPress, client(300, 160));
        // Six moves from 310 to 360 with the button down; with the press at (300, 160) and the
        // release at (360, 180) the rectangle is 60 by 20.
        for (int x = 310; x <= 360; x += 10)
            mouse(QEvent::MouseMove, client(x, 180));
        mouse(QEvent::MouseButtonRelease, client(360, 180));
        // Going back to the scene is what brings the preview up to date; the pane is not refreshed
        // or selected again by the test.
        GoToEditPathLevelNamed(scene->m_name);
        ASSERT_EQ(GetCurrentTimeline(), scene);

        // The new movie gets a path of its own, so the player is given a different file and cannot
        // go on showing the old one.
        EXPECT_NE(m_preview->GetPreviewFile(), before);
        EXPECT_FALSE(QFileInfo::exists(before.ToQString())) << "the old movie goes";
        EXPECT_EQ(m_preview->GetPlayer()->GetMovie(), m_preview->GetPreviewFile());
        // The symbol now spans the old box and the rectangle to its right together, so its movie
        // must have grown from 40 pixels to well beyond either shape alone.
        EXPECT_GT(previewWidth(), 150);
    }
}

} // namespace
