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
    explicit CWriteProgress(CProgressWork* work);

    // Set by the writer once it has counted the units, before its first step.
    void SetTotalUnits(long long totalUnits) { m_totalUnits = totalUnits > 0 ? totalUnits : 1; }

    // Counts units done, moves the work and throws CWriteStopped when the
    // user asked to stop.
    void Step(long long units = 1);
    CProgressWork* GetWork() const { return m_work; }

private:
    CProgressWork* m_work;
    long long m_totalUnits = 1;
    long long m_doneUnits = 0;
    int m_startPos = 0;
    int m_lastPos = 0;
};

struct KESTRAVA_EXPORT CWriteStopped
{
};
