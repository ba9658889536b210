#pragma once

// Frames of a guide pasted or moved together with frames of the layers it
// guides take the guided elements' attachments with them.

#include <vector>

class CLayerFramesClip;
class CLayerModel;

// Where one layer's clip of frames was pasted: its first record became the
// layer's frame `firstFrame`.
struct CPastedFrames
{
    const CLayerFramesClip* clip;
    CLayerModel* layer;
    int firstFrame;
};

// Each pasted keyframe's element snapped to a guide frame that one of the
// pasted clips was copied from names the frame that frame was pasted to,
// and the path shown there that its snap point lies on; the layers whose
// elements changed are tweened again. Called once the paste is written and
// its spans are built.
void CarryGuideAttachments(const std::vector<CPastedFrames>& pasted);
