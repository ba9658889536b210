#pragma once

// The panels keep their controls in maps by control id; a lookup of an id
// that the panel does not have answers null.

template <class Map, class Id>
typename Map::mapped_type FindControl(const Map& controls, Id id)
{
    const auto found = controls.find(id);
    return found == controls.end() ? nullptr : found->second;
}
