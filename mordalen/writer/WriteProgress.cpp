/*
 * Maps finished units onto the position range the work had left at construction, and turns a stop
 * request into an exception.
 */
#include "mordalen/writer/WriteProgress.h"

#include "platform/ProgressWork.h"

#include <algorithm>

CWriteProgress::CWriteProgress(CProgressWork* work) : m_work(work)
{
    if (m_work)
        m_startPos = m_lastPos = m_work->GetPos();
}

void CWriteProgress::Step(long long units)
{
    if (!m_work)
        return;
    if (m_work->IsStopped())
        throw CWriteStopped();
    m_doneUnits += units;
    const long long span = m_work->GetMax() - m_startPos;
    if (span <= 0)
        return;
    // From 20 to 100, 50 of 200 units give 20 + 80 * 50 / 200 = 40; surplus units stay at the
    // maximum.
    const int position = m_startPos + static_cast<int>(span * std::min(m_doneUnits, m_totalUnits) / m_totalUnits);
    // Only a grown position is posted, so the dialog is not flooded.
    if (position > m_lastPos) {
        m_lastPos = position;
        m_work->StepTo(position);
    }
}
