/*
 * Deletes, renames and places the items of a movie's library. Deleting refuses an item still in
 * use, except a sound, which is first cleared from the keyframes that play it. Placing builds an
 * element from the library entry, adds it to a layer's frame and rebuilds the tweens there; a drop
 * on the stage then selects it and refreshes the views. Where an edit scope is opened, it is told
 * of the change at the end, so an early return leaves it without a report.
 */
#include "editing/LibraryItemCommands.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/EditingStrings.h"
#include "editing/ElementAdders.h"
#include "editing/FrameCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/ShapeBuilders.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The tools pane's Transform button.
constexpr int kTransformToolButton = 1088;

// The symbol timeline a library entry shows; null for texts.
CTimelineModel* EntryTimeline(const CMovieModel& movie, const CElementInst& entry)
{
    // The first reference decides what the entry shows. Its kind is checked before the lookup
    // because a text's id does not name a timeline.
    const CElementRef* ref = entry.GetFirstRef();
    return ref && CElementRef::IsSymbolKind(ref->m_kind)
        ? movie.FindTimeline(ElementKindToTimelineKind(ref->m_kind), ref->m_id)
        : nullptr;
}

// Calls change(keyframe) on every keyframe of every layer of the movie; a
// layer whose keyframes changed rebuilds its tweens. Whether any changed.
template <class Change>
bool ChangeEveryKeyframe(const CMovieModel& movie, Change change)
{
    bool any = false;
    movie.ForEachTimeline([&](CTimelineModel& timeline) {
        for (CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            bool changed = false;
            for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
                if (f->IsKeyFrame() && change(*f)) {
                    f->m_dirty = true;
                    changed = true;
                }
            // Tweens are rebuilt once per layer, after its frames have been walked, so several
            // changed keyframes cost one rebuild and the list is not touched during the walk.
            if (changed)
                layer->UpdateTweens();
            any = any || changed;
        }
        // False means "not found" to the walk, whose own result DeleteSymbolOrText uses as a
        // search answer; the outcome here is gathered in any instead.
        return false;
    });
    return any;
}

// Leaves the symbol's timeline: the path ends before it and the level
// before becomes current.
void LeaveEditPathAt(CMovieModel& movie, const CTimelineModel* symbol)
{
    std::vector<CMovieModel::CEditPathLevel> path = movie.GetEditPathLevels();
    // Searches the whole path, not just its last level, since other timelines may have been opened
    // from inside the symbol.
    const auto found = std::find_if(path.begin(), path.end(),
                                    [&](const CMovieModel::CEditPathLevel& level) { return level.timeline == symbol; });
    // A match at the first level would empty the path, and path.back() below needs a level to
    // return to.
    if (found == path.end() || found == path.begin())
        return;
    // Levels opened from inside the symbol go too. With the path scene, A, B and A being deleted,
    // only the scene is left and becomes current.
    path.erase(found, path.end());
    // A selection belongs to a timeline, so it is cleared before another timeline becomes current.
    ClearSelection();
    movie.SetEditPathLevels(path);
    movie.SetCurrentTimeline(path.back().timeline);
    if (CMoviesBarBase* bar = GetActiveMoviesBar())
        bar->ClearEditPath();
    RefreshScenePanel();
    RedrawLayers();
    RedrawTimeline();
    RedrawStage(true);
    SetActionContext(ActionContextKind::Unset);
}

bool DeleteSymbolOrText(CMovieModel& movie, int libraryId)
{
    CElementInst* entry = movie.FindLibrarySymbol(libraryId);
    if (!entry || !entry->GetFirstRef())
        return false;
    // The movie's timelines are searched, not just the current one, so an instance inside another
    // symbol keeps the item as well.
    if (movie.ForEachTimeline([&](const CTimelineModel& t) { return t.ContainsElement(*entry); })) {
        ShowStringMessageBox(MB_ICONEXCLAMATION, IDS_DELETE_SYMBOL, IDS_SYMBOL_IN_USE, entry->m_itemName.GetString());
        return false;
    }
    const CElementRef* ref = entry->GetFirstRef();
    if (CTimelineModel* symbol = EntryTimeline(movie, *entry)) {
        // The edit path holds plain timeline pointers, so the symbol has to leave it before its
        // timeline is deleted.
        LeaveEditPathAt(movie, symbol);
        movie.DeleteTimeline(symbol->m_id);
    } else if (ref->m_kind == CElementRef::Text) {
        movie.DeleteText(ref->m_id);
    }
    // The entry goes last, because ref points into it and is read in the steps above.
    movie.DeleteLibrarySymbol(libraryId);
    RefreshLibraryPane();
    return true;
}

bool DeleteSound(CMovieModel& movie, int soundId)
{
    if (!movie.FindSound(soundId))
        return false;
    // The whole sound record is reset, not just its id, so the frame's other sound settings go
    // with the sound.
    const bool changed = ChangeEveryKeyframe(movie, [soundId](CFrameModel& f) {
        if (f.m_sound.m_soundId != soundId)
            return false;
        f.m_sound = CFrameSound();
        return true;
    });
    // Comes after the keyframes have let go of the sound, so that none of them names an id that is
    // gone.
    movie.DeleteSound(soundId);
    RefreshLibraryPane();
    // The layers and timeline are redrawn only if some keyframe played the sound; the library pane
    // is refreshed either way.
    if (changed) {
        SetActionContext(ActionContextKind::Stage);
        RedrawLayers();
        RedrawTimeline();
    }
    return true;
}

bool DeleteBitmap(CMovieModel& movie, int bitmapId)
{
    const CBitmapItem* bitmap = movie.FindBitmap(bitmapId);
    if (!bitmap)
        return false;
    // Every fill that can name the bitmap, the parts' own fills included.
    int shapeId = 0;
    if (movie.FindShapeUsingBitmap(bitmap->m_id, &shapeId)) {
        ShowStringMessageBox(MB_ICONEXCLAMATION, IDS_DELETE_SYMBOL, IDS_IMAGE_IN_USE_AS_FILL,
                             bitmap->m_name.GetString());
        return false;
    }
    // Copied first, because the item must not be read once DeleteBitmap has removed it, and the id
    // is still compared below.
    const int deletedId = bitmap->m_id;
    movie.DeleteBitmap(deletedId);
    // Only a current fill that showed this bitmap changes, and nothing is
    // applied to the selection: the first bitmap left takes its place, or a
    // solid fill of the current colour.
    CWorkspace& workspace = GetWorkspace();
    // The current fill may hold the bitmap's id negated, so the sign is ignored: with bitmap 7
    // deleted, both 7 and -7 match.
    if (workspace.m_fillType == CFillStyle::Bitmap && std::abs(workspace.m_fillBitmapId) == deletedId) {
        const CBitmapItem* first = movie.GetBitmaps().GetHead();
        workspace.m_fillType = first ? CFillStyle::Bitmap : CFillStyle::Solid;
        workspace.m_fillBitmapId = first ? first->m_id : 0;
    }
    RefreshColorMixerBitmaps();
    RefreshColorMixerFromSelection();
    RefreshLibraryPane();
    return true;
}

// Adds the element to the layer's frame at the playhead (or the keyframe at
// or before it) as a keyframe whose tween is rebuilt. Null (the element
// dropped) when there is no such frame.
CElementInst* PlaceOnLayerFrame(CLayerModel* layer, std::unique_ptr<CElementInst> made, bool snapToKeyframe)
{
    CFrameModel* record = layer ? layer->GetFrame(GetCurrentFrame()) : nullptr;
    if (!record)
        return nullptr;
    // Only the snapping case can give null here, so a plain placement does not reach the message
    // below.
    CFrameModel* frame = snapToKeyframe ? FindLayerKeyFrame(layer, record) : record;
    if (!frame) {
        AfxMessageBox(IDS_NO_KEYFRAME_TO_DRAW_INTO, MB_ICONSTOP);
        return nullptr;
    }
    // The frame owns the element from here on and made is empty; callers get a borrowed pointer.
    CElementInst* element = frame->AddElement(std::move(made));
    frame->MakeKeyFrame();
    frame->m_dirty = true;
    // New content also changes a tween that ends at this frame, so a tweened keyframe before it is
    // marked too. Without an earlier keyframe the layer's first frame is taken; the list cannot be
    // empty, since it holds this frame.
    CFrameModel* before = layer->GetPrevKeyFrame(frame);
    if (!before)
        before = layer->GetFrames().GetHead();
    if (before->IsTweened())
        before->m_dirty = true;
    // Runs after both marks are set, so that one rebuild covers the tween before the frame and the
    // one after it.
    layer->UpdateTweens();
    return element;
}

// The new element becomes the selection, alone and primary.
void SelectPlacedElement(const CElementInst& element)
{
    // Needs an element that is already in a frame, since its layer, frame and element numbers are
    // what names it here.
    SelectElementRefs(element.m_layerId, element.m_frameNumber, {element.m_elementId});
}

// A rectangle filled with the bitmap at the stage point, on the playhead's
// frame; the shape made for it is removed again when it cannot be placed.
CElementInst* PlaceBitmapShape(CMovieModel& movie, int bitmapId, double x, double y)
{
    const CBitmapItem* bitmap = movie.FindBitmap(bitmapId);
    // Tested before the selection and the current fill are touched, so a missing bitmap or frame
    // leaves both as they were.
    if (!bitmap || !GetFrameRecord(true))
        return nullptr;
    ClearSelection();
    CWorkspace& workspace = GetWorkspace();
    // The bitmap becomes the current fill and stays so after the drop; unlike the line setting, it
    // is not put back.
    workspace.m_fillType = CFillStyle::Bitmap;
    workspace.m_fillBitmapId = bitmap->m_id;
    RedrawStage(false);
    // The picture's rectangle has no outline; the line is back in every case.
    const bool lineOn = std::exchange(workspace.m_lineOn, false);
    // A negative result means that no shape was made. The line setting is put back before that is
    // tested, so the early return cannot leave it off.
    const int shapeId = AddBitmapShape(bitmap->m_id);
    workspace.m_lineOn = lineOn;
    if (shapeId < 0)
        return nullptr;
    CElementInst* element = PlaceOnLayerFrame(GetCurrentLayer(), NewShapeElement(shapeId, x, y, 0, 0), false);
    // The shape belongs to the movie and the element only refers to it by id, so dropping the
    // element does not remove the shape.
    if (!element) {
        movie.DeleteShape(shapeId);
        return nullptr;
    }
    SelectPlacedElement(*element);
    return element;
}

} // namespace

// Opens no edit scope of its own, so that DeleteLibraryItems can run it for several items inside a
// single one.
bool DeleteLibraryItem(int id, int itemKind)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    switch (itemKind) {
    case CElementRef::Sound:
        return DeleteSound(*movie, id);
    case CElementRef::Bitmap:
        return DeleteBitmap(*movie, id);
    case CElementRef::Group:
    case CElementRef::Button:
    case CElementRef::MovieClip:
    case CElementRef::Text:
    case CElementRef::Graphic:
        return DeleteSymbolOrText(*movie, id);
    default:
        return false;
    }
}

void RenameLibraryItem(int id, int itemKind, const CString& name)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    CEditScope scope(UNDO_CAPTION_RENAME_LIBRARY_ITEM);
    // A sound or bitmap has its name in one place. A symbol's name is also held by its timeline
    // and its instances, a text's by its instances, so the other branch writes each of them.
    if (itemKind == CElementRef::Sound || itemKind == CElementRef::Bitmap) {
        CSoundItem* sound = itemKind == CElementRef::Sound ? movie->FindSound(id) : nullptr;
        CBitmapItem* bitmap = itemKind == CElementRef::Bitmap ? movie->FindBitmap(id) : nullptr;
        // Past this test exactly one of the two pointers is set, which the choice below relies on.
        if (!sound && !bitmap)
            return;
        (sound ? sound->m_name : bitmap->m_name) = name;
    } else {
        CElementInst* entry = movie->FindLibrarySymbol(id);
        const CElementRef* ref = entry ? entry->GetFirstRef() : nullptr;
        if (!ref)
            return;
        entry->m_itemName = name;
        // A text has no timeline to rename, but its instances are still updated below.
        if (CElementRef::IsSymbolKind(ref->m_kind)) {
            CTimelineModel* symbol = EntryTimeline(*movie, *entry);
            if (!symbol)
                return;
            symbol->m_name = name;
        }
        const int kind = ref->m_kind, refId = ref->m_id;
        // Instances are matched by kind and id, not by their old name, so an unrelated element
        // that happens to have the same name keeps it.
        ChangeEveryKeyframe(*movie, [&](CFrameModel& f) {
            bool changed = false;
            for (CElementInst* e = f.GetElements().GetHead(); e; e = e->GetNext())
                if (e->RefersTo(kind, refId)) {
                    e->m_itemName = name;
                    changed = true;
                }
            // True makes ChangeEveryKeyframe mark the keyframe and rebuild the layer's tweens.
            return changed;
        });
        scope.Refresh(EditRefresh::Scenes);
    }
    // The element panel shows the new name only when its element is an
    // instance of the renamed item.
    scope.Changed(EditRefresh::Library | EditRefresh::Explorer | EditRefresh::SelectionPanes);
}

CSoundItem* FindSound(int soundId)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindSound(soundId) : nullptr;
}

// The movie takes ownership of the sound; without a movie the sound is freed along with the
// parameter.
int AddSoundToMovie(std::unique_ptr<CSoundItem> sound)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->AddSound(std::move(sound)) : 0;
}

std::unique_ptr<CElementInst> NewLibraryItemInstance(int libraryId, double x, double y)
{
    CMovieModel* movie = GetCurrentMovie();
    const CElementInst* entry = movie ? movie->FindLibrarySymbol(libraryId) : nullptr;
    const CElementRef* ref = entry ? entry->GetFirstRef() : nullptr;
    if (!ref)
        return nullptr;
    auto element = std::make_unique<CElementInst>();
    // The instance refers to the symbol or text by kind and id and copies none of its content, so
    // a later change to the symbol shows here too.
    element->AddRef(ref->m_kind, ref->m_id);
    element->m_itemName = entry->m_itemName;
    element->m_translateX = x;
    element->m_translateY = y;
    // Bounds and corners are taken over just as the entry holds them; the place on the stage is in
    // the translation alone.
    element->m_boundsTopLeft = entry->m_boundsTopLeft;
    element->m_boundsBottomRight = entry->m_boundsBottomRight;
    std::copy(entry->m_cornerX, entry->m_cornerX + 4, element->m_cornerX);
    std::copy(entry->m_cornerY, entry->m_cornerY + 4, element->m_cornerY);
    const CTimelineModel* symbol = EntryTimeline(*movie, *entry);
    // A text has no timeline to give a registration point, so the placing point serves. A symbol
    // registered at (10, 20) gives (10, 20) wherever it is placed.
    element->m_registrationX = symbol ? symbol->m_registrationX : x;
    element->m_registrationY = symbol ? symbol->m_registrationY : y;
    return element;
}

CElementInst* PlaceLibraryItem(int libraryId, double x, double y, bool snapToKeyframe, CLayerModel* layer)
{
    std::unique_ptr<CElementInst> element = NewLibraryItemInstance(libraryId, x, y);
    // The current layer is used only when the caller names none. An unknown library id ends here
    // with null and without a message.
    return element ? PlaceOnLayerFrame(layer ? layer : GetCurrentLayer(), std::move(element), snapToKeyframe)
                   : nullptr;
}

std::unique_ptr<CElementInst> NewLibraryItemInstanceLike(int libraryId, double x, double y, const CElementInst& model)
{
    std::unique_ptr<CElementInst> element = NewLibraryItemInstance(libraryId, x, y);
    if (!element)
        return nullptr;
    // Only the matrix, the scales and the reserved pair come from the model; name, position,
    // bounds and registration stay those of the library item.
    element->m_matrixOn = model.m_matrixOn;
    element->m_scaleX = model.m_scaleX;
    element->m_scaleY = model.m_scaleY;
    element->m_a = model.m_a;
    element->m_b = model.m_b;
    element->m_c = model.m_c;
    element->m_d = model.m_d;
    element->m_reservedFlag = model.m_reservedFlag;
    element->m_reservedValue = model.m_reservedValue;
    return element;
}

bool RefuseInstanceInsideItself(const CMovieModel& movie, const CElementInst& entry, const CTimelineModel& into)
{
    const CTimelineModel* symbol = EntryTimeline(movie, entry);
    const int intoKind = TimelineKindToElementKind(into.m_kind);
    // The question is whether the symbol being placed already holds the target. If A contains B,
    // placing A while B is edited is refused, while placing B into A is allowed. Texts, and
    // targets that are not symbols, cannot close such a circle.
    if (!symbol || !CElementRef::IsSymbolKind(intoKind) || !symbol->ContainsSymbol(intoKind, into.m_id, movie))
        return false;
    AfxMessageBox(FormatResString(IDS_INSTANCE_INSIDE_ITSELF, entry.m_itemName.GetString()).GetString(),
                  MB_ICONEXCLAMATION);
    return true;
}

bool PlaceLibraryItemOnStage(int id, int itemKind, double viewX, double viewY)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = GetCurrentTimeline();
    double scrollX = 0, scrollY = 0, originX = 0, originY = 0, zoom = 1;
    int rulerWidth = 0;
    if (!movie || !timeline || !GetCurrentViewport(&scrollX, &scrollY, &originX, &originY, &zoom, &rulerWidth))
        return false;
    // Several items dropped at once fold into the drop's one step.
    CEditScope scope(UNDO_CAPTION_PLACE_LIBRARY_ITEM);
    // Turns view pixels into movie units: the ruler is taken off, the zoom undone and the origin
    // added. With a ruler of 20, zoom 2 and origin 100, a view x of 220 gives (220 - 20) / 2 + 100
    // = 200.
    const double x = (viewX - rulerWidth) / zoom + originX;
    const double y = (viewY - rulerWidth) / zoom + originY;
    if (itemKind == CElementRef::Sound) {
        // A sound belongs to a frame and not to a point, so x and y play no part and no element is
        // selected.
        SetFrameSound(id);
    } else if (itemKind == CElementRef::Bitmap) {
        if (!PlaceBitmapShape(*movie, id, x, y))
            return false;
    } else {
        const CElementInst* entry = movie->FindLibrarySymbol(id);
        // An unknown id passes this test and is turned away by PlaceLibraryItem, which returns
        // null for it.
        if (entry && RefuseInstanceInsideItself(*movie, *entry, *timeline))
            return false;
        // Without snapping, the playhead's own frame takes the element and becomes a keyframe.
        CElementInst* element = PlaceLibraryItem(id, x, y, false);
        if (!element)
            return false;
        SelectPlacedElement(*element);
    }
    InvalidateCurrentTimeline();
    RedrawStage(true);
    RedrawLayers();
    RedrawTimeline();
    RebuildMovieExplorer();
    if (CToolsPaneBase* tools = GetEditingPanes().tools)
        tools->PressButton(kTransformToolButton);
    SetActionContext(ActionContextKind::Stage);
    // The failed placements above return before this report.
    scope.Changed();
    return true;
}

void DeleteLibraryFolder(CLibFolder* folder)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    CEditScope scope(UNDO_CAPTION_LIBRARY_DELETE);
    // The caller's pointer, and those to folders below it, must not be used after this.
    movie->DeleteFolder(folder);
    scope.Changed(EditRefresh::Library);
}

void MoveLibraryFolder(CLibFolder* folder, CLibFolder* newParent)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    CEditScope scope(UNDO_CAPTION_MOVE_TO_FOLDER);
    // newParent must not lie inside folder; MoveLibraryItems tests that before it calls.
    movie->MoveFolder(folder, newParent);
    scope.Changed();
}
