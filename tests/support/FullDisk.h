#pragma once

// Files of this process may grow to a few bytes only while a CFullDisk
// lives, as on a full disk: a write past them fails (SIGXFSZ is ignored, so
// the write reports EFBIG instead of ending the process).

#include <csignal>
#include <sys/resource.h>

class CFullDisk
{
public:
    CFullDisk()
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit tiny = m_previous;
        tiny.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~CFullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
};
