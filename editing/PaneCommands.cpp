/*
 * Keeps the Properties and Transform panes in step with the selection and the selected frame, and
 * writes the frame panel's settings back into keyframes. SetActionContext stores the context kind
 * on the current timeline; NotifyActionContext picks the panel from it, then refreshes the other
 * panes in a fixed order. In the other direction, ApplyFrameSettings goes through the layout's
 * selected ranges to one keyframe at a time, comparing fields before and after so that only a real
 * change is marked and reported to the current edit scope.
 */
#include "editing/PaneCommands.h"

#include "editing/ChangedFrames.h"
#include "editing/ColorMixerCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/SelEntry.h"
#include "resources/AppCommands.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <tuple>

void SetPropertiesPaneMode(int mode)
{
    if (mode < PropertiesMovie || mode > PropertiesText)
        return;
    CPropertiesHostBase* host = GetEditingPanes().propertiesHost;
    if (host && host->GetPropertiesMode() != mode) {
        host->SetPropertiesMode(mode);
        host->OnDockingPaneNotify(XTP_DPN_SHOWWINDOW, IDP_PROPERTIES);
    }
    // Set even when the mode was already showing or there is no host, so the Transform pane
    // depends on the mode alone.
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

// What the frame panel writes into a keyframe, to tell whether an apply
// changed it.
auto FramePanelFields(const CFrameModel& key)
{
    // The tuple holds copies, so a snapshot taken before a write keeps the old values and !=
    // compares field by field. A new field that the panel writes must be added here, or a change
    // to it alone would leave the keyframe unmarked.
    return std::tuple(key.m_tweenState, key.m_moveMode, key.m_moveEase, key.m_rotateMode, key.m_rotateEase,
                      key.m_rotations, key.m_scaleMode, key.m_scaleEase, key.m_colorMode, key.m_colorEase,
                      key.m_sound.m_soundId, key.m_sound.m_sync, key.m_sound.m_loops, key.m_sound.m_effect);
}

// The keyframe changed inside the current user action.
void MarkKeyFrameChanged(CLayerModel& layer, CFrameModel& key)
{
    key.m_dirty = true;
    layer.UpdateTweens();
    // Without an open scope the tweens are still updated; only the refresh report is dropped.
    if (CEditScope* scope = CEditScope::Current())
        scope->Changed(EditRefresh::Frames);
}

// The panel's settings (or no tween) go to the keyframe.
void ApplyTweenToKeyFrame(CFramePropertiesBase& panel, bool tween, CLayerModel& layer, CFrameModel& key)
{
    const auto before = FramePanelFields(key);
    panel.SetTweenBox(tween);
    // Turning the tween off writes the state alone: the stored modes and eases stay in the
    // keyframe, and the panel's sound is not applied.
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
        // Only the id comes from the panel; sync, loops and effect keep the keyframe's values. Id
        // 0 or an id unknown to the movie leaves the sound as it is.
        if (soundId && GetCurrentMovie() && GetCurrentMovie()->FindSound(soundId))
            key.m_sound.Set(soundId, key.m_sound.m_sync, key.m_sound.m_loops, key.m_sound.m_effect);
    }
    key.m_tweenState = tween ? 1 : 0;
    // Compared after the state is written, so switching the tween alone counts as a change, while
    // applying the same settings twice marks nothing.
    if (FramePanelFields(key) != before)
        MarkKeyFrameChanged(layer, key);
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
        // With keyframes at 1, 5 and 10 and a range dragged from 7 back to 3, the loop runs 3 to
        // 7: frame 3 resolves to keyframe 1, frame 5 is a keyframe itself, and 4, 6 and 7 are
        // skipped. Keyframe 10 stays untouched.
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

void ApplyFrameSettings(bool tween, const CFrameSound& sound)
{
    CTimelineLayout* layout = GetTimelineLayout();
    if (!layout)
        return;
    // MarkKeyFrameChanged reports to whichever scope is current, so this one must be open before
    // the sound or the tweens are written.
    CEditScope scope(UNDO_CAPTION_FRAME_PROPERTIES);
    CLayerModel* layer = GetCurrentLayer();
    CFrameModel* record = GetFrameRecord(true);
    if (CFrameModel* key = layer && record ? FindLayerKeyFrame(layer, record) : nullptr) {
        const auto before = FramePanelFields(*key);
        // An id that names no sound of this movie is never written.
        if (sound.m_soundId > 0) {
            if (GetCurrentMovie()->FindSound(sound.m_soundId))
                key->m_sound.Set(sound.m_soundId, sound.m_sync, sound.m_loops, sound.m_effect);
        } else
            key->m_sound.Set(0, CFrameSound::Event, 1, CFrameSound::NoEffect);
        // The sound change has to be marked here: the tween pass below takes its own snapshot
        // after this write and would see no difference.
        if (FramePanelFields(*key) != before)
            MarkKeyFrameChanged(*layer, *key);
    }
    ApplyFramePropertiesToSelection(tween, *layout);
}

bool SetElementInstanceName(const CString& name)
{
    CElementInst* element = GetPrimarySelectedElement();
    // Tested before the scope opens, so a refused name starts no user action.
    if (!element || !CElementRef::IsSymbolKind(element->GetKind()) || element->m_instanceName == name)
        return false;
    CEditScope scope(UNDO_CAPTION_INSTANCE_NAME);
    NameElement(*element, name);
    scope.Changed(EditRefresh::Explorer);
    return true;
}

bool NameElement(CElementInst& element, const CString& name)
{
    if (element.m_instanceName == name)
        return false;
    element.m_instanceName = name;
    KeepChangedElement(element);
    return true;
}

void UpdateTransformPaneValues()
{
    if (CTransformPaneBase* transform = GetEditingPanes().transform)
        transform->UpdateValues();
}

// ---- The action-context notification ----

namespace {

// Null until a receiver registers, in which case the panes refresh without it. There is one slot,
// so a later registration replaces the earlier.
void (*g_actionContextNotifier)(bool) = nullptr;

// The panel that shows the current target when it is not a frame or layer:
// texts alone, the text tool or a text being typed show the text panel; any
// other selection the element panel; nothing selected the movie panel. An
// entry whose element is gone counts for nothing.
int SelectionPropertiesMode()
{
    bool onlyTexts = true;
    bool anyElement = false;
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext()) {
        if (const CElementInst* element = GetSelectionEntryElement(entry)) {
            anyElement = true;
            onlyTexts = onlyTexts && element->GetKind() == CElementRef::Text;
        }
    }
    if (anyElement)
        return onlyTexts ? PropertiesText : PropertiesElement;
    const CStageViewBase* stage = GetCurrentStageView();
    int tool = 0, subKind = 0, param = 0;
    // Only the tool and its sub-kind matter here, so the three other outputs share one throwaway
    // variable.
    GetToolSettings(&tool, &subKind, &param, &param, &param);
    const bool typing = (stage && stage->GetTextEditor()) || (tool == ToolDrawing && subKind == TextToolSubKind);
    return typing && GetCurrentTimeline() ? PropertiesText : PropertiesMovie;
}

} // namespace

void SetActionContextNotifier(void (*notify)(bool reload))
{
    g_actionContextNotifier = notify;
}

void SetActionContext(ActionContextKind kind, bool reload)
{
    if (CTimelineModel* timeline = GetCurrentTimeline())
        timeline->m_actionsContext = kind;
    NotifyActionContext(reload);
}

void NotifyActionContext(bool reload)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    // Without a timeline the kind falls back to Unset, which leads to the choice by selection
    // below instead of the frame panel.
    const ActionContextKind kind = timeline ? timeline->m_actionsContext : ActionContextKind::Unset;
    // Each mode sets the Transform pane: disabled with the movie panel alone.
    if (kind == ActionContextKind::LayerList || kind == ActionContextKind::FrameGrid)
        ShowFrameProperties();
    else
        SetPropertiesPaneMode(SelectionPropertiesMode());
    // The Actions pane loads the new context first; the panels that follow
    // the selection refresh after it.
    if (g_actionContextNotifier)
        g_actionContextNotifier(reload);
    if (timeline) {
        if (CPropertiesPaneBase* panel = GetEditingPanes().selectionProperties)
            panel->UpdateFromSelection(kind);
        if (CPropertiesPaneBase* panel = GetEditingPanes().textProperties)
            panel->UpdateFromSelection(kind);
    }
    UpdateMoviePropertiesPane();
    UpdateTransformPaneValues();
    RefreshColorMixerFromSelection();
}
