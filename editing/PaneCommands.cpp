#include "editing/PaneCommands.h"

#include "editing/ColorMixerCommands.h"
#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/SelEntry.h"
#include "resources/AppCommands.h"

#include <algorithm>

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

namespace {

// The panel's settings (or no tween) go to the keyframe.
void ApplyTweenToKeyFrame(CFramePropertiesBase& panel, bool tween, CLayerModel& layer, CFrameModel& key)
{
    panel.SetTweenBox(tween);
    if (tween) {
        const CFramePropertiesBase::CTweenSettings s = panel.ReadTweenSettings();
        key.m_moveMode = s.moveKind;
        key.m_moveEase = s.moveEase;
        key.m_rotateMode = s.rotateKind;
        key.m_rotateEase = s.rotateEase;
        key.m_rotations = s.turns;
        key.m_scaleMode = s.scaleKind;
        key.m_scaleEase = s.scaleEase;
        key.m_colorMode = s.colorKind;
        key.m_colorEase = s.colorEase;
        // The sound goes to this keyframe, wherever the playhead stands.
        const int soundId = panel.GetSelectedSoundId();
        if (soundId && GetCurrentMovie() && GetCurrentMovie()->FindSound(soundId))
            key.m_sound.Set(soundId, key.m_sound.m_sync, key.m_sound.m_loops, key.m_sound.m_effect);
    }
    key.m_tweenState = tween ? 1 : 0;
    key.m_dirty = true;
    layer.UpdateTweens();
    panel.UpdateTweenControls();
}

} // namespace

bool ApplyFramePropertiesToSelection(bool tween, const CTimelineLayout& layout)
{
    CFramePropertiesBase* panel = GetEditingPanes().frameProperties;
    if (!panel)
        return false;
    for (const CFrameBlock& range : layout.GetFrameSelection()) {
        CLayerModel* layer = FindLayer(layout.GetRowLayerId(range.row));
        if (!layer)
            return false;
        const int first = std::min(range.firstFrame, range.lastFrame);
        const int last = std::max(range.firstFrame, range.lastFrame);
        for (int n = first; n <= last; ++n) {
            CFrameModel* record = layer->GetFrame(n);
            if (!record)
                break;
            CFrameModel* key = record;
            if (n == first) {
                key = FindKeyFrameAtOrBefore(layer->GetFrames().GetHead(), record);
                if (!key)
                    break;
            } else if (!record->IsKeyFrame()) {
                continue;
            }
            ApplyTweenToKeyFrame(*panel, tween, *layer, *key);
        }
    }
    return true;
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
    } else {
        // Texts alone show the text panel; anything else the element panel.
        // An entry whose element is gone counts for nothing: the rest of the
        // panes still follow the selection.
        bool onlyTexts = true;
        bool anyElement = false;
        for (const CSelEntry* entry = selection; entry; entry = entry->GetNext()) {
            if (const CElementInst* element = GetSelectionEntryElement(entry)) {
                anyElement = true;
                onlyTexts = onlyTexts && element->GetKind() == CElementRef::Text;
            }
        }
        SetPropertiesPaneMode(!anyElement ? PropertiesMovie : onlyTexts ? PropertiesText : PropertiesElement);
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
