#pragma once

// Where an import's reader puts the shapes' points: huge-page chunks cut in
// order, one fault per chunk instead of one per page of the heap. The points
// are most of a read description and each shape's go once it is converted,
// so a chunk goes back to the system as soon as every array in it is freed.
// Allocation stays on the reading thread; arrays may be freed on any.

#include <cstddef>
#include <memory_resource>

class CShapePointStorage : public std::pmr::memory_resource
{
public:
    CShapePointStorage() = default;
    // Chunks still holding arrays stay until those are freed.
    ~CShapePointStorage() override;
    CShapePointStorage(const CShapePointStorage&) = delete;
    CShapePointStorage& operator=(const CShapePointStorage&) = delete;

private:
    struct CChunk;

    void* do_allocate(size_t bytes, size_t alignment) override;
    void do_deallocate(void* p, size_t bytes, size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    static void Release(CChunk* chunk);

    // The chunk being cut; it holds a reference of its own meanwhile.
    CChunk* m_chunk = nullptr;
    size_t m_used = 0;
};
