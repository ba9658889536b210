#pragma once

// Elements show shapes, texts and timelines by reference. What a reader
// found out about those references (which frames show an item) holds only
// while nothing moved them: this count moves whenever any movie's elements,
// their references, frames, layers or timelines are added to or taken from
// their lists, or a reference is pointed at another item. A reader keeps
// the count it read with what it found, and reads again once it moved.

#include <atomic>
#include <cstdint>

class CElementInst;
class CElementRef;
class CFrameModel;
class CLayerModel;
class CTimelineModel;

inline std::atomic<uint64_t> g_structureEpoch{0};

inline uint64_t StructureEpoch()
{
    return g_structureEpoch.load(std::memory_order_relaxed);
}

inline void NoteStructureChanged()
{
    g_structureEpoch.fetch_add(1, std::memory_order_relaxed);
}

// The lists whose changes move the count.
template <class T>
inline constexpr bool kListMovesStructure = false;
template <>
inline constexpr bool kListMovesStructure<CElementInst> = true;
template <>
inline constexpr bool kListMovesStructure<CElementRef> = true;
template <>
inline constexpr bool kListMovesStructure<CFrameModel> = true;
template <>
inline constexpr bool kListMovesStructure<CLayerModel> = true;
template <>
inline constexpr bool kListMovesStructure<CTimelineModel> = true;

// A reference's kind or id: every write that changes it moves the count.
class CStructureField
{
public:
    constexpr CStructureField() = default;
    explicit constexpr CStructureField(int value) : m_value(value) {}
    CStructureField(const CStructureField&) = default;
    CStructureField& operator=(const CStructureField& other) { return *this = other.m_value; }
    CStructureField& operator=(int value)
    {
        if (value != m_value) {
            m_value = value;
            NoteStructureChanged();
        }
        return *this;
    }
    operator int() const { return m_value; }

private:
    int m_value = 0;
};
