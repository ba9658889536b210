#pragma once

// Which element of a later keyframe continues an element across a tween:
// copies of one element share the id they were copied from (origin id).

#include "model/ElementInst.h"
#include "model/ModelList.h"

// The first element of the list that is a partner of the start element: its
// origin id is the start's id, or its id is the start's origin id, or both
// were copied from the same element.
CElementInst* FindTweenPartner(const CElementInst& start, const CModelList<CElementInst>& list);
// Some element of the start list has a partner in the end list.
bool HasTweenPartner(const CModelList<CElementInst>& start, const CModelList<CElementInst>& end);
