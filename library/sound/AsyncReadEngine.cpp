#include "library/sound/AsyncReadEngine.h"

#include <chrono>
#include <new>

HRESULT CReadRequest::Complete()
{
    m_stream->Lock();
    HRESULT result = m_stream->SetPointer(m_position);
    if (result == S_OK) {
        DWORD actual = 0;
        result = m_stream->Read(m_buffer, static_cast<DWORD>(m_length), m_aligned, &actual);
        if (result == OLE_S_FIRST) {
            if (m_context)
                m_context->SetDiscontinuity(TRUE);
            result = S_OK;
        }
        if (SUCCEEDED(result)) {
            if (static_cast<LONG>(actual) != m_length) {
                m_length = static_cast<LONG>(actual);
                result = S_FALSE;
            } else {
                result = S_OK;
            }
        }
    }
    m_stream->Unlock();
    m_result = result;
    return result;
}

CAsyncReadEngine::CAsyncReadEngine(CByteStream& stream) : m_stream(stream)
{
}

CAsyncReadEngine::~CAsyncReadEngine()
{
    BeginFlush();
    {
        std::lock_guard<std::mutex> lock(m_listLock);
        m_stopEvent = true;
        m_changed.notify_all();
    }
    if (m_worker.joinable())
        m_worker.join();
    for (CReadRequest* request : m_done)
        delete request;
}

bool CAsyncReadEngine::IsAligned(int64_t value) const
{
    const LONG alignment = m_stream.Alignment();
    return (static_cast<uint32_t>(value) & static_cast<uint32_t>(alignment - 1)) == 0;
}

bool CAsyncReadEngine::IsAligned(const void* pointer) const
{
    return IsAligned(static_cast<int64_t>(reinterpret_cast<uintptr_t>(pointer)));
}

bool CAsyncReadEngine::IsFlushing()
{
    std::lock_guard<std::mutex> lock(m_listLock);
    return m_flushing;
}

HRESULT CAsyncReadEngine::Request(int64_t position, LONG length, BOOL aligned, BYTE* buffer,
                                  IMediaSample* context, DWORD_PTR user)
{
    if (aligned && (!IsAligned(position) || !IsAligned(length) || !IsAligned(buffer)))
        return VFW_E_BADALIGN;
    auto* request = new (std::nothrow) CReadRequest;
    if (!request)
        return E_OUTOFMEMORY;
    request->m_engine = this;
    request->m_stream = &m_stream;
    request->m_position = position;
    request->m_aligned = aligned;
    request->m_length = length;
    request->m_buffer = buffer;
    request->m_context = context;
    request->m_user = user;
    const HRESULT hr = PutWorkItem(request);
    if (FAILED(hr))
        delete request;
    return hr;
}

HRESULT CAsyncReadEngine::PutWorkItem(CReadRequest* request)
{
    std::lock_guard<std::mutex> lock(m_listLock);
    if (m_flushing)
        return VFW_E_WRONG_STATE;
    m_work.push_back(request);
    m_workEvent = true;
    m_changed.notify_all();
    return StartThread();
}

HRESULT CAsyncReadEngine::StartThread()
{
    if (m_worker.joinable())
        return S_OK;
    m_stopEvent = false;
    try {
        m_worker = std::thread([this] { ThreadProc(); });
    } catch (const std::system_error& error) {
        return HRESULT_FROM_WIN32(error.code().value());
    }
    return S_OK;
}

void CAsyncReadEngine::ThreadProc()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_listLock);
            m_changed.wait(lock, [this] { return m_stopEvent || m_workEvent; });
            if (m_stopEvent)
                return;
        }
        ProcessRequests();
    }
}

void CAsyncReadEngine::ProcessRequests()
{
    for (;;) {
        CReadRequest* request = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_listLock);
            if (m_work.empty())
                return;
            request = m_work.front();
            m_work.pop_front();
            if (m_work.empty())
                m_workEvent = false;
            ++m_outstanding;
        }
        request->Complete();
        std::lock_guard<std::mutex> lock(m_listLock);
        m_done.push_back(request);
        m_doneEvent = true;
        if (--m_outstanding == 0 && m_waiting)
            m_allDoneEvent = true;
        m_changed.notify_all();
    }
}

CReadRequest* CAsyncReadEngine::GetDoneItem()
{
    if (m_done.empty())
        return nullptr;
    CReadRequest* request = m_done.front();
    m_done.pop_front();
    if (m_done.empty() && (!m_flushing || m_waiting))
        m_doneEvent = false;
    return request;
}

HRESULT CAsyncReadEngine::WaitForNext(DWORD timeoutMs, IMediaSample** context, DWORD_PTR* user, LONG* actual)
{
    if (!context || !user || !actual)
        return E_POINTER;
    *context = nullptr;
    CReadRequest* request = nullptr;
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        std::unique_lock<std::mutex> lock(m_listLock);
        for (;;) {
            // While a flush waits for the reads in progress, the done event
            // stays set with nothing done: the wait must give up the lock
            // until a read comes, or the reader could never hand it over.
            auto done = [this] { return m_doneEvent && (!m_done.empty() || !m_waiting); };
            if (timeoutMs == 0xFFFFFFFFu)
                m_changed.wait(lock, done);
            else if (!m_changed.wait_until(lock, deadline, done))
                return VFW_E_TIMEOUT;
            request = GetDoneItem();
            if (request)
                break;
            if (m_flushing && !m_waiting)
                return VFW_E_WRONG_STATE;
        }
    }
    HRESULT hr = request->m_result;
    if (hr == S_FALSE) {
        // A short read that ends at the end of the data is a whole read.
        hr = request->m_position + request->m_length == m_stream.Size() ? S_OK : E_FAIL;
    }
    *actual = request->m_length;
    *context = request->m_context;
    *user = request->m_user;
    delete request;
    return hr;
}

// A request completed on the caller's thread, never queued.
CReadRequest CAsyncReadEngine::SyncRequest(int64_t position, LONG length, BOOL aligned, BYTE* buffer,
                                           IMediaSample* context)
{
    CReadRequest request;
    request.m_engine = this;
    request.m_stream = &m_stream;
    request.m_position = position;
    request.m_aligned = aligned;
    request.m_length = length;
    request.m_buffer = buffer;
    request.m_context = context;
    return request;
}

HRESULT CAsyncReadEngine::SyncReadAligned(int64_t position, LONG length, BYTE* buffer, LONG* actual,
                                          IMediaSample* context)
{
    if (!actual)
        return E_POINTER;
    if (!IsAligned(position) || !IsAligned(length) || !IsAligned(buffer))
        return VFW_E_BADALIGN;
    CReadRequest request = SyncRequest(position, length, TRUE, buffer, context);
    const HRESULT hr = request.Complete();
    *actual = request.m_length;
    return hr;
}

HRESULT CAsyncReadEngine::SyncRead(int64_t position, LONG length, BYTE* buffer)
{
    if (IsAligned(position) && IsAligned(length) && IsAligned(buffer)) {
        LONG actual = 0;
        return SyncReadAligned(position, length, buffer, &actual, nullptr);
    }
    return SyncRequest(position, length, FALSE, buffer, nullptr).Complete();
}

HRESULT CAsyncReadEngine::Length(int64_t* total, int64_t* available)
{
    if (!total || !available)
        return E_POINTER;
    *total = m_stream.Size(available);
    return S_OK;
}

HRESULT CAsyncReadEngine::Alignment(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = m_stream.Alignment();
    return S_OK;
}

HRESULT CAsyncReadEngine::BeginFlush()
{
    std::unique_lock<std::mutex> lock(m_listLock);
    m_flushing = true;
    while (!m_work.empty()) {
        m_done.push_back(m_work.front());
        m_work.pop_front();
    }
    m_workEvent = false;
    m_doneEvent = true;
    m_changed.notify_all();
    if (m_outstanding == 0)
        return S_OK;
    m_waiting = true;
    for (;;) {
        m_changed.wait(lock, [this] { return m_allDoneEvent; });
        m_allDoneEvent = false;
        if (m_outstanding == 0) {
            m_waiting = false;
            m_doneEvent = true;
            m_changed.notify_all();
            return S_OK;
        }
    }
}

HRESULT CAsyncReadEngine::EndFlush()
{
    std::lock_guard<std::mutex> lock(m_listLock);
    m_flushing = false;
    m_doneEvent = !m_done.empty();
    m_changed.notify_all();
    return S_OK;
}
