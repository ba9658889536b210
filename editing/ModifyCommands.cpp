#include "editing/ModifyCommands.h"

#include "editing/BreakApartCommands.h"
#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/FrameCommands.h"
#include "editing/OutlineElements.h"
#include "editing/PaneCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/SymbolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "veltharn/UndoCaptionIds.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A selected element as it was before anything changed, and where it was.
struct CBrokenElement
{
    int layerId, frame, elementId;
    std::unique_ptr<CElementInst> element;
};

// Exactly one element is selected and it is a group.
bool OneGroupSelected()
{
    const CSelEntry* head = GetSelectionList();
    const CElementInst* selected = head && !head->GetNext() ? GetSelectionEntryElement(head) : nullptr;
    return selected && selected->GetKind() == CElementRef::Group;
}

} // namespace

bool ModifyGroup()
{
    CEditScope scope(UNDO_CAPTION_GROUP);
    if (WrapSelectionInSymbol(CElementRef::Group, CString()) < 0)
        return false;
    scope.Changed(EditRefresh::Timeline | EditRefresh::Explorer | EditRefresh::SelectionPanes);
    InvalidateCurrentTimeline();
    RedrawStage(true);
    return true;
}

bool CanGroup()
{
    int count = 0;
    for (const CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        ++count;
    return count >= 2;
}

bool CanUngroup()
{
    const CSelEntry* head = GetSelectionList();
    const CLayerModel* layer = GetCurrentLayer();
    if (!head || head->GetNext() || !layer || !HasFrameAtPlayhead())
        return false;
    const CElementInst* element = FindElementOnFrame(layer->m_id, GetCurrentFrame(), head->m_elementId);
    return element && element->GetKind() == CElementRef::Group;
}

bool ModifyUngroup()
{
    // Break Apart does the same to a selection of one group.
    return OneGroupSelected() && ModifyBreakApart();
}

bool CanBreakApart()
{
    const CSelEntry* head = GetSelectionList();
    if (!head)
        return false;
    for (const CSelEntry* e = head; e; e = e->GetNext())
        if (const CElementInst* element = GetSelectionEntryElement(e))
            if (element->GetKind() != CElementRef::Group && element->GetKind() != CElementRef::Text)
                return false;
    return true;
}

bool ModifyBreakApart()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    CEditScope scope(UNDO_CAPTION_UNGROUP);
    // Copies first: making a keyframe rebuilds the tweens, which may replace
    // the elements the entries resolve to.
    std::vector<CBrokenElement> selected;
    for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
        if (const CElementInst* element = GetSelectionEntryElement(e))
            selected.push_back({e->m_layerId, e->m_frame, e->m_elementId, element->Clone()});
    std::vector<std::unique_ptr<CSelEntry>> parts;
    std::vector<const CBrokenElement*> replaced;
    for (const CBrokenElement& broken : selected) {
        const CElementInst& element = *broken.element;
        const bool group = element.GetKind() == CElementRef::Group && FindGroupTimeline(element);
        const CTextField* text =
            element.GetKind() == CElementRef::Text ? FindText(element.GetFirstRef()->m_id) : nullptr;
        if (!group && !text)
            continue;
        // Each element comes apart on its own layer, whose frame at the
        // playhead becomes a keyframe: the frames before it keep it whole.
        CLayerModel* layer = timeline->FindLayer(broken.layerId);
        CFrameModel* receiver = layer ? EnsureKeyFrameAtPlayhead(layer->m_id) : nullptr;
        if (!receiver)
            continue;
        std::vector<int> ids;
        if (group) {
            PlaceGroupContent(element, *receiver, &ids);
        } else {
            for (const CTextGlyph* glyph = text->GetGlyphs().GetHead(); glyph; glyph = glyph->GetNext())
                if (CElementInst* placed =
                        AddOutlineElement(*glyph, element, element.m_translateX, element.m_translateY, *receiver)) {
                    placed->InvalidateDisplayItem();
                    ids.push_back(placed->m_elementId);
                }
        }
        receiver->m_dirty = true;
        layer->UpdateTweens();
        for (int id : ids)
            parts.push_back(std::make_unique<CSelEntry>(receiver->m_layerId, receiver->m_number, id, true));
        replaced.push_back(&broken);
    }
    // What could not be taken apart (nowhere to place it) stays.
    if (replaced.empty())
        return false;
    timeline->ClearSelection();
    for (const CBrokenElement* broken : replaced)
        timeline->AddSelection(std::make_unique<CSelEntry>(broken->layerId, broken->frame, broken->elementId, false));
    DeleteSelection();
    scope.Changed(EditRefresh::Timeline | EditRefresh::Explorer | EditRefresh::Mixer | EditRefresh::SelectionPanes);
    if (!parts.empty()) {
        if (CStageViewBase* stage = GetCurrentStageView())
            stage->PaintState().m_rebuildDisplay = true;
        // The parts, on every layer, are the new selection.
        timeline->ClearSelection();
        for (std::unique_ptr<CSelEntry>& part : parts)
            timeline->AddSelection(std::move(part));
    }
    InvalidateCurrentTimeline();
    RedrawStage(false);
    return true;
}

bool NudgeSelectedElements(int dx, int dy)
{
    const CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline || !GetSelectionList())
        return false;
    // Nudges repeated in one direction undo as one move.
    CEditScope scope(UNDO_CAPTION_MOVE, "stage nudge " + std::to_string(dx) + "," + std::to_string(dy));
    // The move is in client pixels: at the current zoom they make one unit.
    // It makes the moved elements' frames keyframes.
    MoveSelection(dx * timeline->m_zoom, dy * timeline->m_zoom, false);
    scope.Changed(EditRefresh::Timeline);
    if (CStageViewBase* stage = GetCurrentStageView())
        stage->PaintState().m_rebuildDisplay = true;
    RedrawStage(false);
    UpdateTransformPaneValues();
    return true;
}
