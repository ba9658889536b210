#pragma once

#include "platform/Export.h"

// Progress of one write over the work's remaining range, and the poll for
// the user's stop request.

class CProgressWork;

class KESTRAVA_EXPORT CWriteProgress
{
public:
    // The write is counted in units; the work moves from its current
    // position to its maximum as the units are done.
    CWriteProgress(CProgressWork* work, long long totalUnits);

    // Counts units done, moves the work and throws CWriteStopped when the
    // user asked to stop.
    void Step(long long units = 1);
    CProgressWork* GetWork() const { return m_work; }

private:
    CProgressWork* m_work;
    long long m_totalUnits;
    long long m_doneUnits = 0;
    int m_startPos = 0;
    int m_lastPos = 0;
};

struct KESTRAVA_EXPORT CWriteStopped
{
};
