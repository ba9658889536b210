#pragma once

// A place in a movie by ids (timeline, layer, frame, element), resolved on
// use, so that it survives undo, redo and reloading.

class CElementInst;
class CFrameModel;
class CLayerModel;
class CMovieModel;
class CTimelineModel;

class CItemRef
{
public:
    CItemRef() = default;
    CItemRef(CMovieModel* movie, const CTimelineModel* timeline, const CLayerModel* layer, const CFrameModel* frame,
             const CElementInst* element);
    CItemRef(const CItemRef&) = default;
    CItemRef& operator=(const CItemRef&) = default;
    virtual ~CItemRef() = default;

    // As the constructor, except that a null timeline keeps the stored one.
    virtual void Set(CMovieModel* movie, const CTimelineModel* timeline, const CLayerModel* layer,
                     const CFrameModel* frame, const CElementInst* element);
    // Takes the user to the element in the current movie; non-zero when its
    // timeline was found. Only navigable references do it.
    virtual int SelectInMovie() { return 0; }

    void SetMovie(CMovieModel* movie) { m_movie = movie; }
    void SetTimeline(const CTimelineModel* timeline);
    void SetLayer(const CLayerModel* layer);
    void SetFrame(const CFrameModel* frame);
    void SetElement(const CElementInst* element);

    CTimelineModel* GetTimeline() const;
    CLayerModel* GetLayer() const;
    CFrameModel* GetFrame() const;
    CElementInst* GetElement() const;

    CMovieModel* GetMovie() const { return m_movie; }
    int GetTimelineId() const { return m_timelineId; }
    int GetTimelineKind() const { return m_timelineKind; }
    int GetLayerId() const { return m_layerId; }
    int GetFrameNumber() const { return m_frameNumber; }
    int GetElementId() const { return m_elementId; }

private:
    CMovieModel* m_movie = nullptr;
    int m_timelineId = 0;
    int m_timelineKind = 0;
    int m_layerId = 0;
    int m_frameNumber = 0;
    int m_elementId = 0;
};
