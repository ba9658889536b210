#pragma once

// The sound of a keyframe: which sound, how it syncs and loops, its effect
// preset and its volume envelope.

#include "model/ModelObject.h"

#include <cstdint>
#include <vector>

class CFrameSound : public CModelObject
{
public:
    struct EnvelopePoint
    {
        int32_t position = 0;
        int16_t leftLevel = 0;
        int16_t rightLevel = 0;
        bool operator==(const EnvelopePoint&) const = default;
    };

    static constexpr uint32_t MinRecordBytes = 20;

    CFrameSound() = default;
    CFrameSound(const CFrameSound&) = default;
    CFrameSound& operator=(const CFrameSound&) = default;

    void Serialize(CArchive& ar, int version) override;

    int m_soundId = 0;
    int m_sync = 0;
    int m_loops = 0;
    int m_effect = 0;
    std::vector<EnvelopePoint> m_envelope;
};
