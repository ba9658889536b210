// The layer clipboard of a timeline: copy, cut and paste of one layer with
// everything its frames show.

#include "model/movie/TimelineModel.h"

#include "model/clipboard/ClipContents.h"
#include "model/clipboard/ClipExporter.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementIds.h"
#include "model/movie/MovieModel.h"
#include "model/clipboard/PasteMerger.h"
#include "model/document/Workspace.h"

#include <climits>
#include <vector>

namespace {

// The copied layer's name, or the first free of name + " copy",
// name + " copy 1", name + " copy 2", ...
CString FreeLayerName(const CTimelineModel& timeline, const CString& name)
{
    if (!timeline.HasLayerNamedExactly(name))
        return name;
    const CString copy = name + " copy";
    CString candidate = copy;
    for (int n = 1; timeline.HasLayerNamedExactly(candidate); ++n)
        candidate.Format("%s %d", copy.GetString(), n);
    return candidate;
}

// The type, ids, parent and depth a pasted layer takes from the layer above
// it; above a normal layer it keeps its own.
void TakePlaceBelow(CLayerModel& layer, const CLayerModel* above)
{
    if (!above) {
        layer.m_type = CLayerModel::Normal;
        layer.m_maskId = layer.m_guideId = layer.m_parentId = -1;
        layer.m_depth = 0;
        return;
    }
    switch (above->m_type) {
    case CLayerModel::Guide:
    case CLayerModel::Guided:
        layer.m_type = CLayerModel::Guided;
        layer.m_guideId = above->m_type == CLayerModel::Guide ? above->m_id : above->m_guideId;
        layer.m_maskId = -1;
        break;
    case CLayerModel::Mask:
    case CLayerModel::Masked:
        layer.m_type = CLayerModel::Masked;
        layer.m_maskId = above->m_type == CLayerModel::Mask ? above->m_id : above->m_maskId;
        layer.m_guideId = -1;
        break;
    case CLayerModel::Folder:
        layer.m_type = CLayerModel::Normal;
        layer.m_maskId = above->m_maskId;
        layer.m_guideId = above->m_guideId;
        break;
    default: return;
    }
    layer.m_parentId = above->m_parentId;
    layer.m_depth = above->m_depth;
}

} // namespace

int CTimelineModel::CopyCurrentLayer()
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    CWorkspace& workspace = GetWorkspace();
    workspace.ClearLayerClip();
    const CLayerModel* layer = m_currentLayer ? m_currentLayer : m_layers.GetHead();
    if (!layer)
        return 0;
    CClipExporter exporter(movie);
    for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
        if (!f->GetSound().IsEmpty())
            exporter.AddItem(CElementRef::Sound, f->GetSound().m_soundId);
        for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
            exporter.AddElement(*e);
    }
    auto bundle = std::make_unique<CClipBundle>();
    exporter.FillBundle(*bundle);
    bundle->m_sourceMovie = movie->m_movieNumber;
    workspace.SetLayerClip(std::make_unique<CLayerClip>(layer->Clone(), std::move(bundle)), movie);
    return 1;
}

void CTimelineModel::CutCurrentLayer()
{
    if (CopyCurrentLayer() && m_currentLayer)
        DeleteLayer(m_currentLayer->m_id);
}

bool CTimelineModel::PasteLayer()
{
    CMovieModel* movie = GetCurrentMovie();
    const CLayerClip* clip = GetWorkspace().GetLayerClip();
    // The pasted layer keeps its name: only the ids' range limits it.
    if (!movie || !clip || !clip->m_layer || !HasLayerIdBelow(INT_MAX))
        return false;
    CPasteMerger merger(movie, clip->m_bundle.get());
    std::vector<const CModelList<CElementInst>*> pastedElements;
    for (const CFrameModel* f = clip->m_layer->GetFrames().GetHead(); f; f = f->GetNext())
        pastedElements.push_back(&f->GetElements());
    if (!merger.HasTimelineIdsFor(pastedElements))
        return false;
    ClearSelection();
    if (!m_currentLayer)
        SetCurrentLayer(m_layers.GetHead() ? m_layers.GetHead()->m_id : -1);

    std::unique_ptr<CLayerModel> owned = clip->m_layer->Clone();
    CLayerModel* layer = owned.get();
    layer->m_name = FreeLayerName(*this, clip->m_layer->m_name);
    layer->m_id = m_nextLayerId++;
    // Merged before it joins the timeline: until then its elements name the
    // bundle's ids, which would pass for ids in use while the merged symbols
    // take theirs.
    for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
        f->m_layerId = layer->m_id;
        if (!f->m_sound.IsEmpty())
            f->m_sound.m_soundId = merger.MapSoundId(f->m_sound.m_soundId);
        for (CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext()) {
            e->m_layerId = layer->m_id;
            e->DetachGuide();
            if (CElementRef* ref = e->GetRefs().GetHead())
                ref->m_id = merger.PasteElement(*e);
        }
    }
    CLayerModel* above = GetLayerBefore(m_currentLayer);
    TakePlaceBelow(*layer, above);
    AddLayer(above, std::move(owned));
    RenumberLayers();
    SetCurrentLayer(layer->m_id);
    GiveNewElementIds(*layer, *movie);
    // The copy's in-between frames walked the paths its elements were
    // snapped to; let go of them, its tweens run as a rebuild makes them.
    layer->RebuildTweens();
    return true;
}
