#include "model/clipboard/PastedGuideFrames.h"

#include "model/clipboard/ClipContents.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"

#include <set>

namespace {

// The layer a clip was copied from and the frame its first record was: a
// record copied from a frame keeps the frame's layer and number, one past
// the layer's end has neither.
bool FindSource(const CLayerFramesClip& clip, int* layerId, int* firstFrame)
{
    int index = 0;
    for (const CFrameModel* f = clip.GetFrames().GetHead(); f; f = f->GetNext(), ++index)
        if (f->m_number > 0) {
            *layerId = f->m_layerId;
            *firstFrame = f->m_number - index;
            return true;
        }
    return false;
}

struct GuideMove
{
    int layerId;
    int firstFrame;
    int lastFrame;
    CLayerModel* target;
    int targetFirst;
};

// Names the frame the attachment's guide frame was pasted to; false when
// no pasted clip holds it.
bool Carry(CLayerModel& layer, CElementInst& e, const std::vector<GuideMove>& moves)
{
    for (const GuideMove& move : moves) {
        if (e.m_guideLayerId != move.layerId || e.m_guideFrame < move.firstFrame || e.m_guideFrame > move.lastFrame)
            continue;
        const int frame = e.m_guideFrame - move.firstFrame + move.targetFirst;
        e.m_guideLayerId = move.target->m_id;
        // Where no path there holds its point, it names the frame and walks
        // none.
        if (!layer.AttachToGuideFrame(e, frame))
            e.m_guideFrame = frame;
        return true;
    }
    return false;
}

} // namespace

void CarryGuideAttachments(const std::vector<CPastedFrames>& pasted)
{
    std::vector<GuideMove> moves;
    for (const CPastedFrames& p : pasted) {
        GuideMove move{0, 0, 0, p.layer, p.firstFrame};
        if (p.layer && FindSource(*p.clip, &move.layerId, &move.firstFrame)) {
            move.lastFrame = move.firstFrame + p.clip->GetFrames().GetCount() - 1;
            moves.push_back(move);
        }
    }
    std::set<CLayerModel*> changed;
    for (const CPastedFrames& p : pasted) {
        if (!p.layer)
            continue;
        const int last = p.firstFrame + p.clip->GetFrames().GetCount() - 1;
        for (int n = p.firstFrame; n <= last; ++n) {
            CFrameModel* record = p.layer->GetFrame(n);
            if (!record || !record->IsKeyFrame())
                continue;
            for (CElementInst* e = record->GetElements().GetHead(); e; e = e->GetNext())
                if (e->IsGuideAttached() && Carry(*p.layer, *e, moves))
                    changed.insert(p.layer);
        }
    }
    for (CLayerModel* layer : changed)
        layer->RebuildTweens();
}
