#pragma once

// The time structure of a scene or symbol: its layers with their frames and
// the editing state kept per timeline (current layer and frame, stage view,
// registration point, ruler guides, selection, view layout).

#include "model/GuideLine.h"
#include "model/LayerModel.h"
#include "model/ModelList.h"
#include "model/ModelObject.h"
#include "model/SelEntry.h"
#include "model/TimelineLayout.h"
#include "platform/String.h"

#include <cstdint>
#include <vector>

class CElementInst;
class CItemRef;
class CMovieModel;

class CTimelineModel : public CLibItem
{
public:
    enum Kind { Scene = 0, Group = 1, Button = 16, MovieClip = 17, Graphic = 256 };

    // Bytes of the shortest record (empty strings, no layers, version 1).
    static constexpr uint32_t MinRecordBytes = 1 + 4 * 5 + 1 + 8 * 5 + 4 + 1 + 8 * 2 + 4 + 4;

    CTimelineModel() = default;
    CTimelineModel(const CTimelineModel&) = delete;
    CTimelineModel& operator=(const CTimelineModel&) = delete;

    bool IsTimeline() const override { return true; }
    CTimelineModel* Clone() const;
    void Serialize(CArchive& ar, int version) override;
    bool IsSameHeader(const CTimelineModel& other) const;

    bool IsGraphic() const { return m_kind == Graphic; }
    bool IsMovieClip() const { return m_kind == MovieClip; }
    bool IsButton() const { return m_kind == Button; }

    // Layers.
    const CModelList<CLayerModel>& GetLayers() const { return m_layers; }
    CModelList<CLayerModel>& GetLayers() { return m_layers; }
    CLayerModel* FindLayer(int id) const;
    CLayerModel* GetCurrentLayer() const { return m_currentLayer; }
    int GetCurrentLayerId() const { return m_currentLayerId; }
    // Makes the layer current and returns the previous one; an unknown id
    // gives null and makes the first layer current.
    CLayerModel* SetCurrentLayer(int id);
    bool HasLayerNamed(const CString& name) const;
    CString MakeLayerName(int n) const;
    // Gives a new, empty timeline its first layer with one keyframe.
    void CreateFirstLayer(bool firstFrameOnly);
    void RenumberLayers();

    // Frames.
    int GetFrameCount() const;
    int GetCurrentFrame() const { return m_currentFrame; }
    int SetCurrentFrame(int n);
    int GetSelectedFrame() const { return m_selectedFrame; }
    int SetSelectedFrame(int n);
    int FindFrameByLabel(const CString& label) const;

    // Display.
    void SetViewTransform(double scrollX, double scrollY, double originX, double originY, double zoom, int rulerWidth);
    void InvalidateAllElements();
    int RefreshDisplayLists(int frame, bool finalView);
    void BuildRegions();

    // Selection.
    const CModelList<CSelEntry>& GetSelection() const { return m_selection; }
    void AddSelection(CSelEntry* entry) { m_selection.Append(entry); }
    void ClearSelection() { m_selection.DeleteAll(); }
    // The selection after entries whose element is gone were dropped.
    const CModelList<CSelEntry>& ResolveSelection();
    void ApplyCurrentLineToSelection();
    void ApplyCurrentFillToSelection();

    // Usage searches: layers from the top, without folders and note layers.
    int FindSymbolInstance(int kind, int id, CItemRef* ref) const;
    int FindSoundUse(int soundId, CItemRef* ref) const;
    bool UsesBitmap(int bitmapId, const CMovieModel& movie) const;
    int CollectSymbolInstances(int kind, int id, std::vector<CItemRef>& refs) const;
    int CollectSoundFrames(int soundId, std::vector<CItemRef>& refs) const;

    // Ruler guides and queries.
    GuideLine* AddGuide(int x, int y);
    GuideLine* MoveGuide(int x0, int y0, int x1, int y1);
    const CModelList<GuideLine>& GetGuides() const { return m_guides; }
    CTimelineLayout& GetLayout() { return m_layout; }
    // Timelines from this one to the end of its list.
    int CountList() const;
    bool ContainsElement(const CElementInst& element) const;

    CTimelineModel* GetNext() const { return m_next; }
    CTimelineModel* GetEditPathLink() const { return m_editPathLink; }
    void SetEditPathLink(CTimelineModel* next) { m_editPathLink = next; }

    int m_id = -1;
    int m_kind = Scene;
    CString m_name;
    int m_nextLayerId = 1;
    bool m_viewSet = false;
    double m_scrollX = 0.0;
    double m_scrollY = 0.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_zoom = 1.0;
    int m_rulerWidth = 22;
    double m_registrationX = 0.0;
    double m_registrationY = 0.0;
    CString m_initScript;
    int m_actionsContext = 0;
    int m_folderCount = 0;

private:
    template <class T>
    friend class CModelList;

    // Calls visit(layer) for each layer the usage searches look at.
    template <class Visit>
    bool ForEachSearchedLayer(Visit visit) const;
    bool IsGuideOutOfRange(int x, int y) const;
    GuideLine* FindGuide(int x, int y) const;

    CModelList<CLayerModel> m_layers;
    CLayerModel* m_currentLayer = nullptr;
    int m_currentLayerId = 0;
    int m_selectedFrame = 0;
    int m_currentFrame = 0;
    CModelList<GuideLine> m_guides;
    CTimelineLayout m_layout;
    CModelList<CSelEntry> m_selection;
    CTimelineModel* m_next = nullptr;
    CTimelineModel* m_editPathLink = nullptr;
};
