#include "app/NavigableItemRef.h"

#include "editing/ItemNavigation.h"

int CNavigableItemRef::SelectInMovie()
{
    return GoToItemRef(GetTimelineKind(), GetTimelineId(), GetLayerId(), GetFrameNumber(), GetElementId());
}
