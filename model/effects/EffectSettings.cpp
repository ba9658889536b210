/*
 * Copies, compares and stores the settings of one effect, including the gradient they may own.
 * Copying, comparing and both directions of Serialize share TrailingInts for the last twelve
 * integers, while the fields before the gradient are written out in each place. A new field
 * therefore has to be added to all of them, or it is lost in a copy or shifts what is read after
 * it.
 */
#include "model/effects/EffectSettings.h"

#include "platform/Archive.h"

#include <array>

namespace {

// The integers after the gradient, in record order.
template <class Settings>
auto TrailingInts(Settings& s)
{
    // These are pointers to the members, so one list serves for reading and writing; their order
    // is also the stored order.
    return std::array{&s.m_p12, &s.m_p13, &s.m_p14, &s.m_p15, &s.m_p16, &s.m_p17,
                      &s.m_p18, &s.m_p19, &s.m_p20, &s.m_p21, &s.m_p22, &s.m_p23};
}

} // namespace

CEffectSettings::CEffectSettings(int kind, int value) : m_kind(kind), m_value(value)
{
}

CEffectSettings::CEffectSettings(const CEffectSettings& other) : CModelObject()
{
    CopyFrom(other);
}

CEffectSettings& CEffectSettings::operator=(const CEffectSettings& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CEffectSettings::CopyFrom(const CEffectSettings& other)
{
    m_kind = other.m_kind;
    m_value = other.m_value;
    m_p1 = other.m_p1;
    m_p2 = other.m_p2;
    m_p3 = other.m_p3;
    m_p4 = other.m_p4;
    m_p5 = other.m_p5;
    m_p6 = other.m_p6;
    m_p7 = other.m_p7;
    m_p8 = other.m_p8;
    m_p9 = other.m_p9;
    m_p10 = other.m_p10;
    m_p11 = other.m_p11;
    // The gradient is copied in depth, so the two settings never share one. A gradient already
    // here is overwritten in place, and a new one is made only when there was none.
    if (!other.m_gradient)
        m_gradient.reset();
    else if (m_gradient)
        m_gradient->CopyFrom(*other.m_gradient);
    else
        m_gradient = std::make_unique<CGradientDef>(*other.m_gradient);
    const auto mine = TrailingInts(*this);
    const auto theirs = TrailingInts(other);
    for (size_t i = 0; i < mine.size(); ++i)
        *mine[i] = *theirs[i];
}

void CEffectSettings::Reset()
{
    CopyFrom(CEffectSettings());
}

bool CEffectSettings::IsEqual(const CEffectSettings& other) const
{
    if (m_kind != other.m_kind || m_value != other.m_value || m_p1 != other.m_p1 || m_p2 != other.m_p2
        || m_p3 != other.m_p3 || m_p4 != other.m_p4 || m_p5 != other.m_p5 || m_p6 != other.m_p6
        || m_p7 != other.m_p7 || m_p8 != other.m_p8 || m_p9 != other.m_p9 || m_p10 != other.m_p10
        || m_p11 != other.m_p11)
        return false;
    const auto mine = TrailingInts(*this);
    const auto theirs = TrailingInts(other);
    for (size_t i = 0; i < mine.size(); ++i)
        if (*mine[i] != *theirs[i])
            return false;
    // With either gradient missing, the settings are equal only if both are missing; this also
    // guards the dereference below.
    if (!m_gradient || !other.m_gradient)
        return !m_gradient && !other.m_gradient;
    return m_gradient->IsEqual(*other.m_gradient);
}

void CEffectSettings::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        // The order is not that of the names: m_p2 comes after m_p5. ReadFields below must list
        // the same order and widths. The last byte tells the reader whether a gradient follows.
        ar.WriteFields(int32_t(m_kind), int32_t(m_value), int32_t(m_p1), int32_t(m_p3), m_p4, int32_t(m_p5), m_p2,
                       m_p6, m_p7, int32_t(m_p8), m_p9, int32_t(m_p10), int32_t(m_p11), uint8_t(m_gradient ? 1 : 0));
        if (m_gradient)
            m_gradient->Serialize(ar, version);
        ar.WriteInts(TrailingInts(*this));
        return;
    }
    // Read through locals of fixed width, so the stored size does not depend on the members'
    // types.
    int32_t kind, value, p1, p3, p5, p8, p10, p11;
    uint8_t p2, p4, p6, p9, hasGradient;
    ar.ReadFields(kind, value, p1, p3, p4, p5, p2, p6, m_p7, p8, p9, p10, p11, hasGradient);
    m_kind = kind, m_value = value, m_p1 = p1, m_p3 = p3, m_p5 = p5, m_p8 = p8, m_p10 = p10, m_p11 = p11;
    // Flags read as 0 or 1 whatever byte the file holds.
    m_p2 = p2 != 0, m_p4 = p4 != 0, m_p6 = p6 != 0, m_p9 = p9 != 0;
    if (hasGradient != 0) {
        m_gradient = std::make_unique<CGradientDef>();
        m_gradient->Serialize(ar, version);
    } else {
        // Settings loaded over older ones must not keep the older gradient.
        m_gradient.reset();
    }
    ar.ReadInts(TrailingInts(*this));
}
