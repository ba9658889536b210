/*
 * Looks up by id what an effect brought along; each kind has its own list, so a shape and a
 * timeline may share an id.
 */
#include "model/effects/EffectOutput.h"

CEffectOutput::CEffectOutput(std::unique_ptr<CTimelineModel> effectTimeline)
    : m_effectTimeline(std::move(effectTimeline))
{
}

CEffectOutput::~CEffectOutput() = default;

CTimelineModel* CEffectOutput::FindTimeline(int id) const
{
    // The effect timeline is held outside this list and is not searched.
    return m_timelines.FindIf([id](const CTimelineModel& t) { return t.m_id == id; });
}

CShapeModel* CEffectOutput::FindShape(int id) const
{
    return m_shapes.FindIf([id](const CShapeModel& s) { return s.m_id == id; });
}

CLineStyle* CEffectOutput::FindLineStyle(int id) const
{
    return m_lineStyles.FindIf([id](const CLineStyle& s) { return s.m_id == id; });
}

CFillStyle* CEffectOutput::FindFillStyle(int id) const
{
    return m_fillStyles.FindIf([id](const CFillStyle& s) { return s.m_id == id; });
}
