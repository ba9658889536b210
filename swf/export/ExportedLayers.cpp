/*
 * Picks the layers of a timeline that an export writes and measures the timeline by those alone.
 * Both counts walk the layer list from its head, put the layers to the same test and keep the
 * largest frame count, so a long guide layer adds no frames. They give 0 when no layer passes.
 */
#include "swf/export/ExportedLayers.h"

#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>

bool IsExportedLayer(const CLayerModel& layer)
{
    return layer.m_type != CLayerModel::Guide && layer.m_type != CLayerModel::Folder && !layer.IsNoteLayer();
}

int CountExportedFrames(const CTimelineModel& timeline)
{
    int frames = 0;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        if (IsExportedLayer(*layer) && layer->GetFrameCount() > frames)
            frames = layer->GetFrameCount();
    return frames;
}

int MaskedFrameCount(const CTimelineModel& timeline, const CLayerModel& mask)
{
    int frames = 0;
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        if (layer->m_type == CLayerModel::Masked && layer->m_maskId == mask.m_id && IsExportedLayer(*layer))
            frames = std::max(frames, layer->GetFrameCount());
    return frames;
}
