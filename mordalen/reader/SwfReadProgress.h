#pragma once

// The read's progress through a work: the reader moves the work through a
// quarter of what is left of its range (the importer that called it needs
// the rest) and notices a stop request.

#include <cstddef>
#include <limits>

class CProgressWork;

// Thrown when the work has been stopped.
struct CReadCancelled
{
};

class CReadProgress
{
public:
    // total: the bytes the read goes through.
    CReadProgress(CProgressWork* work, size_t total);

    // done bytes of the total have been read; throws CReadCancelled when the
    // work has been stopped.
    void Update(size_t done);

private:
    CProgressWork* m_work;
    size_t m_total;
    int m_start = 0;
    int m_share = 0;
    int m_last = std::numeric_limits<int>::min();
};
