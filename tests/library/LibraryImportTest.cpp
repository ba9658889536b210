// The Library pane's import through its commands, the open dialog answered
// by the test, on a real stage view over a movie document whose undo steps
// are recorded; and the stage's Locate in Library selecting the pane's row.

#include "LibraryPaneFixture.h"

#include "SoundFixtures.h"

#include "editing/CommandLayer.h"
#include "editing/ElementAdders.h"
#include "editing/LibraryItemCommands.h"
#include "editing/LibraryTreeCommands.h"
#include "editing/MovieCommandIds.h"
#include "editing/SymbolCommands.h"
#include "library/LibraryPane.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/FileDialogs.h"
#include "support/GifBytes.h"
#include "support/PngBytes.h"
#include "veltharn/UndoCaptionIds.h"

#include <QFile>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

namespace {

// The bytes are copied, so a temporary vector may be passed.
QByteArray Bytes(const std::vector<uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// The MP3 frames of a short tone, as an MP3 file holds them.
QByteArray Mp3()
{
    // The sound comes from NewSoundObject and so has to go back through FreeSoundObject; a plain
    // delete would not match it. The deleter also covers the early return below.
    std::unique_ptr<CSoundObject, void (*)(CSoundObject*)> sound(NewSoundObject(), FreeSoundObject);
    const std::string wav = WriteTestFile("source.wav", MakeWav(Tone{}));
    const SoundSettings settings{22050, 32, 1};
    // A failed conversion gives an empty array, which the test checks for before it writes the
    // file.
    if (sound->ImportFile(wav.c_str(), &settings) != 1)
        return QByteArray();
    // The frames are copied into the result before the sound is freed on return.
    return QByteArray(reinterpret_cast<const char*>(sound->GetData()), sound->GetDataSize());
}

// How much of each kind the movie holds.
struct Counts
{
    // Counts left out of an initializer are zero, so {} in the table below means that nothing was
    // added.
    int bitmaps = 0, sounds = 0, symbols = 0, elements = 0;
    bool operator==(const Counts&) const = default;
};

// The handler gives the same m_answer to every dialog until a test changes it; left empty, it
// stands for Cancel. The requests are kept, so a test can see how the dialog was set up and how
// often it opened.
class LibraryImport : public LibraryPaneFixture
{
protected:
    void SetUp() override
    {
        LibraryPaneFixture::SetUp();
        m_folder = QString::fromStdString(MakeTestFolder());
        SetFileDialogHandler([this](const CFileDialogRequest& request) {
            m_requests.push_back(request);
            return m_answer;
        });
        m_view->Redraw();
        // Setting up the fixture may leave steps of its own. History and journal are emptied last,
        // so that what a test finds there comes from its own actions.
        m_document->ResetHistory();
        m_journal.clear();
    }
    void TearDown() override
    {
        // The handler refers to this fixture and must not outlive it.
        SetFileDialogHandler({});
        LibraryPaneFixture::TearDown();
    }

    // Returns the full path, ready to be a dialog answer. EXPECT is used because ASSERT needs a
    // function that returns nothing. The QFile closes as it goes out of scope, so the bytes are on
    // disk before an import reads them.
    CString Write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_folder + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return CString::FromQString(path);
    }
    static CMovieModel* Movie() { return GetCurrentMovie(); }
    // Elements are counted on frame 1 of the first layer alone, which is where the imports to the
    // stage put them in these tests.
    static CFrameModel* FirstFrame() { return GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1); }
    static Counts Count()
    {
        CMovieModel* movie = Movie();
        // The order must follow the fields of Counts, since the values are matched by position.
        return {movie->GetBitmaps().GetCount(), movie->GetSounds().GetCount(), movie->GetLibrarySymbols().GetCount(),
                FirstFrame()->GetElements().GetCount()};
    }

    QString m_folder;
    std::vector<CString> m_answer;
    std::vector<CFileDialogRequest> m_requests;
};

// The cases run one after another on the same movie, which keeps what earlier ones imported, so
// each is judged by the difference in the counts and not by the totals.
TEST_F(LibraryImport, ImportsEachKindOfFileAndStopsAtTheFirstThatFails)
{
    const QByteArray mp3 = Mp3();
    ASSERT_FALSE(mp3.isEmpty());
    const QByteArray png = PngBytes(qRgb(0, 0, 255), 60, 40);
    const CString red = Write("Red.PNG", PngBytes(qRgb(255, 0, 0), 60, 40));
    const CString spin = Write("spin.gif", AnimatedGif({{10, 0}, {25, 1}, {40, 0}}));
    // Half of a valid PNG under the right extension gets past the check of the name and fails on
    // its contents.
    const CString cut = Write("cut.png", png.left(png.size() / 2));
    const CString notes = Write("notes.txt", "text");
    // A component of a graphic symbol, exported from the movie itself.
    const CTimelineModel* badge = Movie()->NewTimeline(CTimelineModel::Graphic, "Badge");
    // The component is written by the movie itself, so the import reads a real file and not one
    // put together by the test.
    const CString component = CString::FromQString(m_folder + "/badge.kvc");
    ASSERT_EQ(Movie()->ExportComponent(component.GetString(), CElementRef::Graphic, badge->m_id), 1);
    const CString broken = Write("broken.kvc", "KVC but nothing more");
    // Making and exporting the symbol belongs to the preparation, and its history must not mix
    // with the steps that the cases undo.
    m_document->ResetHistory();
    // The journal notes a step as "AddHistory" followed by the number of its caption, so comparing
    // these strings checks both how many steps were recorded and what they are called.
    const std::string toLibrary = "AddHistory" + std::to_string(UNDO_CAPTION_IMPORT_TO_LIBRARY);
    const std::string placed = "AddHistory" + std::to_string(UNDO_CAPTION_PLACE_LIBRARY_ITEM);

    struct Case
    {
        const char* what;
        std::vector<CString> files;
        bool toStage;
        Counts added;
        std::vector<std::string> steps;
        // The start of each message shown.
        std::vector<CString> messages;
    };
    // A message is compared by its start only, so a row gives the fixed part and the path and
    // leaves the reason after them open.
    const CString failed = LoadResString(133) + "\n\n";
    const CString movie = Write("intro.swf", "FWS");
    // Files are taken in order up to the first failure. With {red, notes, spin} the picture stays,
    // notes.txt is reported and spin.gif is not reached, so 1 bitmap is added and not 4. The
    // three-frame spin.gif gives 3 bitmaps and 1 clip, and on the stage 1 element as well, yet a
    // single step covers them. With the damaged file first, nothing is added and no step is
    // recorded.
    const Case cases[] = {
        {"a picture to the stage, the extension in capitals", {red}, true, {1, 0, 0, 1}, {placed}, {}},
        {"an animated picture to the library", {spin}, false, {3, 0, 1, 0}, {toLibrary}, {}},
        {"an animated picture to the stage", {spin}, true, {3, 0, 1, 1}, {placed}, {}},
        {"an MP3 to the stage is a sound only", {Write("tone.mp3", mp3)}, true, {0, 1, 0, 0}, {toLibrary}, {}},
        {"a WAV to the library", {Write("TONE.WAV", Bytes(MakeWav(Tone{})))}, false, {0, 1, 0, 0}, {toLibrary}, {}},
        {"a component", {component}, false, {0, 0, 1, 0}, {toLibrary}, {}},
        {"an unknown extension after a picture", {red, notes, spin}, false, {1, 0, 0, 0}, {toLibrary},
         {notes + ": unknown file extension."}},
        {"a movie is no library item", {movie}, false, {}, {},
         {movie + ": unknown file extension. The library imports pictures (bmp, jpe, jpeg, jpg, gif, png), sounds (mp3, "
                  "wav) and movie components (kvc); please change the file extension to one of these."}},
        {"a damaged picture first", {cut, red}, true, {}, {}, {failed + cut + ": "}},
        {"a damaged component", {broken}, false, {}, {}, {"The component " + broken + " could not be imported"}},
        {"the dialog cancelled", {}, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Taken again for each case, as the movie has grown by then.
        const Counts before = Count();
        m_answer = c.files;
        // The undo and redo at the end of the previous case may have left entries, so the journal
        // is emptied before the import.
        m_journal.clear();
        m_requests.clear();
        CMessageBoxCapture boxes;
        if (c.toStage)
            m_library.ImportToStage();
        else
            m_library.ImportToLibrary();
        const Counts after = Count();
        EXPECT_EQ(after.bitmaps - before.bitmaps, c.added.bitmaps) << c.what;
        EXPECT_EQ(after.sounds - before.sounds, c.added.sounds) << c.what;
        EXPECT_EQ(after.symbols - before.symbols, c.added.symbols) << c.what;
        EXPECT_EQ(after.elements - before.elements, c.added.elements) << c.what;
        EXPECT_EQ(RecordedSteps(), c.steps) << c.what;
        ASSERT_EQ(boxes.Texts().size(), c.messages.size()) << c.what;
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(boxes.Texts()[i].Find(c.messages[i]), 0) << c.what << ": " << boxes.Texts()[i].Str();
        // One open dialog that takes several files.
        ASSERT_EQ(m_requests.size(), 1u) << c.what;
        EXPECT_FALSE(m_requests[0].save);
        EXPECT_TRUE(m_requests[0].multiSelect);
        EXPECT_EQ(m_requests[0].title, "Import");
        EXPECT_EQ(m_requests[0].filter, LoadResString(144));
        // The steps hold everything imported: undoing them restores the
        // movie as it was.
        for (size_t i = 0; i < c.steps.size(); ++i)
            ASSERT_TRUE(m_document->Undo(1)) << c.what;
        // Only the counts are compared here, not the contents of the items.
        EXPECT_TRUE(Count() == before) << c.what;
        // Back to where the case ended, for the next case to start from.
        for (size_t i = 0; i < c.steps.size(); ++i)
            ASSERT_TRUE(m_document->Redo(1)) << c.what;
        // The redo has to bring back everything the import added, and it leaves the movie as the
        // next case will count it.
        EXPECT_TRUE(Count() == after) << c.what;
    }
}

TEST_F(LibraryImport, APictureLandsAtTheCentreOfTheStageView)
{
    m_answer = {Write("red.png", PngBytes(qRgb(255, 0, 0), 60, 40))};
    m_library.ImportToStage();
    ASSERT_EQ(Movie()->GetBitmaps().GetCount(), 1);
    const CBitmapItem* bitmap = Movie()->GetBitmaps().GetHead();
    EXPECT_EQ(bitmap->m_name, "red.png");
    // The item keeps the full path of its file, while its name is the file name alone.
    EXPECT_EQ(bitmap->m_path, m_answer[0]);
    // The new element is selected, and the view shows the picture at the
    // centre of its client area.
    ASSERT_NE(GetSelectionList(), nullptr);
    // The first selection entry has no successor, so the picture is the one thing selected.
    EXPECT_EQ(GetSelectionList()->GetNext(), nullptr);
    // The surface is read directly, so the view has to be drawn again first to show the new
    // element.
    m_view->Redraw();
    const QImage& surface = m_view->GetSurface();
    // The picture is one solid red, so the middle pixel is red if the picture covers the centre,
    // without depending on its exact edges.
    EXPECT_EQ(QColor(surface.pixel(m_view->width() / 2, m_view->height() / 2)), QColor(255, 0, 0));
    // The library lists the bitmap.
    EXPECT_TRUE(m_library.SelectItem(CElementRef::Bitmap, bitmap->m_id));
    EXPECT_EQ(SelectedNames(), QStringList{"red.png"});
}

TEST_F(LibraryImport, AnAnimatedPictureBecomesAClipOfItsFramesNamedAfterTheFile)
{
    m_answer = {Write("spin.gif", AnimatedGif({{10, 0}, {25, 1}, {40, 0}, {10, 1}}))};
    m_library.ImportToLibrary();
    std::vector<CString> names;
    // The bitmaps form a linked list, and walking it from the head gives them in the order they
    // were added.
    for (const CBitmapItem* bitmap = Movie()->GetBitmaps().GetHead(); bitmap; bitmap = bitmap->GetNext())
        names.push_back(bitmap->m_name);
    // The first frame keeps the file's name with its extension; the later ones take the name
    // without it and a number from 2 on.
    EXPECT_EQ(names, (std::vector<CString>{"spin.gif", "spin 2", "spin 3", "spin 4"}));
    EXPECT_EQ(Movie()->GetBitmaps().GetHead()->m_path, m_answer[0]);
    // The path belongs to the first bitmap; the second frame's is empty, as it has no file of its
    // own.
    EXPECT_TRUE(Movie()->GetBitmaps().GetHead()->GetNext()->m_path.IsEmpty());
    ASSERT_EQ(Movie()->GetLibrarySymbols().GetCount(), 1);
    const CElementInst* symbol = Movie()->GetLibrarySymbols().GetHead();
    ASSERT_EQ(symbol->GetKind(), CElementRef::MovieClip);
    // The library entry is an element that refers to its timeline by id, so the clip's frames are
    // reached through the entry's first reference.
    const CTimelineModel* clip = Movie()->FindTimeline(CTimelineModel::MovieClip, symbol->GetFirstRef()->m_id);
    ASSERT_NE(clip, nullptr);
    int keyframes = 0;
    // Only keyframes are counted: frames that merely hold a picture for its delay would make the
    // number depend on the timing. Four pictures give four keyframes.
    for (const CFrameModel* frame = clip->GetLayers().GetHead()->GetFrames().GetHead(); frame; frame = frame->GetNext())
        keyframes += frame->m_keyframe ? 1 : 0;
    EXPECT_EQ(keyframes, 4);
    // The pane finds a row by the id of the library entry, not by that of the timeline behind it.
    EXPECT_TRUE(m_library.SelectItem(CElementRef::MovieClip, symbol->m_elementId));
}

TEST_F(LibraryImport, LocateInLibrarySelectsTheRowOfTheSelectedInstance)
{
    // A box, an instance of a graphic symbol and a bitmap rectangle on the
    // first keyframe, and a second symbol above the first in the list.
    const CTimelineModel* first = Movie()->NewTimeline(CTimelineModel::Graphic, "First");
    const CTimelineModel* second = Movie()->NewTimeline(CTimelineModel::Graphic, "Second");
    // Adds a library entry for a symbol and returns the entry's id. The name is set by hand
    // because it is what the pane's row shows and what the checks compare.
    auto entry = [](const CTimelineModel* symbol) {
        std::unique_ptr<CElementInst> element = NewSymbolInstance(CElementRef::Graphic, symbol->m_id, 0, 0);
        element->m_itemName = symbol->m_name;
        return AddSymbolToMovie(std::move(element));
    };
    // Entered before "First", so that it stands above it in the list and gives the cases a
    // different row to start from.
    const int secondId = entry(second);
    const int firstId = entry(first);
    const int layerId = GetCurrentTimeline()->GetLayers().GetHead()->m_id;
    CElementInst* instance = PlaceLibraryItem(firstId, 2100, 2100, false);
    ASSERT_NE(instance, nullptr);
    CElementInst* box = AddPrimitiveShape(PrimitiveRectangle, 2000, 2000, 2050, 2050, 0);
    ASSERT_NE(box, nullptr);
    // An instance whose symbol has no library entry.
    const CElementInst* orphan = FirstFrame()->AddElement(NewSymbolInstance(CElementRef::Graphic, 999, 2200, 2200));
    ASSERT_TRUE(orphan);

    struct Case
    {
        const char* what;
        std::vector<const CElementInst*> selected;
        bool enabled;
        // An empty row means that the command moves nothing, and the check at the end then expects
        // the starting row.
        CString row;
    };
    const Case cases[] = {
        {"a symbol instance", {instance}, true, "First"},
        {"a plain shape", {box}, false, ""},
        {"two elements", {instance, box}, false, ""},
        {"nothing", {}, false, ""},
        {"an instance without a library entry", {orphan}, true, ""},
    };
    for (const Case& c : cases) {
        // The selection of the previous case would otherwise add to this one, and "two elements"
        // or "nothing" would not be what is tested.
        GetCurrentTimeline()->ClearSelection();
        for (const CElementInst* element : c.selected)
            GetCurrentTimeline()->AddSelection(
                std::make_unique<CSelEntry>(layerId, 1, element->m_elementId, element == c.selected.front()));
        // Start from another row, so that the command shows it moved.
        ASSERT_TRUE(m_library.SelectItem(CElementRef::Graphic, secondId));
        // With a CCmdUI passed, the command is only asked for its state and is not carried out.
        CCmdUI ui(ID_STAGE_LOCATE_IN_LIBRARY);
        ASSERT_TRUE(m_view->OnCmdMsg(ID_STAGE_LOCATE_IN_LIBRARY, &ui)) << c.what;
        // The instance without an entry is enabled all the same: the state follows from one symbol
        // instance being selected, and the missing entry shows only when the command runs.
        EXPECT_EQ(ui.m_enabled, c.enabled) << c.what;
        if (!c.enabled)
            continue;
        // Through the stage's context menu.
        std::unique_ptr<QMenu> menu(m_view->CreateEditMenu());
        // The text is matched with its "&", which marks the shortcut letter and is part of the
        // action's text.
        for (QAction* action : menu->actions())
            if (action->text() == "Locate in &Library")
                action->trigger();
        // For the instance without an entry the expected row is "Second", the one selected before
        // the command, so a failed search must leave the selection alone.
        EXPECT_EQ(SelectedNames(), QStringList{(c.row.IsEmpty() ? CString("Second") : c.row).ToQString()}) << c.what;
    }
    // A missing item selects nothing and says so.
    EXPECT_FALSE(m_library.SelectItem(CElementRef::Sound, 1));
    // "Second" is still selected from the last case, so a failed lookup does not clear the row
    // either.
    EXPECT_EQ(SelectedNames(), QStringList{"Second"});
}

} // namespace
