/*
 * Tells whether the selection can take an effect or has one to lose, and keeps the movie in step
 * after either change. Both changing functions open an edit scope, hand the element to
 * KeepChangedElement, and then drop the cached displays and repaint directly, while the scope is
 * still open.
 */
#include "editing/EffectCommands.h"

#include "editing/ChangedFrames.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "veltharn/UndoCaptionIds.h"

// Needs exactly one selected entry, a keyframe at the playhead on the selection's layer, and a
// text or graphic element without an effect. A missing layer leaves the frame null and so gives
// false.
bool CanCreateEffect()
{
    const CSelEntry* head = GetSelectionList();
    if (!head || head->GetNext())
        return false;
    const CLayerModel* layer = FindSelectionLayer();
    const CFrameModel* frame = layer ? layer->GetFrame(GetCurrentFrame()) : nullptr;
    const CElementInst* element = GetPrimarySelectedElement();
    if (!frame || !frame->IsKeyFrame() || !element || !element->IsEffectEmpty())
        return false;
    return element->GetKind() == CElementRef::Text || element->GetKind() == CElementRef::Graphic;
}

bool CanRemoveEffect()
{
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        if (const CElementInst* element = GetSelectionEntryElement(entry); element && !element->IsEffectEmpty())
            return true;
    return false;
}

void KeepCreatedEffect(CElementInst& element, int frames)
{
    CEditScope scope(UNDO_CAPTION_CREATE_EFFECT);
    element.InvalidateDisplayItem();
    KeepChangedElement(element);
    unsigned refresh = EditRefresh::None;
    // The element's own layer grows, whichever layer is current, until the
    // keyframe's span is the effect's length, so that its clip plays once.
    CLayerModel* layer = FindSelectionLayer();
    if (const CFrameModel* record = layer ? layer->GetFrame(GetCurrentFrame()) : nullptr;
        record && record->GetSpan() < frames) {
        // Only the shortfall is inserted: a span of 10 and an effect of 25 frames add 15, while a
        // span of 25 or more is left as it is.
        layer->InsertFrames(record->m_number + 1, frames - record->GetSpan());
        refresh |= EditRefresh::Timeline;
    }
    scope.Changed(refresh);
    InvalidateCurrentTimeline();
    RedrawStage(true);
}

void RemoveSelectedEffects()
{
    CEditScope scope(UNDO_CAPTION_REMOVE_EFFECT);
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        if (CElementInst* element = GetSelectionEntryElement(entry); element && !element->IsEffectEmpty()) {
            element->ClearEffect();
            KeepChangedElement(*element);
            scope.Changed();
        }
    // HasChanged asks the outermost scope, so inside a wider action an earlier change also leads
    // to the repaint.
    if (!scope.HasChanged())
        return;
    InvalidateCurrentTimeline();
    RedrawStage(true);
}
