/*
 * These tests cover turning pictures into movie content and splitting an image file into PNG
 * files. The ImageCommands tests store bitmaps in the current movie, build clips or shapes from
 * them, and read the model back through the ids the movie hands out. Keyframe patterns stand for
 * timing: K is a keyframe and a dot is a plain frame that holds it. The PngFrames tests work on
 * disk instead, checking names, pixels, permissions and clean-up. Test images are generated in
 * temporary folders, so no fixture files are needed.
 */
#include "EditingFixture.h"

#include "LayerBuilder.h"

#include "editing/ImageCommands.h"
#include "editing/PngFrames.h"
#include "editing/ShapeBuilders.h"
#include "library/ImageImport.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "support/GifBytes.h"
#include "support/PngBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Compares exactly, without a tolerance. The expected coordinates are zero or whole numbers
// divided by two, which a double holds without rounding.
void ExpectPoint(const CPointD& point, double x, double y, const char* what)
{
    EXPECT_EQ(point.x, x) << what;
    EXPECT_EQ(point.y, y) << what;
}

// Returns the path so that a call can be nested where the path is needed. The QFile closes as the
// function ends, so the bytes are on disk before the caller opens the file.
std::string WriteFile(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(bytes);
    return path;
}

class ImageCommands : public EditingFixture
{
protected:
    CMovieModel* Movie() const { return GetCurrentMovie(); }

    // Bitmaps of the given sizes, stored in the movie.
    std::vector<CBitmapItem*> StoredBitmaps(int count, int width = 4, int height = 2)
    {
        std::vector<CBitmapItem*> items;
        for (int i = 0; i < count; ++i) {
            QImage picture(width, height, QImage::Format_RGB32);
            // A different red for each index (0, 40, 80 and so on) keeps the pictures of one call
            // distinct from each other.
            picture.fill(qRgb(i * 40, 0, 0));
            auto ownedItem = CreateBitmapItemFromImage(picture);
            // The raw pointer is taken before the move, because ownedItem is empty afterwards. The
            // movie owns the item from then on, and the returned pointers are only borrowed.
            CBitmapItem* item = ownedItem.get();
            Movie()->AddBitmap(std::move(ownedItem));
            items.push_back(item);
        }
        return items;
    }

    // Each keyframe of the clip's layer shows the next item's bitmap,
    // centred on the registration point.
    void ExpectFramesShow(const CTimelineModel& clip, const std::vector<CBitmapItem*>& items)
    {
        // Counts keyframes, not frames. Plain frames are skipped, so item n is matched with the
        // nth keyframe however long each one lasts.
        size_t next = 0;
        for (const CFrameModel* f = clip.GetLayers().GetHead()->GetFrames().GetHead(); f; f = f->GetNext()) {
            if (!f->IsKeyFrame())
                continue;
            // Stops before items is indexed past its end when the clip has too many keyframes. The
            // check after the loop catches too few.
            ASSERT_LT(next, items.size());
            ASSERT_EQ(f->GetElementCount(), 1);
            const CElementInst* element = f->GetElements().GetHead();
            EXPECT_EQ(element->m_translateX, 2000);
            EXPECT_EQ(element->m_translateY, 2000);
            EXPECT_EQ(element->m_registrationX, 2000);
            const CShapeModel* shape = Movie()->FindShape(element->GetFirstRef()->m_id);
            ASSERT_NE(shape, nullptr);
            EXPECT_TRUE(shape->UsesBitmap(items[next]->m_id, *Movie())) << "keyframe " << f->m_number;
            // The shape is as wide as the bitmap in pixels, so the picture is shown unscaled.
            EXPECT_EQ(shape->m_right - shape->m_left, items[next]->GetWidth());
            ++next;
        }
        EXPECT_EQ(next, items.size());
    }
};

TEST_F(ImageCommands, ClipFramesLastAsLongAsTheirDelays)
{
    const struct
    {
        const char* what;
        int items;
        std::vector<int> delays;
        float rate;
        const char* pattern;
    } cases[] = {
        // 1.2 + 0.5, 3.0 + 0.5 and 0 + 0.5 frames: 1, 3 and (at least) 1.
        {"delays 10, 25, 0 at 12", 3, {10, 25, 0}, 12, "KK..K"},
        {"at 30 frames a second", 2, {4, 7}, 30, "KK."},
        // Items past the end of the delays take the default.
        {"one delay for three", 3, {50}, 12, "K.....KK"},
        {"no delays", 2, {}, 12, "KK"},
    };
    for (const auto& c : cases) {
        // The rate has to be set before the clip is built, since the delays are turned into frame
        // counts at that moment. The cases share one movie, so each of them sets its own rate.
        Movie()->m_frameRate = c.rate;
        const std::vector<CBitmapItem*> items = StoredBitmaps(c.items);
        CTimelineModel* clip = CreateClipFromImageFrames(items, *Movie(), c.delays);
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_EQ(clip->m_kind, CTimelineModel::MovieClip) << c.what;
        EXPECT_FALSE(clip->m_name.IsEmpty()) << c.what;
        // The clip must be registered in the movie, and as the very object returned, not a copy.
        EXPECT_EQ(Movie()->FindTimelineById(clip->m_id), clip) << c.what;
        EXPECT_EQ(Pattern(*clip->GetLayers().GetHead()), c.pattern) << c.what;
        ExpectFramesShow(*clip, items);
    }
}

TEST_F(ImageCommands, AnAnimatedGifBecomesAClipTimedByItsOwnDelays)
{
    // 50, none and 30 hundredths at 12 frames a second: 6, 1 and 4 frames.
    const std::string path =
        WriteFile(MakeTestFolder() + "/walk.gif", AnimatedGif({{50, 0}, {std::nullopt, 1}, {30, 0}}));
    BitmapItemList loaded;
    CImageFrameInfo info;
    CString error;
    // The return value is the number of frames read, one list item for each picture in the GIF.
    ASSERT_EQ(LoadImageFile(path.c_str(), loaded, info, &error), 3) << error.Str();
    std::vector<CBitmapItem*> items;
    for (auto& item : loaded) {
        // The pointer is saved before the item moves into the movie, as the list entry is null
        // after that. The order of items must stay that of info.delays, because the two are paired
        // by index.
        items.push_back(item.get());
        Movie()->AddBitmap(std::move(item));
    }
    Movie()->m_frameRate = 12;
    CTimelineModel* clip = CreateClipFromImageFrames(items, *Movie(), info.delays);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Pattern(*clip->GetLayers().GetHead()), "K.....KK...");
    // 6 + 1 + 4 frames.
    EXPECT_EQ(clip->GetFrameCount(), 11);
    ExpectFramesShow(*clip, items);
}

TEST_F(ImageCommands, ImportingAFileAddsItsBitmapOrSaysWhyNot)
{
    const std::string folder = MakeTestFolder();
    WriteFile(folder + "/sky.png", PngBytes(qRgb(10, 200, 30), 6, 4));
    WriteFile(folder + "/broken.png", "not a picture");
    {
        CMessageBoxCapture boxes;
        // The path and the extension are passed apart here and are joined both to find the file
        // and to name the bitmap. The failing cases below pass the whole path with an empty
        // extension.
        const int id = ImportBitmapFile((folder + "/sky").c_str(), ".png");
        ASSERT_GT(id, 0);
        const CBitmapItem* item = Movie()->FindBitmap(id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_name, "sky.png");
        EXPECT_EQ(item->GetWidth(), 6);
        EXPECT_TRUE(boxes.Texts().empty());
    }
    // Counted after the successful import, so that the check after the loop shows the failed ones
    // added nothing.
    const int bitmaps = Movie()->GetBitmapCount();
    for (const char* name : {"/broken.png", "/missing.png"}) {
        // A new capture for each file, so the count of one message belongs to that file alone.
        CMessageBoxCapture boxes;
        EXPECT_EQ(ImportBitmapFile((folder + name).c_str(), ""), 0) << name;
        ASSERT_EQ(boxes.Texts().size(), 1u) << name;
        const CString text = boxes.Texts()[0];
        // Position 0 means the message begins with these words. The path may stand anywhere after
        // them.
        EXPECT_EQ(text.Find("Failed to create image!"), 0) << text.Str();
        EXPECT_NE(text.Find((folder + name).c_str()), -1) << text.Str();
    }
    EXPECT_EQ(Movie()->GetBitmapCount(), bitmaps);
    GetWorkspace().SetCurrentMovie(nullptr);
    // With no current movie there is nowhere to store the bitmap, and even a readable file gives
    // 0.
    EXPECT_EQ(ImportBitmapFile((folder + "/sky").c_str(), ".png"), 0);
}

TEST_F(ImageCommands, ABitmapShapeIsTheBitmapsRectangleAroundTheOrigin)
{
    CWorkspace& workspace = GetWorkspace();
    workspace.m_fillType = CFillStyle::Bitmap;
    const struct
    {
        int width, height;
    } cases[] = {{30, 20}, {3, 5}};
    // 3 x 5 is the odd case: its edges lie at 1.5 and 2.5 on either side of the origin, so halving
    // in whole numbers would fail here.
    for (const auto& c : cases) {
        const int bitmapId = StoredBitmaps(1, c.width, c.height)[0]->m_id;
        // The shape takes the workspace's current fill, so the bitmap must be made the current
        // fill before the shape is added.
        workspace.m_fillBitmapId = bitmapId;
        const int shapeId = AddBitmapShape(bitmapId);
        const CShapeModel* shape = Movie()->FindShape(shapeId);
        ASSERT_NE(shape, nullptr);
        const double w = c.width / 2.0, h = c.height / 2.0;
        EXPECT_EQ(shape->m_left, -w);
        EXPECT_EQ(shape->m_top, -h);
        EXPECT_EQ(shape->m_right, w);
        EXPECT_EQ(shape->m_bottom, h);
        EXPECT_EQ(shape->m_fillStyleId, GetCurrentFillStyleId());
        EXPECT_EQ(shape->m_lineStyleId, GetCurrentLineStyleId());
        EXPECT_TRUE(shape->UsesBitmap(bitmapId, *Movie()));
        // The fill follows the rectangle: for 30 x 20 these two points are (15, 0) and (0, -10),
        // the middles of the right and top sides.
        ExpectPoint(shape->m_fillGeometry.second, w, 0, "right middle");
        ExpectPoint(shape->m_fillGeometry.third, 0, -h, "top middle");
        ASSERT_EQ(shape->GetParts().GetCount(), 1);
        const CShapePart* part = shape->GetParts().GetHead();
        EXPECT_TRUE(part->IsFilled());
        EXPECT_EQ(part->m_reserved[1], shape->m_fillStyleId);
        ExpectPoint(part->m_start, -w, -h, "start");
        // Each edge stores only the point where it ends. From the top left start the outline runs
        // to the top right, bottom right and bottom left, and the fourth edge returns to the start
        // to close it.
        const CPointD corners[] = {{w, -h}, {w, h}, {-w, h}, {-w, -h}};
        const uint8_t vertical[] = {0, 1, 0, 1};
        int i = 0;
        for (const CShapeEdge* edge = part->GetEdges().GetHead(); edge; edge = edge->GetNext(), ++i) {
            // Guards the two four-element arrays against a surplus edge. The count after the loop
            // catches a missing one.
            ASSERT_LT(i, 4);
            EXPECT_TRUE(edge->IsStraight()) << i;
            ExpectPoint(edge->m_anchor, corners[i].x, corners[i].y, "corner");
            EXPECT_EQ(edge->m_vertical, vertical[i]) << i;
        }
        EXPECT_EQ(i, 4);
    }
    // An id with no bitmap gives -1, and so does having no current movie. This differs from
    // ImportBitmapFile, which reports failure as 0.
    EXPECT_EQ(AddBitmapShape(9999), -1);
    GetWorkspace().SetCurrentMovie(nullptr);
    EXPECT_EQ(AddBitmapShape(1), -1);
}

class PngFrames : public EditingFixture
{
};

TEST_F(PngFrames, FramesAreWrittenToNewFilesOnlyAndAFrameThatCannotBeIsLeftOut)
{
    const std::string folder = MakeTestFolder();
    const std::string gif =
        WriteFile(folder + "/run.gif", AnimatedGif({{10, 0}, {10, 1}, {10, 0}, {10, 1}}));
    // Frame 3's name is taken by a link to someone's file.
    const std::string victim = WriteFile(folder + "/victim.txt", "keep me");
    const std::string base = folder + "/run";
    // The link occupies the name of the third frame. Writing through it would overwrite
    // victim.txt, which is read back below.
    ASSERT_EQ(::symlink(victim.c_str(), (base + " 3.png").c_str()), 0);

    CString error;
    const std::vector<CString> names = SaveImageAsPng(gif.c_str(), base.c_str(), &error);
    // The names come back without ".png", and the numbers keep the frames' places in the GIF: the
    // frame after the blocked one is still 4.
    EXPECT_EQ(names, (std::vector<CString>{(base + " 1").c_str(), (base + " 2").c_str(), (base + " 4").c_str()}));
    EXPECT_NE(error.Find((base + " 3.png").c_str()), -1) << error.Str();
    QFile kept(QString::fromStdString(victim));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    // Each frame is a PNG of its own colour, readable by its owner only.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 0, 255)};
    for (size_t i = 0; i < names.size(); ++i) {
        const QString file = (names[i] + ".png").ToQString();
        const QImage frame(file, "png");
        ASSERT_FALSE(frame.isNull()) << names[i].Str();
        EXPECT_EQ(frame.size(), QSize(2, 1));
        // The mask drops the alpha byte, so only the colour is compared.
        EXPECT_EQ(frame.pixel(0, 0) & 0xFFFFFF, colours[i] & 0xFFFFFF) << names[i].Str();
        struct stat info {};
        ASSERT_EQ(::stat(file.toUtf8().constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << names[i].Str();
    }

    // A file that is no picture: nothing, and the reason.
    error.Empty();
    const std::string text = WriteFile(folder + "/notes.gif", "text");
    EXPECT_TRUE(SaveImageAsPng(text.c_str(), base.c_str(), &error).empty());
    EXPECT_NE(error.Find(text.c_str()), -1) << error.Str();
}

TEST_F(PngFrames, EachImportGetsAPrivateFolderThatGoesWithItsFiles)
{
    const std::string gif = WriteFile(MakeTestFolder() + "/spin.gif", AnimatedGif({{10, 0}, {10, 1}}));
    QString first;
    {
        CPngFrameFolder folder(gif.c_str());
        // A second folder for the same GIF while the first still exists: the two must not share a
        // directory.
        CPngFrameFolder other(gif.c_str());
        ASSERT_TRUE(folder.IsValid());
        ASSERT_TRUE(other.IsValid());
        const QFileInfo base(folder.GetBase().ToQString());
        EXPECT_EQ(base.fileName(), "spin");
        first = base.path();
        EXPECT_TRUE(first.startsWith(GetTempDir().ToQString())) << first.toStdString();
        EXPECT_NE(first, QFileInfo(other.GetBase().ToQString()).path());
        struct stat info {};
        // lstat looks at the path itself, so a link to a private directory would not pass for one.
        ASSERT_EQ(::lstat(first.toUtf8().constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        CString error;
        // Leaves two files in the folder, so the removal at the end of the scope has to deal with
        // a directory that is not empty.
        EXPECT_EQ(SaveImageAsPng(gif.c_str(), folder.GetBase(), &error).size(), 2u) << error.Str();
        EXPECT_TRUE(error.IsEmpty()) << error.Str();
    }
    // Both folder objects are destroyed by now. The path was copied into first beforehand, as it
    // can no longer be asked of them.
    EXPECT_FALSE(QFileInfo::exists(first));
}

} // namespace
