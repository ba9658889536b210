/*
 * Writes library items of one movie to component files and reads them into others, checking the
 * header, the collected items, the renumbered ids and what happens on bad input. The fixture
 * builds the source movie and a folder before each ComponentArchive test; Export writes a file
 * there and hands back its path, and the test imports it into a movie of its own. The failure
 * tests compare the target's serialized bytes before and after, and count the message boxes.
 */
#include "ArchiveBytes.h"
#include "ComponentFixture.h"
#include "TestMovie.h"

#include "model/clipboard/ArchiveImporter.h"
#include "model/clipboard/ClipExporter.h"
#include "model/movie/IdMapBase.h"
#include "model/movie/TimelineKinds.h"
#include "platform/MessageBox.h"

#include "support/TestData.h"

#include <QFile>

#include <cstdlib>
#include <cstring>
#include <set>

namespace {

using IdSet = std::set<int>;

IdSet Keys(const CIdMapBase::IdMap& map)
{
    IdSet keys;
    for (const auto& [key, unused] : map)
        keys.insert(key);
    return keys;
}

Bytes ReadFileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// ASSERT_TRUE needs a void function and leaves only this one: after a failed open the calling test
// runs on.
void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// With KESTRAVA_COMPONENT_SEEDS set, written components are also copied
// there: the fuzz target's seed corpus is made this way.
void KeepAsSeed(const std::string& path, const char* name)
{
    // QFile::copy doesn't overwrite, so of several exports under one name, such as "clip", the
    // first seed stays. The result is ignored: a failed copy doesn't fail the test.
    if (const char* folder = std::getenv("KESTRAVA_COMPONENT_SEEDS"))
        QFile::copy(QString::fromStdString(path), QString(folder) + "/" + name + ".kvc");
}

template <class Visit>
void ForEachElement(const CTimelineModel& timeline, Visit visit)
{
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
            for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                visit(*f, *e);
}

// A target movie that already holds items, so that every imported id
// differs from the one in the file.
void FillTarget(CMovieModel& target)
{
    // Two shapes, one sound and one bitmap make the next ids 3, 2 and 2;
    // ShapeAndSoundComponentsCarryTheirOwnItems counts on these.
    target.AddShape(std::make_unique<CShapeModel>());
    target.AddShape(std::make_unique<CShapeModel>());
    target.AddSound(std::make_unique<CSoundItem>());
    target.AddBitmap(MakeBitmap(0x0000FF));
    target.NewTimeline(CTimelineModel::Graphic, "Existing");
    // Element ids go on from here: the first imported element gets 5001, so an id above 5000 is
    // one the import gave out.
    target.m_lastElementId = 5000;
}

class ComponentArchive : public ModelWithCurrentMovie
{
protected:
    void SetUp() override
    {
        ModelWithCurrentMovie::SetUp();
        m_ids = BuildSymbolMovie(*m_movie);
        m_folder = MakeTestFolder();
    }

    std::string Export(int kind, int id, const char* name = "clip")
    {
        const std::string path = m_folder + "/" + name + ".kvc";
        // EXPECT and not ASSERT, which can't be used in a function that returns a value; the path
        // comes back even when the export failed.
        EXPECT_EQ(m_movie->ExportComponent(path.c_str(), kind, id), 1);
        KeepAsSeed(path, name);
        return path;
    }

    SymbolMovieIds m_ids;
    std::string m_folder;
};

TEST(ComponentHeader, AcceptanceTable)
{
    struct Case
    {
        const char* magic;
        int type, subVersion, version;
        bool accepted;
    };
    // The three numbers compare as one version, the first weighing most: 1.1.29 is the highest row
    // accepted for KVC, so 1.0.250 and 0.9.255 pass while 1.1.30 and 1.2.0 don't. For AWC the
    // highest is 4.1.29, and there is a lower bound too: 3.7.200 passes, 1.1.29 doesn't. The magic
    // matches in upper or lower case.
    const Case cases[] = {
        {"KVC", 1, 1, 29, true},   {"kvc", 1, 1, 29, true},  {"KVC", 1, 1, 30, false},
        {"KVC", 1, 2, 0, false},   {"KVC", 1, 0, 250, true}, {"KVC", 0, 9, 255, true},
        {"KVC", 2, 0, 0, false},   {"KVC", 3, 0, 0, false},  {"AWC", 3, 7, 200, true},
        {"awc", 4, 1, 29, true},   {"AWC", 4, 1, 30, false}, {"AWC", 4, 0, 99, true},
        {"AWC", 1, 1, 29, false},  {"AWC", 5, 0, 0, false},  {"ABC", 1, 1, 29, false},
        {"KVP", 1, 1, 29, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAcceptedArchiveHeader(c.magic, c.type, c.subVersion, c.version), c.accepted)
            << c.magic << " " << c.type << "." << c.subVersion << "." << c.version;
}

Bytes Int32Bytes(int32_t value)
{
    Bytes bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

TEST_F(ComponentArchive, ExportWritesTheHeaderAndCollectsEachDependencyOnce)
{
    const Bytes bytes = ReadFileBytes(Export(CElementRef::MovieClip, m_ids.movieClip));
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), ParseHexFixture("4B 56 43 01 01 1D 09 00 00*8"));
    // The exported item itself follows the 16 header bytes: its kind at 16 and its id at 20, still
    // in the source movie's numbering.
    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 20), Int32Bytes(CElementRef::MovieClip));
    EXPECT_EQ(Bytes(bytes.begin() + 20, bytes.begin() + 24), Int32Bytes(m_ids.movieClip));

    // A second walk, without a file, shows which ids are collected. The sets have to match
    // exactly, so this also checks that the movie's unused fill and shape stay out.
    CClipExporter exporter(m_movie);
    exporter.AddItem(CElementRef::MovieClip, m_ids.movieClip);
    EXPECT_EQ(Keys(exporter.m_lineStyles), IdSet{m_ids.line});
    EXPECT_EQ(Keys(exporter.m_fillStyles), (IdSet{m_ids.bitmapFill, m_ids.partFill}));
    EXPECT_EQ(Keys(exporter.m_shapes), IdSet{m_ids.shape});
    EXPECT_EQ(Keys(exporter.m_bitmaps), IdSet{m_ids.bitmap});
    EXPECT_EQ(Keys(exporter.m_sounds), IdSet{m_ids.sound});
    EXPECT_EQ(Keys(exporter.m_graphics), IdSet{m_ids.graphic});
    EXPECT_EQ(Keys(exporter.m_movieClips), IdSet{m_ids.movieClip});
    EXPECT_TRUE(exporter.m_texts.empty() && exporter.m_groups.empty() && exporter.m_buttons.empty());
}

TEST_F(ComponentArchive, ImportAddsEachObjectOnceAndRewritesEveryReference)
{
    const std::string path = Export(CElementRef::MovieClip, m_ids.movieClip);
    // The first export only served for the path; the renamed clip is written over it, so the name
    // "Walker" below can only come from the file.
    m_movie->SetItemName(CElementRef::MovieClip, m_ids.movieClip, "Walker");
    ASSERT_EQ(m_movie->ExportComponent(path.c_str(), CElementRef::MovieClip, m_ids.movieClip), 1);
    CMovieModel target;
    FillTarget(target);
    const int shapesBefore = target.GetShapes().GetCount();
    const int fillsBefore = target.GetFillStyles().GetCount();

    int kind = 0, id = 0;
    ASSERT_EQ(target.ImportComponent(path.c_str(), &kind, &id), 1);
    EXPECT_EQ(kind, CElementRef::MovieClip);
    const CTimelineModel* clip = target.FindTimeline(CTimelineModel::MovieClip, id);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(target.GetItemName(CElementRef::MovieClip, id), CString("Walker"));
    // One shape more although the graphic shows it twice; the two new fills are the shape's and
    // its part's.
    EXPECT_EQ(target.GetShapes().GetCount(), shapesBefore + 1);
    EXPECT_EQ(target.GetFillStyles().GetCount(), fillsBefore + 2);
    EXPECT_EQ(target.GetBitmaps().GetCount(), 2);
    EXPECT_EQ(target.GetSounds().GetCount(), 2);
    EXPECT_EQ(target.GetTimelineList(CTimelineModel::Graphic)->GetCount(), 2);
    EXPECT_EQ(target.GetLibrarySymbols().GetCount(), 2);

    // The movie clip's frames: the sound and the graphic, renumbered.
    const CFrameModel& key = FirstFrame(*clip);
    const CSoundItem* sound = target.FindSound(key.m_sound.m_soundId);
    ASSERT_NE(sound, nullptr);
    // The sound's old number is also that of the sound FillTarget added, so a reference left
    // unchanged would still find one. Only the comparison with the head shows the difference.
    EXPECT_NE(sound, target.GetSounds().GetHead());
    EXPECT_EQ(key.m_sound.m_sync, CFrameSound::Start);
    EXPECT_EQ(key.m_sound.m_loops, 3);
    EXPECT_EQ(key.m_sound.m_effect, CFrameSound::FadeIn);
    const CElementInst* placed = key.GetElements().GetHead();
    ASSERT_NE(placed, nullptr);
    const CTimelineModel* graphic = target.FindTimeline(CTimelineModel::Graphic, placed->GetFirstRef()->m_id);
    ASSERT_NE(graphic, nullptr);
    EXPECT_NE(graphic->m_name, CString("Existing"));
    EXPECT_NE(target.GetItemName(CElementRef::Graphic, graphic->m_id), CString());

    // The shape: its own styles, its part's style and the bitmap of its fill.
    const CShapeModel* shape = target.FindShape(FirstFrame(*graphic).GetElements().GetHead()->GetFirstRef()->m_id);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape, target.GetShapes().GetTail());
    const CFillStyle* fill = target.GetFillStyles().Find(shape->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->m_type, CFillStyle::Bitmap);
    // A fill names its bitmap by the negated id: with one bitmap already in the target the
    // imported one is 2, the fill holds -2, and the lookup takes the sign off again.
    ASSERT_LT(fill->m_bitmapId, 0);
    const CBitmapItem* bitmap = target.FindBitmap(-fill->m_bitmapId);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_TRUE(bitmap->IsSameImage(*m_movie->FindBitmap(m_ids.bitmap)));
    const CLineStyle* line = target.GetLineStyles().Find(shape->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsEqual(*m_movie->GetLineStyles().Find(m_ids.line)));
    const CFillStyle* partFill = target.GetFillStyles().Find(shape->GetParts().GetTail()->m_fillStyleId);
    ASSERT_NE(partFill, nullptr);
    EXPECT_TRUE(partFill->IsEqual(*m_movie->GetFillStyles().Find(m_ids.partFill)));

    // Every element has a new id of the target; the plain frames' copies
    // still name their keyframe element.
    std::set<int> elementIds;
    // Eight elements: two in the graphic, and two in each of the clip's three frames, with ids
    // 5001 to 5008. A set of eight shows that no id was given twice.
    for (const CTimelineModel* t : {clip, graphic})
        ForEachElement(*t, [&](const CFrameModel& f, const CElementInst& e) {
            EXPECT_GT(e.m_elementId, 5000);
            elementIds.insert(e.m_elementId);
            if (!f.IsKeyFrame()) {
                // Looking in the clip's keyframe is enough, as the graphic has only the one frame,
                // itself a keyframe.
                EXPECT_NE(key.FindElement(e.m_sourceElementId), nullptr);
            }
        });
    EXPECT_EQ(elementIds.size(), 8u);
    // The counter stops at 5000 + 8, so the import used up no ids beyond those eight.
    EXPECT_EQ(target.m_lastElementId, 5008u);
}

TEST_F(ComponentArchive, ImportingTwiceAddsTwoSetsThatShareEqualLineStyles)
{
    const std::string path = Export(CElementRef::Graphic, m_ids.graphic, "graphic");
    CMovieModel target;
    int first = 0, second = 0;
    ASSERT_EQ(target.ImportComponent(path.c_str(), nullptr, &first), 1);
    const int lines = target.GetLineStyles().GetCount();
    const int fills = target.GetFillStyles().GetCount();
    ASSERT_EQ(target.ImportComponent(path.c_str(), nullptr, &second), 1);
    EXPECT_NE(first, second);
    // An equal line style is found again and reused, while both fills are added anew, the solid
    // one too: the counts grow by 0 and by 2.
    EXPECT_EQ(target.GetLineStyles().GetCount(), lines);
    EXPECT_EQ(target.GetFillStyles().GetCount(), fills + 2);
    EXPECT_EQ(target.GetShapes().GetCount(), 2);
    EXPECT_EQ(target.GetBitmaps().GetCount(), 2);
    const CShapeModel* a = target.FindShape(FirstFrame(*target.FindTimeline(CTimelineModel::Graphic, first))
                                                .GetElements().GetHead()->GetFirstRef()->m_id);
    const CShapeModel* b = target.FindShape(FirstFrame(*target.FindTimeline(CTimelineModel::Graphic, second))
                                                .GetElements().GetHead()->GetFirstRef()->m_id);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->m_lineStyleId, b->m_lineStyleId);
    EXPECT_NE(a->m_fillStyleId, b->m_fillStyleId);
}

// An imported hairline stays a hairline in a movie that holds no line
// (width 0) of its colour.
TEST_F(ComponentArchive, AnImportedHairlineIsNotTakenForNoLine)
{
    m_movie->GetLineStyles().Find(m_ids.line)->m_width = CLineStyle::HairlineWidth;
    const std::string path = Export(CElementRef::Shape, m_ids.shape, "hairline");
    CMovieModel target;
    // Same colour and alpha as the exported line, so only the width tells them apart; a search
    // that took the two widths for equal would return this id.
    const int noLine = target.GetLineStyles().Add(0.0f, 0x0000FF, 100);
    int shapeId = 0;
    ASSERT_EQ(target.ImportComponent(path.c_str(), nullptr, &shapeId), 1);
    const CShapeModel* shape = target.FindShape(shapeId);
    ASSERT_NE(shape, nullptr);
    EXPECT_NE(shape->m_lineStyleId, noLine);
    const CLineStyle* line = target.GetLineStyles().Find(shape->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsHairline());
}

// A file cut anywhere adds nothing: every id and counter of the movie stays.
TEST_F(ComponentArchive, TruncatedFileAddsNothingAndSaysWhere)
{
    const Bytes whole = ReadFileBytes(Export(CElementRef::MovieClip, m_ids.movieClip));
    CMovieModel target;
    FillTarget(target);
    // One snapshot serves every length: the target is reused, so anything a failed import left
    // behind would also show in the later rounds.
    const Bytes before = MovieBytes(target);
    // The cuts fall inside the 16-byte header, between the item's kind and its id (byte 20), twice
    // further on, and one byte before the end, so that even the last read can fail.
    for (const size_t length : {size_t(10), size_t(20), whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
        const std::string path = m_folder + "/cut.kvc";
        WriteFileBytes(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
        CMessageBoxCapture boxes;
        int kind = -1, id = -1;
        EXPECT_EQ(target.ImportComponent(path.c_str(), &kind, &id), 0) << length;
        EXPECT_EQ(kind, -1);
        EXPECT_EQ(MovieBytes(target), before) << length;
        ASSERT_EQ(boxes.Texts().size(), 1u) << length;
        // Find gives -1 when the text is absent: the message has to name the file and a byte
        // position.
        EXPECT_NE(boxes.Texts()[0].Find("cut.kvc"), -1);
        EXPECT_NE(boxes.Texts()[0].Find("at byte"), -1);
    }
}

TEST_F(ComponentArchive, RejectedHeaderOrMissingFileAddsNothing)
{
    Bytes bytes = ReadFileBytes(Export(CElementRef::Graphic, m_ids.graphic));
    // ABC is a magic the acceptance table rejects; the other bytes stay as exported, so only the
    // header can be the cause.
    bytes[0] = 'A', bytes[1] = 'B', bytes[2] = 'C';
    const std::string path = m_folder + "/foreign.kvc";
    WriteFileBytes(path, bytes);
    CMovieModel target;
    const Bytes before = MovieBytes(target);
    for (const std::string& file : {path, m_folder + "/missing.kvc"}) {
        CMessageBoxCapture boxes;
        EXPECT_EQ(target.ImportComponent(file.c_str(), nullptr, nullptr), 0);
        EXPECT_EQ(MovieBytes(target), before);
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
    CMessageBoxCapture boxes;
    EXPECT_EQ(m_movie->ExportComponent((m_folder + "/no/such/folder.kvc").c_str(), CElementRef::Graphic,
                                       m_ids.graphic),
              0);
    EXPECT_EQ(boxes.Texts().size(), 1u);
}

TEST_F(ComponentArchive, ShapeAndSoundComponentsCarryTheirOwnItems)
{
    struct Case
    {
        int kind;
        int id;
        const char* name;
    };
    const Case cases[] = {{CElementRef::Shape, m_ids.shape, "shape"},
                          {CElementRef::Sound, m_ids.sound, "sound"},
                          {CElementRef::Bitmap, m_ids.bitmap, "bitmap"}};
    for (const Case& c : cases) {
        const std::string path = Export(c.kind, c.id, c.name);
        CMovieModel target;
        FillTarget(target);
        int kind = 0, id = 0;
        ASSERT_EQ(target.ImportComponent(path.c_str(), &kind, &id), 1) << c.name;
        EXPECT_EQ(kind, c.kind);
        // Each comparison counts as 1 when true: the shape gets 3 - 0 - 0 = 3 after FillTarget's
        // two, the sound 3 - 1 - 0 = 2 and the bitmap 3 - 0 - 1 = 2.
        EXPECT_EQ(id, 3 - (c.kind == CElementRef::Sound) - (c.kind == CElementRef::Bitmap)) << c.name;
        EXPECT_TRUE(target.GetLibrarySymbols().IsEmpty());
    }
}

// Symbols that contain themselves, directly or through another, are
// written and read once each.
TEST_F(ComponentArchive, SelfContainingSymbolsEndTheWalk)
{
    CTimelineModel* graphic = m_movie->FindTimeline(CTimelineModel::Graphic, m_ids.graphic);
    // The graphic now holds itself and the clip that shows it, which makes cycles of one and of
    // two steps. A walk that didn't remember what it had collected would never end.
    PlaceItem(FirstFrame(*graphic), CElementRef::Graphic, m_ids.graphic);
    PlaceItem(FirstFrame(*graphic), CElementRef::MovieClip, m_ids.movieClip);
    const std::string path = Export(CElementRef::MovieClip, m_ids.movieClip, "cycle");
    CMovieModel target;
    int id = 0;
    ASSERT_EQ(target.ImportComponent(path.c_str(), nullptr, &id), 1);
    EXPECT_EQ(target.GetTimelineList(CTimelineModel::Graphic)->GetCount(), 1);
    EXPECT_EQ(target.GetTimelineList(CTimelineModel::MovieClip)->GetCount(), 1);
    const CTimelineModel* newGraphic = target.GetTimelineList(CTimelineModel::Graphic)->GetHead();
    std::set<std::pair<int, int>> refs;
    ForEachElement(*newGraphic, [&](const CFrameModel&, const CElementInst& e) {
        refs.emplace(e.GetFirstRef()->m_kind, e.GetFirstRef()->m_id);
    });
    // Both cycles have to survive under the new ids and not be cut off where the walk ended.
    EXPECT_TRUE(refs.contains({CElementRef::Graphic, newGraphic->m_id}));
    EXPECT_TRUE(refs.contains({CElementRef::MovieClip, id}));
}

} // namespace
