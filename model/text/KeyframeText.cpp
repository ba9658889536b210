#include "model/text/KeyframeText.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"

#include <algorithm>
#include <vector>

namespace {

// Calls visit(layer, keyframe, element) for every element placed in the
// movie, with the keyframe whose span holds its frame.
template <class Visit>
void ForEachPlacedElement(const CMovieModel& movie, Visit visit)
{
    movie.ForEachTimeline([&](CTimelineModel& timeline) {
        for (CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            const CFrameModel* keyframe = nullptr;
            for (CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext()) {
                if (frame->IsKeyFrame() || !keyframe)
                    keyframe = frame;
                for (CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
                    visit(*layer, *keyframe, *e);
            }
        }
        return false;
    });
}

} // namespace

CTextField* TextToEdit(CMovieModel& movie, CElementInst& element)
{
    CElementRef* ref = element.GetFirstRef();
    CTextField* text = ref && ref->m_kind == CElementRef::Text ? movie.FindText(ref->m_id) : nullptr;
    if (!text)
        return nullptr;
    const int id = text->m_id;
    // Every element that shows the text, the edited one among them, with the
    // keyframe whose span holds it.
    struct CShowing
    {
        const CLayerModel* layer;
        const CFrameModel* keyframe;
        CElementInst* element;
    };
    std::vector<CShowing> showing;
    ForEachPlacedElement(movie, [&](const CLayerModel& l, const CFrameModel& k, CElementInst& e) {
        if (e.HasRef(CElementRef::Text, id))
            showing.push_back({&l, &k, &e});
    });
    const auto edited = std::find_if(showing.begin(), showing.end(),
                                     [&](const CShowing& s) { return s.element == &element; });
    if (edited == showing.end())
        return text;
    bool sharedBeyondSpan = false;
    std::vector<CElementInst*> span;
    for (const CShowing& s : showing) {
        if (s.layer == edited->layer && s.keyframe == edited->keyframe)
            span.push_back(s.element);
        else
            sharedBeyondSpan = true;
    }
    if (!sharedBeyondSpan)
        return text;

    const int copyId = movie.AddText(text->Clone());
    CString itemName = element.m_itemName;
    if (CElementInst* entry = movie.FindLibrarySymbolByRef(CElementRef::Text, id)) {
        std::unique_ptr<CElementInst> copy = entry->Clone();
        copy->GetFirstRef()->m_id = copyId;
        copy->m_linkage = CLinkageInfo();
        const int libraryId = movie.AddLibrarySymbol(std::move(copy), entry);
        itemName = movie.FindLibrarySymbol(libraryId)->m_itemName;
    }
    for (CElementInst* e : span) {
        for (CElementRef* r = e->GetRefs().GetHead(); r; r = r->GetNext())
            if (r->m_kind == CElementRef::Text && r->m_id == id)
                r->m_id = copyId;
        e->m_itemName = itemName;
        e->InvalidateDisplayItem();
    }
    return movie.FindText(copyId);
}
