/*
 * Copies, grows and frees one block that holds two counts followed by the points. Both assignments
 * empty the array but keep its block, so storage that is large enough is used again. Grow is where
 * the block is allocated, and it leaves the size alone.
 */
#include "model/geometry/PointArray.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>

// Points move with memcpy and realloc.
static_assert(std::is_trivially_copyable_v<CPointD> && std::is_trivially_destructible_v<CPointD>);

CPointArray& CPointArray::operator=(const CPointArray& other)
{
    if (this == &other)
        return *this;
    clear();
    if (other.empty())
        return *this;
    reserve(other.size());
    std::memcpy(m_block->Points(), other.data(), other.size() * sizeof(CPointD));
    m_block->size = static_cast<uint32_t>(other.size());
    return *this;
}

CPointArray& CPointArray::operator=(std::initializer_list<CPointD> points)
{
    clear();
    reserve(points.size());
    for (const CPointD& p : points)
        push_back(p);
    return *this;
}

void CPointArray::Grow(size_t count)
{
    constexpr size_t kMost = std::numeric_limits<uint32_t>::max();
    if (count > kMost)
        throw std::length_error("too many points for one edge");
    // From an empty array the room goes 2, 4, 8; a request for 9 at capacity 4 gets exactly 9.
    size_t room = capacity() < 2 ? 2 : capacity() * 2;
    if (room < count)
        room = count;
    if (room > kMost)
        room = kMost;
    // On failure realloc leaves the old block valid, so m_block must not be overwritten before the
    // check.
    void* grown = std::realloc(m_block, sizeof(CBlock) + room * sizeof(CPointD));
    if (!grown)
        throw std::bad_alloc();
    // A new block's counts are uninitialised, so size has to be set.
    const bool fresh = !m_block;
    m_block = static_cast<CBlock*>(grown);
    if (fresh)
        m_block->size = 0;
    m_block->capacity = static_cast<uint32_t>(room);
}

void CPointArray::Free()
{
    std::free(m_block);
    m_block = nullptr;
}
