#pragma once

// Which element of a later keyframe continues an element across a tween:
// copies of one element share the id they were copied from (origin id), and
// elements that show the same item at the same stacking position at both
// ends are paired even when they were made independently.

#include "model/movie/ElementInst.h"
#include "model/movie/ModelList.h"

#include <cstdint>

class CFrameModel;

// x continues start: its origin id is the start's id, or its id is the
// start's origin id, or both were copied from the same element.
bool IsTweenPartner(const CElementInst& start, const CElementInst& x);
// The same, for elements with these ids and origin ids.
bool IsTweenPartner(int startId, int startOrigin, int id, int origin);
// The first element of the list that is a partner of the start element.
CElementInst* FindTweenPartner(const CElementInst& start, const CModelList<CElementInst>& list);
// Some element of the start list has a partner in the end list.
bool HasTweenPartner(const CModelList<CElementInst>& start, const CModelList<CElementInst>& end);
// The state of a tween from the keyframe to the next one (null where none
// follows), which its frames carry and the frame grid draws: 2 where some
// element goes on in the end keyframe, so the in-betweens move, else 1, a
// broken tween.
uint8_t TweenSpanState(const CFrameModel& start, const CFrameModel* end);
// Walks both lists from their heads while the elements at the same position
// show the same item (kind and id); each such end element that continues no
// start element yet, at the place of a start element that goes on in no end
// element yet, takes the start element's id as its origin id. True when some
// end element's origin id changed. An end element whose origin pairs it with
// an element of the keyframe after (`after`) keeps it where the start
// element, a copy of nothing, can take that origin without pairing with an
// element of the keyframe before (`before`): it takes it instead.
bool PairByPosition(const CModelList<CElementInst>* before, CModelList<CElementInst>& start,
                    CModelList<CElementInst>& end, const CModelList<CElementInst>* after);
