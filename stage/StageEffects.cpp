// The effect commands of the stage: Create Effect runs the effect wizard
// plug-in on the selected instance and makes room for the frames the effect
// needs; Remove Effect clears the effects of the selection. Config Effect
// is never offered.

#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/effects/EffectWizard.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "swf/export/PreviewBuilder.h"
#include "swf/PluginChecks.h"
#include "veltharn/UndoCaptionIds.h"

namespace {

// The wizard's preview builder: its handles are the movie and the element
// the stage handed it.
int BuildEffectPreview(void* movie, void* element, const char* path)
{
    // Both handles are void pointers, so the compiler would not notice if they were swapped. The
    // order must stay movie first, element second, as in the CreateEffect call.
    return BuildPreviewSwfCallback(static_cast<CMovieModel*>(movie), static_cast<CElementInst*>(element), path);
}

} // namespace

CString CDrawView::GetProgramFolder() const
{
    // An empty folder setting falls back to the application's own. OnCreateEffect asks once and
    // uses the answer for both the module check and the wizard's path, so the two cannot look in
    // different places.
    return m_programFolder.IsEmpty() ? GetAppDir() : m_programFolder;
}

// Allows exactly one selected text or graphic on a keyframe, and only if it has no effect yet.
// OnCreateEffect itself tests just for a movie and an element, so these limits are set here.
bool CDrawView::OnUpdateCreateEffect() const
{
    const CSelEntry* head = GetSelectionList();
    if (!head || head->GetNext())
        return false;
    const CFrameModel* frame = GetFrameRecord(true);
    const CElementInst* element = GetPrimarySelectedElement();
    if (!frame || !frame->IsKeyFrame() || !element || !element->IsEffectEmpty())
        return false;
    return element->GetKind() == CElementRef::Text || element->GetKind() == CElementRef::Graphic;
}

bool CDrawView::OnUpdateRemoveEffect() const
{
    // One element with an effect is enough to enable the command; OnRemoveEffect skips the others.
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        if (const CElementInst* element = GetSelectionEntryElement(entry); element && !element->IsEffectEmpty())
            return true;
    return false;
}

void CDrawView::OnCreateEffect()
{
    const CString folder = GetProgramFolder();
    if (!CheckEffectsModulesIn(folder, TRUE))
        return;
    CMovieModel* movie = GetCurrentMovie();
    CElementInst* element = GetPrimarySelectedElement();
    if (!movie || !element)
        return;
    CEffectWizard wizard;
    CString error;
    if (!wizard.Load(CEffectWizard::GetPathIn(folder), &error)) {
        AfxMessageBox(error.GetString(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    wizard.Initialize(BuildEffectPreview);
    const int frames = wizard.CreateEffect(*movie, *element);
    // Shut down before the result is tested, so that a cancelled wizard goes through it too.
    wizard.Uninitialize();
    // Cancelled in the wizard: nothing changed, so there is no step.
    if (frames <= 0)
        return;
    CEditScope scope(UNDO_CAPTION_CREATE_EFFECT);
    element->InvalidateDisplayItem();
    unsigned refresh = EditRefresh::None;
    // Room is made only when the effect outlasts the span. For a record numbered 5 with a span of
    // 1 and an effect of 24 frames, 23 frames are inserted at 6. A span of 24 or more is left
    // alone, and the timeline is then not refreshed.
    if (CFrameModel* record = GetFrameRecord(true); record && record->GetSpan() < frames) {
        if (record->IsKeyFrame() && record->IsTweened())
            record->m_dirty = true;
        if (CLayerModel* layer = GetCurrentLayer())
            layer->InsertFrames(record->m_number + 1, frames - 1);
        refresh |= EditRefresh::Timeline;
    }
    scope.Changed(refresh);
    InvalidateCurrentTimeline();
    // Must be set before Redraw, or the redraw would not know that the display has to be rebuilt.
    m_paintState.m_rebuildDisplay = true;
    Redraw();
}

void CDrawView::OnRemoveEffect()
{
    CEditScope scope(UNDO_CAPTION_REMOVE_EFFECT);
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        if (CElementInst* element = GetSelectionEntryElement(entry); element && !element->IsEffectEmpty()) {
            element->ClearEffect();
            // Reported for each cleared element, so the scope counts as changed as soon as one
            // effect is gone.
            scope.Changed();
        }
    // When no effect was cleared, the display needs no rebuilding.
    if (!scope.HasChanged())
        return;
    InvalidateCurrentTimeline();
    m_paintState.m_rebuildDisplay = true;
    Redraw();
}
