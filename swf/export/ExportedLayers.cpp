#include "swf/export/ExportedLayers.h"

#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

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
