#pragma once

// An owned array of points behind one pointer, with its size and capacity
// in front of the points. Shape edges hold their flattened points in it: an
// edge that was never drawn (an imported movie's are by the million) pays
// one null pointer, where a vector would take three.

#include "model/geometry/PointD.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

class CPointArray
{
public:
    CPointArray() = default;
    CPointArray(std::initializer_list<CPointD> points) { *this = points; }
    CPointArray(const CPointArray& other) { *this = other; }
    CPointArray(CPointArray&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    ~CPointArray() { Free(); }

    CPointArray& operator=(const CPointArray& other);
    CPointArray& operator=(CPointArray&& other) noexcept
    {
        if (this != &other) {
            Free();
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }
    CPointArray& operator=(std::initializer_list<CPointD> points);

    size_t size() const { return m_block ? m_block->size : 0; }
    size_t capacity() const { return m_block ? m_block->capacity : 0; }
    bool empty() const { return size() == 0; }

    CPointD* data() { return m_block ? m_block->Points() : nullptr; }
    const CPointD* data() const { return m_block ? m_block->Points() : nullptr; }
    CPointD* begin() { return data(); }
    CPointD* end() { return data() + size(); }
    const CPointD* begin() const { return data(); }
    const CPointD* end() const { return data() + size(); }
    CPointD& operator[](size_t i) { return data()[i]; }
    const CPointD& operator[](size_t i) const { return data()[i]; }
    const CPointD& front() const { return data()[0]; }
    const CPointD& back() const { return data()[size() - 1]; }

    void push_back(const CPointD& point)
    {
        if (size() == capacity())
            Grow(size() + 1);
        m_block->Points()[m_block->size++] = point;
    }
    // Keeps the storage for the next points.
    void clear()
    {
        if (m_block)
            m_block->size = 0;
    }
    void reserve(size_t count)
    {
        if (count > capacity())
            Grow(count);
    }

private:
    // The counts take the place of the first point's alignment padding.
    struct CBlock
    {
        uint32_t size;
        uint32_t capacity;

        CPointD* Points() { return reinterpret_cast<CPointD*>(this + 1); }
    };
    static_assert(sizeof(CBlock) % alignof(CPointD) == 0);

    // Room for at least count points, keeping those there are; the room
    // doubles, so that appending one point at a time stays linear.
    void Grow(size_t count);
    void Free();

    CBlock* m_block = nullptr;
};
