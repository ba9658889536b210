#pragma once

// What an effects plug-in made for one element: the timeline to place as
// the effect's sprite, the timelines, shapes and styles it shows, and the id
// counters the effect continued from. The export resolves the effect's ids
// here before it looks in the movie.

#include "model/movie/FillStyle.h"
#include "model/movie/LineStyle.h"
#include "model/movie/ModelList.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/TimelineModel.h"

#include <memory>

class CEffectOutput
{
public:
    // The plug-in's copies are taken in by the loader; the output owns them.
    explicit CEffectOutput(std::unique_ptr<CTimelineModel> effectTimeline = nullptr);
    virtual ~CEffectOutput();
    CEffectOutput(const CEffectOutput&) = delete;
    CEffectOutput& operator=(const CEffectOutput&) = delete;

    void SetNextTimelineId(int id) { m_nextTimelineId = id; }
    void SetNextShapeId(int id) { m_nextShapeId = id; }
    int GetNextTimelineId() const { return m_nextTimelineId; }
    int GetNextShapeId() const { return m_nextShapeId; }

    CTimelineModel* GetEffectTimeline() const { return m_effectTimeline.get(); }
    void SetEffectTimeline(std::unique_ptr<CTimelineModel> timeline) { m_effectTimeline = std::move(timeline); }
    CTimelineModel* FindTimeline(int id) const;
    CShapeModel* FindShape(int id) const;
    CLineStyle* FindLineStyle(int id) const;
    CFillStyle* FindFillStyle(int id) const;

    CModelList<CTimelineModel>& GetTimelines() { return m_timelines; }
    CModelList<CShapeModel>& GetShapes() { return m_shapes; }
    CModelList<CLineStyle>& GetLineStyles() { return m_lineStyles; }
    CModelList<CFillStyle>& GetFillStyles() { return m_fillStyles; }

    int m_word = 0;

private:
    std::unique_ptr<CTimelineModel> m_effectTimeline;
    CModelList<CTimelineModel> m_timelines;
    int m_nextTimelineId = 0;
    CModelList<CShapeModel> m_shapes;
    int m_nextShapeId = 0;
    CModelList<CLineStyle> m_lineStyles;
    CModelList<CFillStyle> m_fillStyles;
};
