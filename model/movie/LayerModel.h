#pragma once

// One layer of a timeline (normal, guide, guided, mask, masked or a folder)
// with one frame record per frame, the frame-editing operations of the
// timeline view and the tween spans: the plain frames after a keyframe hold
// copies of its elements, rebuilt whenever the keyframe is marked dirty.

#include "model/geometry/FillRegion.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "platform/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDisplayItem;
class CTimelineModel;

class CLayerModel : public CModelObject
{
public:
    enum Type { Normal = 0, Guide = 1, Guided = 2, Mask = 3, Masked = 4, Folder = 5 };
    enum Flags { Visible = 0x1, Editable = 0x10, Created = 0x100 };

    static constexpr uint32_t MinRecordBytes = 4 * 3 + 1 + 4 * 8 + 3 + 4;

    CLayerModel() = default;
    CLayerModel(const CLayerModel&) = delete;
    CLayerModel& operator=(const CLayerModel&) = delete;

    std::unique_ptr<CLayerModel> Clone() const;
    void Serialize(CArchive& ar, int version) override;
    bool IsEqual(const CLayerModel& other) const;

    // The timeline whose list holds the layer (null while it is in none).
    CTimelineModel* GetTimeline() const { return m_timeline; }
    void SetTimeline(CTimelineModel* timeline) { m_timeline = timeline; }

    // Queries.
    const CModelList<CFrameModel>& GetFrames() const { return m_frames; }
    CModelList<CFrameModel>& GetFrames() { return m_frames; }
    int GetFrameCount() const { return m_frames.GetCount(); }
    // Record n (1-based), or null.
    CFrameModel* GetFrame(int n) const { return n < 1 ? nullptr : m_frames.GetAt(n - 1); }
    CFrameModel* GetLastFrame() const { return m_frames.GetTail(); }
    // The record before the given one; the last record for null.
    CFrameModel* GetPrevFrame(const CFrameModel* record) const;
    // The last keyframe before the given record, or null.
    CFrameModel* GetPrevKeyFrame(const CFrameModel* record) const;
    // The record whose own number is n, or null.
    CFrameModel* FindFrameByNumber(int n) const;
    int CountLayersFrom() const;
    bool IsFolder() const { return m_type == Folder; }
    bool IsNoteLayer() const { return m_noteLayer; }
    bool ToggleNoteLayer() { return m_noteLayer = !m_noteLayer; }
    bool IsVisible() const { return (m_flags & Visible) != 0; }
    bool IsEditable() const { return (m_flags & Editable) != 0; }
    // This is a folder and the layer lies inside it, directly or through
    // nested folders.
    bool ContainsLayer(const CLayerModel* layer) const;

    // Frame editing; frame numbers are 1-based.
    CFrameModel* InsertFrame(int n);
    void InsertFrames(int n, int count);
    void InsertFrameAtCurrent(bool firstFrameOnly);
    void RemoveFrame(int n);
    void InsertKeyFrame(int n, int mode);
    void InsertBlankKeyFrame(int n, int mode);
    void ClearKeyFrame(int n);
    void ConvertToKeyFrame(int n);
    // Convert to Keyframe without the update: frame n (made first when
    // missing) as a dirty keyframe, its previous keyframe marked dirty too.
    // The frame keeps what it holds; UpdateTweens builds the spans.
    CFrameModel* MakeKeyFrameAt(int n);
    void ConvertToBlankKeyFrame(int n);
    // The last keyframe among frames 1..n gets a motion tween, or loses it.
    void CreateMotionTween(int n) { SetMotionTween(n, 1); }
    void RemoveMotionTween(int n) { SetMotionTween(n, 0); }

    // A record numbered after the current count, for code that builds a
    // layer record by record (readers, importers).
    CFrameModel* AppendFrame(bool keyframe);
    // List primitives; numbers stay provisional until RenumberFrames.
    CFrameModel* InsertFrameAt(int n);
    CFrameModel* InsertFrameRecords(int n, int count, bool plain);
    // Links a record made elsewhere (a pasted one) after `after` (first when
    // null): it joins the layer as a new record, numbered by the next
    // RenumberFrames, which moves no guide attachment to it.
    CFrameModel* InsertRecord(CFrameModel* after, std::unique_ptr<CFrameModel> record);
    void UpdateTweens();
    // Every span of the layer built again from its keyframe.
    void RebuildTweens();
    // `priorKeyframe` is the keyframe before `keyframe`, or null.
    void BuildTween(CFrameModel* keyframe, CFrameModel* nextKeyframe, const CFrameModel* priorKeyframe);
    // Moves the copies on the plain frames between the keyframes into their
    // in-between states; n counts the frames from k to e, both included.
    void InterpolateTween(CFrameModel* k, CFrameModel* e, int n);
    // Matrix, and the position that keeps the pivot on its path, of the copy
    // c of s at step i of n towards t.
    void InterpolateElement(const CElementInst& s, const CElementInst& t, CElementInst& c, int i, int n,
                            int scaleMode, int scaleEase, int rotateMode, int rotateEase, int rotations, int moveMode,
                            int moveEase) const;
    // n positions (element translations) along the guide path from s's snap
    // point to t's; false when the guide cannot be followed. Each end stands
    // on the path its attachment names at its guide frame or, where that
    // path is gone, on a path shown there that its snap point lies on.
    bool FollowGuidePath(const CElementInst& s, const CElementInst& t, int n, double* xs, double* ys) const;
    // The element's attachment names the frame of its guide and the path
    // shown there that its snap point lies on (the path it named, or that
    // path's copy, first); false, the attachment as it was, where none does.
    // With samePath, only a copy of the path it names now will do: an
    // element walking a path stays on it where the guide shows another.
    // Past the guide's end the element stands on the guide's last frame,
    // whose path it walks on there.
    bool AttachToGuideFrame(CElementInst& e, int frameNumber, bool samePath = false) const;
    // A guided layer leaves its guide and becomes a normal layer, its tweens
    // made again without it. Its elements stay snapped to the guide's
    // paths: guided by that guide again, they walk them again.
    void LeaveGuide();
    // The same, and its elements let go of the guide's paths: the guide is
    // gone, or no longer a guide.
    void ReleaseFromGuide();
    void RenumberFrames();

    // Display: the items of the elements at the frame last built, topmost
    // first, and the fill region of their outlines. The items belong to the
    // elements.
    CDisplayItem* BuildDisplayList(int frame, bool finalView);
    // The list last built for the same frame brought up to date in place:
    // only the elements whose items changed are taken again, with their
    // outline groups. False (nothing to rely on) when the list cannot be
    // patched: another frame, layer state or element count.
    bool UpdateDisplayList(int frame, bool finalView);
    // The region of the frame last built; null once an item of its display
    // list is gone, as the region's outlines went with it.
    const CFillRegion* GetFillRegion() const;
    // Calls visit(item) for each item of the list whose element still lives,
    // the item at the view its timeline's display was moved to; stops when
    // visit returns true and returns that item.
    template <class Visit>
    CDisplayItem* ForEachDisplayItem(Visit visit) const
    {
        return ForEachListedItem([&](CDisplayItem& item) {
            PlaceItem(item);
            return visit(item);
        });
    }
    // The same with each item where it stands, which a scroll may have left
    // behind the view: for readers of what no view changes (ids, serials)
    // and for those that place the items they read themselves.
    template <class Visit>
    CDisplayItem* ForEachListedItem(Visit visit) const
    {
        for (const std::weak_ptr<CDisplayItem>& watched : m_displayList)
            if (const std::shared_ptr<CDisplayItem> item = watched.lock(); item && visit(*item))
                return item.get();
        return nullptr;
    }
    bool IsDisplayListEmpty() const { return m_displayList.empty(); }
    void ClearDisplayList();
    void InvalidateElements();
    // The first item hit at the point; kindMask receives the kind bit of its
    // element on the timeline's current frame (0 when none).
    CDisplayItem* HitTestDisplayList(double x, double y, int* kindMask) const;

    CLayerModel* GetNext() const { return m_next; }

    int m_id = -1;
    int m_ownerId = -1;
    int m_row = 0;
    CString m_name;
    int m_flags = Visible | Editable | Created;
    int m_extra = 0;
    int m_type = Normal;
    bool m_noteLayer = false;
    int m_maskId = 0;
    int m_guideId = 0;
    int m_parentId = 0;
    int m_depth = 0;
    bool m_collapsed = false;
    bool m_hidden = false;
    int m_frameSerial = 1;

private:
    // Marks an item of the list as this layer's (its id, whether its
    // contours mask or are masked).
    void TakeDisplayItem(CDisplayItem& item) const;
    // Takes the item to the view a deferred scroll moved the timeline's
    // display to.
    void PlaceItem(CDisplayItem& item) const;
    // Before the list is dropped or built anew: its timeline's items are
    // placed, and the view they stand at is no longer known.
    void ForgetDisplayView() const;
    template <class T>
    friend class CModelList;

    std::unique_ptr<CFrameModel> NewRecord(bool keyframe);
    void SetMotionTween(int n, uint8_t state);
    // Elements of the guided layers attached to this guide follow its
    // renumbered frames (old number to new).
    void RemapGuideFrames(const std::map<int, int>& moved);
    // The layers this guide guides have every span built again.
    void RetweenGuidedLayers();
    // Clears the selection of the layer's own timeline.
    void ClearTimelineSelection();
    // Renumbers, rebuilds the dirty spans and forgets the display list,
    // whose items may belong to elements just deleted.
    void FinishEdit();

    CLayerModel* m_next = nullptr;
    CTimelineModel* m_timeline = nullptr;
    CModelList<CFrameModel> m_frames;
    std::vector<std::weak_ptr<CDisplayItem>> m_displayList;
    std::unique_ptr<CFillRegion> m_fillRegion;
    // What the list was built from, and how many outline groups of the
    // region each of its items gave, in order.
    const CFrameModel* m_builtRecord = nullptr;
    int m_builtFrame = 0;
    std::vector<size_t> m_builtGroups;
};

// The id by which an attachment names a path on a frame of its guide: its
// own, or on a plain frame the id its copy was made from, which outlives the
// span's rebuilds.
int GuidePathName(const CFrameModel& frame, const CElementInst& path);
