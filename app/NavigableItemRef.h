#pragma once

// An item reference that takes the user to the element it names, in the
// current movie; lists of places in a movie (compiler messages, search
// results) hold these.

#include "model/movie/ItemRef.h"

class CNavigableItemRef : public CItemRef
{
public:
    CNavigableItemRef() = default;
    CNavigableItemRef(const CItemRef& other) : CItemRef(other) {}

    // Found again by ids in the workspace's current movie; the movie the
    // reference was made in is not consulted.
    int SelectInMovie() override;
};
