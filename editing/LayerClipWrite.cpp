#include "editing/LayerClipWrite.h"

#include "model/clipboard/ClipContents.h"
#include "model/clipboard/PasteMerger.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/ShownFrame.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Replaces the target's elements and sound by the source's, pointed at the
// merged library items, with new element ids. Pasted into the movie they
// were copied from, they are copies of the copied elements, as a keyframe's
// copies are: their origin pairs them with the copied element's tween
// partners, so a frame pasted over itself leaves the tweens on both sides.
// Another movie's ids name nothing here.
void WriteContent(CFrameModel& target, const CFrameModel& source, const CClipWrite& write)
{
    target.DeleteElements();
    target.m_dirty = true;
    if (const CFrameSound& sound = source.GetSound(); !sound.IsEmpty()) {
        target.m_sound = sound;
        target.m_sound.m_soundId = write.merger.MapSoundId(sound.m_soundId);
    }
    // AddElement places on top, so the source's list is walked bottom up.
    std::vector<const CElementInst*> elements;
    for (const CElementInst* e = source.GetElements().GetHead(); e; e = e->GetNext())
        elements.push_back(e);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        std::unique_ptr<CElementInst> copy = (*it)->Clone();
        if (write.sameMovie)
            copy->m_sourceElementId = (*it)->OriginForCopies();
        if (CElementRef* ref = copy->GetFirstRef())
            ref->m_id = write.merger.PasteElement(*copy);
        target.AddElement(std::move(copy));
    }
}

// A label names one frame of its timeline: a pasted copy of a label that
// another record holds comes without it. Moved frames bring their own.
void PasteLabel(CFrameModel& target, const CString& label, const CClipWrite& write)
{
    target.m_label.Empty();
    if (!label.IsEmpty() && (write.fromMove || write.timeline.FindFrameByLabel(label) == 0))
        target.m_label = label;
}

// The target becomes the source's keyframe, whole: settings, script, label
// and content. A plain source brings no script: it held its keyframe's copy.
void WriteKeyFrame(CFrameModel& target, const CFrameModel& source, const CClipWrite& write)
{
    target.MakeKeyFrame();
    source.CopyKeyFrameSettingsTo(target);
    PasteLabel(target, source.GetLabel(), write);
    WriteContent(target, source, write);
}

// Whether the clip's record w is written as a keyframe: its content must be
// a keyframe's, or the span rebuild replaces it.
bool WrittenAsKeyFrame(const CFrameModel& w, const CLayerFramesClip& clip, bool layerHead, const CClipWrite& write)
{
    if (w.IsKeyFrame() || layerHead || (write.firstIsKey && &w == clip.GetFrames().GetHead()))
        return true;
    // A clip that ends inside a tween ends where its last frame stood.
    return !w.GetNext() && w.IsTweened();
}

// Records from..to (those that exist) leave the layer.
void RemoveRecords(CLayerModel& layer, int from, int to)
{
    CFrameModel* record = layer.GetFrame(from);
    for (int n = from; n <= to && record; ++n) {
        CFrameModel* next = record->GetNext();
        layer.GetFrames().Detach(record);
        record = next;
    }
}

} // namespace

void CReleasedFrames::Add(int layerId, int first, int last)
{
    if (first <= last)
        m_ranges.push_back({layerId, first, last});
}

bool CReleasedFrames::Holds(int layerId, int frame) const
{
    return std::any_of(m_ranges.begin(), m_ranges.end(), [&](const CRange& r) {
        return r.layerId == layerId && r.first <= frame && frame <= r.last;
    });
}

void WriteLayerClip(CLayerModel& layer, const CLayerFramesClip& clip, int first, int last, const CClipWrite& write)
{
    while (layer.GetFrameCount() < first - 1)
        layer.InsertFrame(layer.GetFrameCount() + 1);
    CShownFrame after(layer, last + 1);
    RemoveRecords(layer, first, last);
    CFrameModel* previous = layer.GetFrame(first - 1);
    for (const CFrameModel* w = clip.GetFrames().GetHead(); w; w = w->GetNext()) {
        // The clipboard's own records stay as copied.
        std::unique_ptr<CFrameModel> copy = w->Clone();
        copy->DeleteElements();
        CFrameModel* target = layer.InsertRecord(previous, std::move(copy));
        if (WrittenAsKeyFrame(*w, clip, !previous, write))
            WriteKeyFrame(*target, *w, write);
        else
            target->m_label.Empty();
        previous = target;
    }
    layer.RenumberFrames();
    layer.RebuildTweens();
    if (!write.released || !write.released->Holds(layer.m_id, last + 1))
        after.Keep(layer, write.movie);
}
