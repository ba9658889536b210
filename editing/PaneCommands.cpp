#include "editing/PaneCommands.h"

#include "editing/ColorMixerCommands.h"
#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/SelEntry.h"
#include "resources/AppCommands.h"

void SetPropertiesPaneMode(int mode)
{
    if (mode < PropertiesMovie || mode > PropertiesText)
        return;
    CPropertiesHostBase* host = GetEditingPanes().propertiesHost;
    if (host && host->GetPropertiesMode() != mode) {
        host->SetPropertiesMode(mode);
        host->OnDockingPaneNotify(XTP_DPN_SHOWWINDOW, IDP_PROPERTIES);
    }
    EnableTransformPane(mode != PropertiesMovie);
}

void ShowFrameProperties()
{
    SetPropertiesPaneMode(PropertiesFrame);
    CFramePropertiesBase* panel = GetEditingPanes().frameProperties;
    if (!panel)
        return;
    const CFrameModel* record = GetFrameRecord(false);
    if (!record) {
        panel->EnableControls(false);
        return;
    }
    panel->EnableControls(true);
    const CFrameModel* key = FindLayerKeyFrame(GetCurrentLayer(), record);
    if (!key)
        return;
    panel->ShowTweenSettings(key->IsTweened(), key->m_moveMode, key->m_moveEase, key->m_rotateMode, key->m_rotateEase,
                             key->m_rotations, key->m_scaleMode, key->m_scaleEase, key->m_colorMode, key->m_colorEase);
    panel->ShowFrameSound(key->m_sound);
}

void UpdateTransformPaneValues()
{
    if (CTransformPaneBase* transform = GetEditingPanes().transform)
        transform->UpdateValues();
}

void UpdatePanesForSelection(const CSelEntry* selection, int contextKind)
{
    // Each mode sets the Transform pane: disabled with the movie panel alone.
    if (contextKind == 1 || contextKind == 2) {
        SetPropertiesPaneMode(PropertiesFrame);
    } else if (!selection) {
        SetPropertiesPaneMode(PropertiesMovie);
    } else {
        // Texts alone show the text panel; anything else the element panel.
        bool onlyTexts = true;
        for (const CSelEntry* entry = selection; entry; entry = entry->GetNext()) {
            const CElementInst* element = GetSelectionEntryElement(entry);
            if (!element)
                return;
            onlyTexts = onlyTexts && element->GetKind() == CElementRef::Text;
        }
        SetPropertiesPaneMode(onlyTexts ? PropertiesText : PropertiesElement);
    }
    if (GetCurrentTimeline()) {
        SetActionContext(contextKind);
        NotifyActionContext();
        // The element panel follows the selection with the Actions pane.
        if (CPropertiesPaneBase* panel = GetEditingPanes().selectionProperties)
            panel->UpdateFromSelection(contextKind);
    }
    UpdateTransformPaneValues();
    RefreshColorMixerFromSelection();
}
