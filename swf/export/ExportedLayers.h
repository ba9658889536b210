#pragma once

// Which layers an export writes, and so how long a timeline is once
// exported; the compiler's scene callbacks count frames the same way.

class CLayerModel;
class CTimelineModel;

// Guide, folder and note layers are not written.
bool IsExportedLayer(const CLayerModel& layer);
// The longest of the layers that are written.
int CountExportedFrames(const CTimelineModel& timeline);
// The longest of the written layers that the mask layer masks.
int MaskedFrameCount(const CTimelineModel& timeline, const CLayerModel& mask);
