/*
 * Builds the source movie for the component tests, along with the small helpers it is made of.
 * NewSymbol creates a timeline with its library element, PlaceItem puts elements on a frame, and
 * BuildSymbolMovie works from the bottom up: styles and bitmap first, then the shape, the graphic
 * and the movie clip, as the later items refer to the earlier ones by id.
 */
#include "ComponentFixture.h"

#include "ArchiveBytes.h"
#include "ShapeBuilder.h"

#include "model/movie/TimelineKinds.h"

#include <QImage>

std::unique_ptr<CBitmapItem> MakeBitmap(unsigned rgb)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(rgb);
    auto item = std::make_unique<CBitmapItem>();
    EXPECT_TRUE(item->SetImage(image));
    return item;
}

CTimelineModel* NewSymbol(CMovieModel& movie, int timelineKind)
{
    CTimelineModel* timeline = movie.NewTimeline(timelineKind, CString());
    auto* element = new CElementInst;
    // The library element points to the timeline by element kind, an enumeration apart from the
    // timeline kinds, hence the conversion.
    element->AddRef(TimelineKindToElementKind(timelineKind), timeline->m_id);
    movie.AddLibrarySymbol(std::unique_ptr<CElementInst>(element));
    return timeline;
}

CElementInst* PlaceItem(CFrameModel& record, int kind, int id)
{
    auto element = std::make_unique<CElementInst>();
    element->AddRef(kind, id);
    return record.AddElement(std::move(element));
}

// The first layer and its frame 1 (frames count from 1) must exist; nothing is checked for null.
CFrameModel& FirstFrame(const CTimelineModel& timeline)
{
    return *timeline.GetLayers().GetHead()->GetFrame(1);
}

SymbolMovieIds BuildSymbolMovie(CMovieModel& movie)
{
    SymbolMovieIds ids;
    // Items made first so that their ids differ from those of a fresh movie.
    ids.unusedShape = movie.AddShape(MakeRectShape(0, 0, 1, 1, 1));
    movie.AddBitmap(MakeBitmap(0x00FF00));
    ids.unusedFill = movie.GetFillStyles().AddSolid(0x123456, 100);

    ids.line = movie.GetLineStyles().FindOrAdd(3.0f, 0x0000FF, 100);
    ids.bitmap = movie.AddBitmap(MakeBitmap(0xFF0000));
    ids.bitmapFill = movie.GetFillStyles().AddBitmap(-ids.bitmap);
    ids.partFill = movie.GetFillStyles().AddSolid(0x00AA00, 50);
    ids.sound = movie.AddSound(std::make_unique<CSoundItem>());

    auto ownedShape = MakeRectShape(0, 0, 10, 10, ids.bitmapFill);
    // Kept for the changes below, which are all made before AddShape takes the shape over.
    CShapeModel* shape = ownedShape.get();
    shape->m_lineStyleId = ids.line;
    std::unique_ptr<CShapePart> part = MakePolygonPart({{20, 20}, {30, 20}, {30, 30}});
    part->m_fillStyleId = ids.partFill;
    shape->AddPart(std::move(part));
    ids.shape = movie.AddShape(std::move(ownedShape));

    CTimelineModel* graphic = NewSymbol(movie, CTimelineModel::Graphic);
    ids.graphic = graphic->m_id;
    PlaceItem(FirstFrame(*graphic), CElementRef::Shape, ids.shape);
    PlaceItem(FirstFrame(*graphic), CElementRef::Shape, ids.shape)->m_translateX = 40;

    CTimelineModel* clip = NewSymbol(movie, CTimelineModel::MovieClip);
    ids.movieClip = clip->m_id;
    CFrameModel& key = FirstFrame(*clip);
    key.m_sound.Set(ids.sound, CFrameSound::Start, 3, CFrameSound::FadeIn);
    PlaceItem(key, CElementRef::Graphic, ids.graphic);
    PlaceItem(key, CElementRef::Graphic, ids.graphic)->m_translateY = 25;
    CLayerModel* layer = clip->GetLayers().GetHead();
    // Frames 2 and 3 go in once the keyframe holds its elements; after UpdateTweens they hold
    // copies of both, so the clip has 3 x 2 = 6 elements.
    layer->InsertFrame(2);
    layer->InsertFrame(3);
    layer->UpdateTweens();
    return ids;
}

std::vector<uint8_t> MovieBytes(CMovieModel& movie)
{
    return StoreBytes(movie);
}
