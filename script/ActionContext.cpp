#include "script/ActionContext.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/RegisteredMessages.h"
#include "script/ActionPanel.h"

CElementInst* GetPrimarySelectedElement()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return nullptr;
    // Read only: the pane never changes the selection.
    for (const CSelEntry* entry = timeline->GetSelection().GetHead(); entry; entry = entry->GetNext())
        if (entry->m_primary)
            return entry->GetElement();
    return nullptr;
}

CFrameModel* GetFrameRecord(bool orLast)
{
    const CLayerModel* layer = GetCurrentLayer();
    if (!layer)
        return nullptr;
    CFrameModel* record = layer->GetFrame(GetCurrentFrame());
    return record || !orLast ? record : layer->GetLastFrame();
}

CFrameModel* FindLayerKeyFrame(const CLayerModel* layer, CFrameModel* frame)
{
    if (!layer || !frame)
        return nullptr;
    return frame->IsKeyFrame() ? frame : layer->GetPrevKeyFrame(frame);
}

void NotifyActionContextChanged()
{
    // Sent, not posted: the pane has the new script before anything else
    // refreshes.
    SendMessage(GetActionPanel(), UWM_ACTION_CONTEXT_CHANGED, 0, 0);
}
