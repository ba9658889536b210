/*
 * Turns bytes read into a position in the work's range, reported only when it rises.
 */
#include "mordalen/reader/SwfReadProgress.h"

#include "platform/ProgressWork.h"

// A zero total becomes 1 so that Update never divides by zero.
CReadProgress::CReadProgress(CProgressWork* work, size_t total) : m_work(work), m_total(total ? total : 1)
{
    if (m_work) {
        m_start = m_work->GetPos();
        m_share = (m_work->GetMax() - m_start) / 4;
    }
}

void CReadProgress::Update(size_t done)
{
    if (!m_work)
        return;
    if (m_work->IsStopped())
        throw CReadCancelled();
    // Starting at 20 of 100, the share is 20, so half the bytes give 30.
    int position = m_start + static_cast<int>(static_cast<double>(m_share) * static_cast<double>(done) /
                                              static_cast<double>(m_total));
    if (position > m_last) {
        m_last = position;
        m_work->SetPos(position, TRUE);
    }
}
