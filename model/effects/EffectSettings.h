#pragma once

// The settings of a plug-in effect attached to an element. The system keeps,
// copies, compares and stores the parameters; only the effect plug-ins give
// them a meaning.

#include "model/movie/GradientDef.h"
#include "model/movie/ModelObject.h"

#include <cstdint>
#include <memory>

class CEffectSettings : public CModelObject
{
public:
    // The record without the optional gradient.
    static constexpr uint32_t RecordBytes = 89;

    CEffectSettings(int kind = 0, int value = 0);
    CEffectSettings(const CEffectSettings& other);
    CEffectSettings& operator=(const CEffectSettings& other);

    void CopyFrom(const CEffectSettings& other);
    // Kind 0, value 0 and every parameter back to a new setting's.
    void Reset();
    bool IsEqual(const CEffectSettings& other) const;
    // No effect: the element is placed normally.
    bool IsEmpty() const { return m_kind == 0 || m_value == 0; }
    void Serialize(CArchive& ar, int version) override;

    int m_kind = 0;
    int m_value = 0;
    int m_p1 = 0;
    uint8_t m_p2 = 1;
    int m_p3 = -1;
    uint8_t m_p4 = 1;
    int m_p5 = 5;
    uint8_t m_p6 = 0;
    float m_p7 = 0.0f;
    int m_p8 = 0;
    uint8_t m_p9 = 0;
    int m_p10 = 0;
    int m_p11 = 0;
    std::unique_ptr<CGradientDef> m_gradient;
    int m_p12 = 0;
    int m_p13 = 101;
    int m_p14 = 101;
    int m_p15 = -1;
    int m_p16 = -1;
    int m_p17 = 101;
    int m_p18 = 101;
    int m_p19 = 2881;
    int m_p20 = 2881;
    int m_p21 = -1;
    int m_p22 = 181;
    int m_p23 = 181;
};
