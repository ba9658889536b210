/*
 * Translates between two kind numberings by scanning one shared table of pairs from either side. A
 * number must stand only once in its column, or the first match hides the later one and a round
 * trip changes the kind.
 */
#include "model/movie/TimelineKinds.h"

#include "model/movie/ElementInst.h"
#include "model/movie/TimelineModel.h"

namespace {

constexpr struct
{
    int timelineKind;
    int elementKind;
} KindPairs[] = {
    {CTimelineModel::Group, CElementRef::Group},
    {CTimelineModel::Button, CElementRef::Button},
    {CTimelineModel::MovieClip, CElementRef::MovieClip},
    {CTimelineModel::Graphic, CElementRef::Graphic},
};

} // namespace

int TimelineKindToElementKind(int timelineKind)
{
    for (const auto& pair : KindPairs)
        if (pair.timelineKind == timelineKind)
            return pair.elementKind;
    return 0;
}

int ElementKindToTimelineKind(int elementKind)
{
    for (const auto& pair : KindPairs)
        if (pair.elementKind == elementKind)
            return pair.timelineKind;
    return 0xFFFF;
}
