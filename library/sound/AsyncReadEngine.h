#pragma once

// The asynchronous read engine behind the memory source's pin: read requests
// queue on a work list, a worker thread (started by the first request)
// completes them and moves them to a done list, and WaitForNext hands them
// back. A flush returns the unstarted requests unread and waits for the ones
// in progress.

#include "library/sound/ByteStream.h"
#include "platform/media/Interfaces.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class CAsyncReadEngine;

class CReadRequest
{
public:
    // Reads under the stream's lock; S_FALSE for a short read, which becomes
    // the new length.
    HRESULT Complete();

    CAsyncReadEngine* m_engine = nullptr;
    CByteStream* m_stream = nullptr;
    int64_t m_position = 0;
    BOOL m_aligned = FALSE;
    LONG m_length = 0;
    BYTE* m_buffer = nullptr;
    IMediaSample* m_context = nullptr;
    DWORD_PTR m_user = 0;
    HRESULT m_result = VFW_E_TIMEOUT;
};

class CAsyncReadEngine
{
public:
    explicit CAsyncReadEngine(CByteStream& stream);
    ~CAsyncReadEngine();
    CAsyncReadEngine(const CAsyncReadEngine&) = delete;
    CAsyncReadEngine& operator=(const CAsyncReadEngine&) = delete;

    HRESULT Request(int64_t position, LONG length, BOOL aligned, BYTE* buffer, IMediaSample* context,
                    DWORD_PTR user);
    HRESULT WaitForNext(DWORD timeoutMs, IMediaSample** context, DWORD_PTR* user, LONG* actual);
    HRESULT SyncReadAligned(int64_t position, LONG length, BYTE* buffer, LONG* actual, IMediaSample* context);
    HRESULT SyncRead(int64_t position, LONG length, BYTE* buffer);
    HRESULT Length(int64_t* total, int64_t* available);
    HRESULT Alignment(LONG* value);
    HRESULT BeginFlush();
    HRESULT EndFlush();

    bool IsAligned(int64_t value) const;
    bool IsAligned(const void* pointer) const;
    // Between BeginFlush and EndFlush.
    bool IsFlushing();

private:
    CReadRequest SyncRequest(int64_t position, LONG length, BOOL aligned, BYTE* buffer, IMediaSample* context);
    HRESULT PutWorkItem(CReadRequest* request);
    HRESULT StartThread();
    void ThreadProc();
    void ProcessRequests();
    CReadRequest* GetDoneItem();
    void SetDone(bool done);

    CByteStream& m_stream;
    std::mutex m_listLock;
    std::condition_variable m_changed;  // any of the events below changed
    bool m_flushing = false;
    std::deque<CReadRequest*> m_work;
    std::deque<CReadRequest*> m_done;
    bool m_workEvent = false;
    bool m_doneEvent = false;
    int m_outstanding = 0;
    bool m_waiting = false;
    bool m_allDoneEvent = false;
    bool m_stopEvent = false;
    std::thread m_worker;
};
