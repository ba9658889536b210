#pragma once

// Brings the objects of a clipboard bundle into a movie, which may be the
// one they were copied from: styles are found or added, bitmaps and sounds
// with the same content are reused, texts and symbols deeply equal to a
// library item are reused, and everything else is added as a copy under new
// ids with its references rewritten. Each bundle item is merged once per
// merger.

#include "model/movie/IdMapBase.h"
#include "model/movie/ModelList.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

class CBitmapItem;
class CClipBundle;
class CElementInst;
class CFillStyle;
class CFrameModel;
class CLayerModel;
class CShapeModel;
class CSoundItem;
class CTimelineModel;

class CPasteMerger : public CIdMapBase
{
public:
    CPasteMerger(CMovieModel* target, const CClipBundle* bundle);
    ~CPasteMerger() override;

    // The id that a pasted element showing a bundle item must refer to in
    // the target.
    int PasteElement(const CElementInst& element);
    // A copy of a bundle timeline for the target: frame sounds and element
    // references point at merged items, elements have new ids.
    std::unique_ptr<CTimelineModel> CloneTimeline(const CTimelineModel& timeline);
    int MergeText(int id);
    int MergeSymbol(int elementKind, int timelineKind, int id);
    // Whether the movie has the timeline ids that merging the elements of
    // the lists may take: one for each symbol they show, nested ones
    // included, that merges into no symbol of the movie. Tells the user when
    // not; a paste asks before it changes anything.
    bool HasTimelineIdsFor(const std::vector<const CModelList<CElementInst>*>& lists);
    // A target timeline and a bundle timeline hold the same content, nested
    // symbols compared to any depth.
    bool IsSameTimeline(const CTimelineModel& target, const CTimelineModel& bundle);

    int MapLineStyle(int id);
    int MapFillStyle(int id);
    int MapBitmapId(int id);
    int MapSoundId(int id);
    int MapBitmap(const CBitmapItem& bitmap);
    int MapSound(const CSoundItem& sound);
    int FindOrAddBitmap(const CBitmapItem& bitmap);
    int FindOrAddSound(const CSoundItem& sound);

private:
    // Points the frame sounds and elements of a copy's layers at merged
    // items.
    void RewriteLayers(CModelList<CLayerModel>& layers);
    // Whether the bundle holds what a merge of the symbol needs.
    bool CanMergeSymbol(int elementKind, int id) const;
    // The movie's symbol that a bundle symbol merges into, or null (always
    // for a group without its library element).
    const CTimelineModel* FindSameSymbol(int elementKind, int timelineKind, int id);
    // Whether the movie's group is or holds the timeline pasted into.
    bool HoldsPasteTarget(const CTimelineModel& own) const;
    // A copy of the bundle's library element, showing the new item.
    void AddLibraryElement(const CElementInst& bundleElement, int newId);
    bool IsSameFrames(const CLayerModel& target, const CLayerModel& bundle);
    bool IsSameShapeContent(int targetId, int bundleId) const;
    bool IsSameFill(const CFillStyle* own, const CFillStyle* copied) const;
    bool IsSameLibraryElement(int kind, int targetId, int bundleId) const;
    bool IsSameBitmap(int targetId, int bundleId) const;
    bool IsSameSoundOf(const CFrameModel& target, const CFrameModel& bundle) const;
    bool IsSameElementContent(const CElementInst& target, const CElementInst& bundle) const;

    const CClipBundle* m_bundle;
    // Pairs of target and bundle timeline ids being compared: met again
    // further in, they count as the same, so that self-containing symbols
    // end the comparison.
    std::set<std::pair<int, int>> m_comparing;
};
