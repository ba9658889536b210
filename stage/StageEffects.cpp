// The effect commands of the stage: Create Effect runs the effect wizard
// plug-in on the selected instance, and the command layer makes room for
// the frames the effect needs; Remove Effect clears the effects of the
// selection. Config Effect is never offered.

#include "stage/DrawView.h"

#include "editing/CommandLayer.h"
#include "editing/EffectCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/effects/EffectWizard.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "swf/export/PreviewBuilder.h"
#include "swf/PluginChecks.h"

namespace {

// The wizard's preview builder: its handles are the movie and the element
// the stage handed it.
int BuildEffectPreview(void* movie, void* element, const char* path)
{
    return BuildPreviewSwfCallback(static_cast<CMovieModel*>(movie), static_cast<CElementInst*>(element), path);
}

} // namespace

CString CDrawView::GetProgramFolder() const
{
    return m_programFolder.IsEmpty() ? GetAppDir() : m_programFolder;
}

bool CDrawView::OnUpdateCreateEffect() const
{
    return CanCreateEffect();
}

bool CDrawView::OnUpdateRemoveEffect() const
{
    return CanRemoveEffect();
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
    wizard.Uninitialize();
    // Cancelled in the wizard: nothing changed, so there is no step.
    if (frames > 0)
        KeepCreatedEffect(*element, frames);
}

void CDrawView::OnRemoveEffect()
{
    RemoveSelectedEffects();
}
