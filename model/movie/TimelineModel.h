#pragma once

// The time structure of a scene or symbol: its layers with their frames and
// the editing state kept per timeline (current layer and frame, stage view,
// registration point, ruler guides, selection, view layout).

#include "model/geometry/FillRegion.h"
#include "model/geometry/ViewTransform.h"
#include "model/movie/ActionContextKind.h"
#include "model/movie/GuideLine.h"
#include "model/movie/LayerModel.h"
#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "model/document/ModelStrings.h"
#include "model/geometry/PointD.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "platform/String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDisplayItem;
class CElementInst;
class CItemRef;
class CMovieModel;
class CPathContour;

// The element a timeline on the edit path was opened from, on the level
// before it: its layer, frame number and element id; all 0 when it was not
// opened from an element (a scene, a symbol opened from the library or the
// Movie Explorer, a group that no element shows).
struct CEditPathOpening
{
    int layerId = 0;
    int frame = 0;
    int elementId = 0;
};

class CTimelineModel : public CLibItem
{
public:
    enum Kind { Scene = 0, Group = 1, Button = 16, MovieClip = 17, Graphic = 256 };

    // Bytes of the shortest record (empty strings, no layers, version 1).
    static constexpr uint32_t MinRecordBytes = 1 + 4 * 5 + 1 + 8 * 5 + 4 + 1 + 8 * 2 + 4 + 4;
    // New layers of a default name take ids below MaxLayerId, new folders of
    // a default name below MaxFolderId.
    static constexpr uint32_t MaxLayerId = 0x3FFFFFFF;
    static constexpr uint32_t MaxFolderId = 0x7FFF;

    CTimelineModel() = default;
    CTimelineModel(const CTimelineModel&) = delete;
    CTimelineModel& operator=(const CTimelineModel&) = delete;

    bool IsTimeline() const override { return true; }
    std::unique_ptr<CTimelineModel> Clone() const;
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
    bool HasLayerNamedExactly(const CString& name) const;
    // "Layer n" and "Folder n" (the next layer id for n below 1), made
    // unique with "_1", "_2", ...
    CString MakeLayerName(int n) const { return MakeRowName(IDS_LAYER_NAME, n); }
    CString MakeFolderName(int n) const { return MakeRowName(IDS_FOLDER_NAME, n); }
    // A normal layer at a 1-based row (0: below the first layer); null when
    // the name is taken or layer ids ran out.
    CLayerModel* InsertLayer(const CString& name, int position, bool firstFrameOnly);
    // The same layer, made without making it current or selecting its row.
    CLayerModel* MakeLayer(const CString& name, int position, bool firstFrameOnly);
    // A folder above the current layer; null when refused.
    CLayerModel* NewLayerFolder(const CString& name);
    // Takes the layer into the list after `after` (first when null); code
    // that builds a timeline layer by layer links layers through this, so
    // that each knows its timeline.
    CLayerModel* AddLayer(CLayerModel* after, std::unique_ptr<CLayerModel> layer);
    // The layer clipboard: the current layer (the first when none is) with
    // everything its frames show; the copy returns 0 without a current
    // movie. The paste puts the copy above the current layer, with a free
    // name, the type its new neighbour gives it and every item merged into
    // the current movie; false, with nothing changed, when there was nothing
    // to paste or the movie lacks the timeline ids the merge may take (the
    // user was told).
    int CopyCurrentLayer();
    void CutCurrentLayer();
    bool PasteLayer();
    // Gives a new, empty timeline its first layer.
    void CreateFirstLayer(bool firstFrameOnly);
    // Deletes a layer, or a folder with the layers nested in it; the last
    // layer is never deleted.
    void DeleteLayer(int id);
    struct LayerRelation;

    // Layer types of the current layer; each returns the layer when it acted.
    CLayerModel* MakeCurrentLayerMask();
    CLayerModel* ClearCurrentLayerMask();
    CLayerModel* MakeCurrentLayerMasked();
    CLayerModel* ReleaseMaskedLayers();
    CLayerModel* MakeCurrentLayerGuide();
    CLayerModel* ClearCurrentLayerGuide();
    CLayerModel* MakeCurrentLayerGuided();
    CLayerModel* ReleaseGuidedLayers();
    // The eye and lock columns; a folder passes the change to what it holds.
    void SetLayerVisible(CLayerModel* layer, bool on);
    void SetLayerEditable(CLayerModel* layer, bool on);
    void ExpandFolder(CLayerModel* folder);
    void CollapseFolder(CLayerModel* folder, bool setFlag);
    void ExpandAllFolders();
    void CollapseAllFolders();
    void RenumberLayers();
    // Layers from the layout's first visible row that no collapsed folder
    // hides.
    int CountRowsFromTop() const;

    // Frames.
    int GetFrameCount() const;
    int GetCurrentFrame() const { return m_currentFrame; }
    int SetCurrentFrame(int n);
    int GetSelectedFrame() const { return m_selectedFrame; }
    int SetSelectedFrame(int n);
    int FindFrameByLabel(const CString& label) const;

    // Display.
    void SetViewTransform(double scrollX, double scrollY, double originX, double originY, double zoom, int rulerWidth);
    // Where the stage's top-left corner lies in the timeline's space: the
    // stage offset the stage view stored (the first pair of the view state),
    // or, for a timeline no stage has shown yet, the origin an import or an
    // older project file left in the second pair.
    void GetStageOrigin(double* x, double* y) const;
    void BuildDisplayLists(int frame, bool finalView);
    void ClearDisplayLists();
    int RefreshDisplayLists(int frame, bool finalView);
    // The same for the stage, with each layer's list patched in place
    // where only some of its elements' items changed.
    void UpdateDisplayLists(int frame);
    // Builds every element's display at its own keyframe, then forgets the
    // lists.
    void BuildKeyframeDisplayLists();
    void InvalidateAllElements();
    // Every listed item taken to the view (the stage's, in client pixels).
    void TakeDisplayToView(const CViewTransform& view);
    // The display moved to another view (a scroll or a zoom) without
    // visiting every item: each is taken there when next read through its
    // layer's list or placed by PlaceDisplayItem; the selection's items,
    // which its entries reach directly, at once. False, with nothing moved,
    // for a display not taken to a view, or masks (their clips are made
    // from the items).
    bool DeferDisplayMove(const CViewTransform& view);
    // Whether the item stands at the view the display moved to.
    bool IsDisplayItemPlaced(const CDisplayItem& item) const;
    // The item at the view a deferred move left it behind. Items apart may
    // be placed on threads apart, the display standing meanwhile.
    void PlaceDisplayItem(CDisplayItem& item) const;
    // Every listed item placed.
    void PlaceDisplayItems() const;
    // The same, and the view they stand at forgotten: the lists are about
    // to change.
    void ForgetDisplayView() const;
    // The box of the display items of the visible layers; false when there
    // is no item.
    bool GetVisibleBounds(double* left, double* top, double* right, double* bottom) const;
    // The fill regions for drawing masks: built from the layers' regions of
    // the frame last built, with every mask's clip decided. They name the
    // contours of the display items, and hold while those items live.
    void ClearRegions()
    {
        m_regions.clear();
        m_masked = false;
    }
    const CFillRegionList& BuildRegions();
    // Every mask's clip made again from the contours as they stand (the
    // view moved them).
    void MakeRegionClips();
    const CFillRegionList& GetRegions() const { return m_regions; }
    // Frame 1 of this symbol as one list of contours appended to contours,
    // relative to the registration point, with its bounds, the outline
    // allowance of the item that last extended them, and its fill regions.
    // Symbols nested in it are built once per call; a symbol that contains
    // itself adds nothing inside itself. Returns the first new contour, null
    // when there is none.
    CPathContour* CollectContours(CModelList<CPathContour>& contours, double* left, double* top, double* right,
                                  double* bottom, int* allowance, CFillRegionList* regions);

    // Selection.
    const CModelList<CSelEntry>& GetSelection() const { return m_selection; }
    CSelEntry* AddSelection(std::unique_ptr<CSelEntry> entry) { return m_selection.Append(std::move(entry)); }
    // Appends copies of the entries' ids (after deleting the present ones
    // when clear is set).
    CSelEntry* SetSelection(const CModelList<CSelEntry>& entries, bool clear);
    CSelEntry* ClearSelection();
    // Drops entries whose element is gone and points the others at their
    // display items.
    const CModelList<CSelEntry>& ResolveSelection();
    // Drops the entries whose element does not stand on its layer's record
    // at the frame, which is what the frame shows, with no display built;
    // whether it dropped any.
    bool KeepSelectionAtFrame(int frame);
    CSelEntry* RemoveSelectionEntry(CSelEntry* entry);
    CDisplayItem* FindDisplayItem(int layerId, int frame, int elementId) const;
    // Up to this many entries are looked up one by one, by searches that
    // stop at the first match: a selection of a few among thousands of
    // elements need not index them all.
    static constexpr size_t FewEntries = 8;
    // The item of each entry from head on (null when none), as
    // FindDisplayItem finds it; many entries through an index of the
    // selected layers' lists built once.
    std::vector<CDisplayItem*> FindEntryItems(const CSelEntry* head) const;
    // The first item hit on a visible layer from the top; locks are ignored.
    CDisplayItem* HitTestVisibleLayers(double x, double y) const;
    // Selects the element hit on the first visible, unlocked layer that has
    // one; null (selection unchanged) when nothing is hit.
    CSelEntry* SelectAtPoint(double x, double y, bool replace);
    // Adds the items of visible, unlocked layers whose boxes meet the
    // rectangle; the last one added is primary.
    CSelEntry* SelectInRect(const CPointD& corner1, const CPointD& corner2);
    // Selects the items of the keyframes at the current frame.
    CSelEntry* SelectAllInFrame();
    // The current line or fill onto the selected shapes (a solid fill also
    // onto the selected texts); whether an element changed. beforeWrite,
    // when given, runs with each element that is to be written, before the
    // first write.
    bool ApplyCurrentLineToSelection(void (*beforeWrite)(const CElementInst&) = nullptr);
    bool ApplyCurrentFillToSelection(void (*beforeWrite)(const CElementInst&) = nullptr);

    // Usage searches: layers from the top, without folders and note layers.
    int FindSymbolInstance(int kind, int id, CItemRef* ref) const;
    int FindSoundUse(int soundId, CItemRef* ref) const;
    bool UsesBitmap(int bitmapId, const CMovieModel& movie) const;
    // This timeline is the symbol, or a keyframe shows it, directly or
    // through symbols nested to any depth.
    bool ContainsSymbol(int elementKind, int id, const CMovieModel& movie) const;
    int CollectSymbolInstances(int kind, int id, std::vector<CItemRef>& refs) const;
    int CollectSoundFrames(int soundId, std::vector<CItemRef>& refs) const;

    // Ruler guides and queries.
    GuideLine* AddGuide(int x, int y);
    GuideLine* MoveGuide(int x0, int y0, int x1, int y1);
    const CModelList<GuideLine>& GetGuides() const { return m_guides; }
    CTimelineLayout& GetLayout() { return m_layout; }
    const CTimelineLayout& GetLayout() const { return m_layout; }
    // Timelines from this one to the end of its list.
    int CountList() const;
    bool ContainsElement(const CElementInst& element) const;

    CTimelineModel* GetNext() const { return m_next; }
    CTimelineModel* GetEditPathLink() const { return m_editPathLink; }
    void SetEditPathLink(CTimelineModel* next) { m_editPathLink = next; }
    // Where this timeline was opened from while it is on the edit path.
    const CEditPathOpening& GetEditPathOpening() const { return m_editPathOpening; }
    void SetEditPathOpening(const CEditPathOpening& opening) { m_editPathOpening = opening; }

    int m_id = -1;
    int m_kind = Scene;
    CString m_name;
    int m_nextLayerId = 1;
    bool m_viewSet = false;
    // Not saved: the view came with the project file, made for a window of
    // another size, and no stage view has placed it yet.
    bool m_viewFromFile = false;
    double m_scrollX = 0.0;
    double m_scrollY = 0.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    double m_zoom = 1.0;
    int m_rulerWidth = 22;
    double m_registrationX = 0.0;
    double m_registrationY = 0.0;
    CString m_initScript;
    // The file's own bytes for m_initScript (an imported movie's).
    CKeptActions m_keptInitScript;
    // Where an imported movie ran the init script: the frame (0: before the
    // first) and its place among the init scripts (0: the export's order).
    int m_initFrame = 0;
    int m_initOrder = 0;
    // How many frames an imported movie's file showed of this timeline when
    // it held one more, whose tags stood after its last ShowFrame (-1: the
    // file showed every frame). Holds while the timeline has that one more
    // frame; an edit that adds frames gives it up.
    int m_shownFrames = -1;
    ActionContextKind m_actionsContext = ActionContextKind::Unset;
    int m_folderCount = 0;

private:
    template <class T>
    friend class CModelList;

    // Whether the next layer id stands below the limit; tells the user when
    // not.
    bool HasLayerIdBelow(uint32_t limit) const;

    // Calls visit(layer) for each layer the usage searches look at.
    template <class Visit>
    bool ForEachSearchedLayer(Visit visit) const;
    CString MakeRowName(UINT formatId, int n) const;
    CLayerModel* MakeCurrentLayerLeader(const LayerRelation& relation);
    CLayerModel* MakeCurrentLayerFollower(const LayerRelation& relation);
    CLayerModel* ReleaseFollowers(const LayerRelation& relation);
    // Calls visit(layer) for each layer nested in the folder at any depth.
    template <class Visit>
    void ForEachNestedLayer(const CLayerModel* folder, Visit visit);
    void SetFoldersCollapsed(bool collapsed);
    void ShowFolderChildren(CLayerModel* folder, bool recurse, int depthLeft);
    void HideFolderChildren(CLayerModel* folder, int depthLeft);
    CLayerModel* GetLayerBefore(const CLayerModel* layer) const;
    CLayerModel* GetOrMakeCurrentLayer();
    // Layers guided by the guide become normal and stop following it.
    void ReleaseLayersGuidedBy(int guideId);
    // Calls visit(element) for each selected element on its layer's record
    // at the current frame, then marks the element's display stale.
    template <class Visit>
    void ForEachSelectedElement(Visit visit);
    // Puts a new entry first and makes it the primary one.
    CSelEntry* PushPrimaryEntry(CDisplayItem* item, int kindBit);
    bool IsGuideOutOfRange(int x, int y) const;
    GuideLine* FindGuide(int x, int y) const;
    // Every listed item taken to the view.
    void TakeListedItemsTo(const CViewTransform& view) const;

    CModelList<CLayerModel> m_layers;
    CLayerModel* m_currentLayer = nullptr;
    int m_currentLayerId = 0;
    int m_selectedFrame = 0;
    int m_currentFrame = 0;
    CModelList<GuideLine> m_guides;
    CTimelineLayout m_layout;
    CModelList<CSelEntry> m_selection;
    CFillRegionList m_regions;
    // A mask's clip lies in the regions.
    bool m_masked = false;
    // The view the listed items were taken to, and the one a deferred move
    // left them at (some may have been placed since).
    mutable std::optional<CViewTransform> m_displayView;
    mutable std::optional<CViewTransform> m_displayLeft;
    CTimelineModel* m_next = nullptr;
    CTimelineModel* m_editPathLink = nullptr;
    CEditPathOpening m_editPathOpening;
};
