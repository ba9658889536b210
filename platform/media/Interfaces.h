#pragma once

// The interfaces of the media-graph layer: reference-counted objects that
// answer QueryInterface by interface id. Every operation returns a result
// code; an interface handed out carries a reference that its receiver
// releases.

#include "platform/media/MediaResults.h"
#include "platform/media/MediaTypes.h"

#include <string>
#include <vector>

class QObject;

enum class Iid {
    Unknown,
    BaseFilter,
    MediaFilter,
    Persist,
    AMovieSetup,
    Pin,
    QualityControl,
    AsyncReader,
    MemAllocator,
    MemInputPin,
    MediaSample,
    MediaSeeking,
    MediaControl,
    MediaEventEx,
    MediaEventSink,
    FilterGraph,
    GraphBuilder,
};

struct IUnknown
{
    virtual HRESULT QueryInterface(Iid iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IPin;
struct IBaseFilter;
struct IFilterGraph;

struct IMediaSample : IUnknown
{
    virtual HRESULT GetPointer(BYTE** buffer) = 0;
    virtual long GetSize() = 0;
    virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) = 0;
    // Null start clears both times; a null stop keeps only the start.
    virtual HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop) = 0;
    virtual HRESULT IsSyncPoint() = 0;
    virtual HRESULT SetSyncPoint(BOOL sync) = 0;
    virtual HRESULT IsPreroll() = 0;
    virtual HRESULT SetPreroll(BOOL preroll) = 0;
    virtual long GetActualDataLength() = 0;
    virtual HRESULT SetActualDataLength(long length) = 0;
    virtual HRESULT IsDiscontinuity() = 0;
    virtual HRESULT SetDiscontinuity(BOOL discontinuity) = 0;
    virtual HRESULT GetMediaTime(int64_t* start, int64_t* stop) = 0;
    virtual HRESULT SetMediaTime(const int64_t* start, const int64_t* stop) = 0;

protected:
    ~IMediaSample() = default;
};

struct IMemAllocator : IUnknown
{
    virtual HRESULT SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) = 0;
    virtual HRESULT GetProperties(ALLOCATOR_PROPERTIES* props) = 0;
    virtual HRESULT Commit() = 0;
    virtual HRESULT Decommit() = 0;
    // Waits for a free buffer while the allocator is committed.
    virtual HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop, DWORD flags) = 0;
    virtual HRESULT ReleaseBuffer(IMediaSample* sample) = 0;

protected:
    ~IMemAllocator() = default;
};

struct IPin : IUnknown
{
    virtual HRESULT Connect(IPin* receivePin, const CMediaType* type) = 0;
    virtual HRESULT ReceiveConnection(IPin* connector, const CMediaType* type) = 0;
    virtual HRESULT Disconnect() = 0;
    virtual HRESULT ConnectedTo(IPin** pin) = 0;
    virtual HRESULT ConnectionMediaType(CMediaType* type) = 0;
    // The filter (with a reference), the pin's name and direction.
    virtual HRESULT QueryPinInfo(IBaseFilter** filter, std::string* name, PIN_DIRECTION* direction) = 0;
    virtual HRESULT QueryDirection(PIN_DIRECTION* direction) = 0;
    // The media types the pin offers, by position (stands for EnumMediaTypes).
    virtual HRESULT GetMediaType(int position, CMediaType* type) = 0;
    virtual HRESULT EndOfStream() = 0;
    virtual HRESULT BeginFlush() = 0;
    virtual HRESULT EndFlush() = 0;
    virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) = 0;

protected:
    ~IPin() = default;
};

struct IMemInputPin : IUnknown
{
    virtual HRESULT GetAllocator(IMemAllocator** allocator) = 0;
    virtual HRESULT NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) = 0;
    virtual HRESULT Receive(IMediaSample* sample) = 0;

protected:
    ~IMemInputPin() = default;
};

struct IAsyncReader : IUnknown
{
    virtual HRESULT RequestAllocator(IMemAllocator* preferred, ALLOCATOR_PROPERTIES* props, IMemAllocator** actual) = 0;
    virtual HRESULT Request(IMediaSample* sample, DWORD_PTR user) = 0;
    virtual HRESULT WaitForNext(DWORD timeoutMs, IMediaSample** sample, DWORD_PTR* user) = 0;
    virtual HRESULT SyncReadAligned(IMediaSample* sample) = 0;
    virtual HRESULT SyncRead(int64_t position, LONG length, BYTE* buffer) = 0;
    virtual HRESULT Length(int64_t* total, int64_t* available) = 0;
    virtual HRESULT BeginFlush() = 0;
    virtual HRESULT EndFlush() = 0;

protected:
    ~IAsyncReader() = default;
};

struct IMediaSeeking : IUnknown
{
    virtual HRESULT GetCapabilities(DWORD* caps) = 0;
    virtual HRESULT CheckCapabilities(DWORD* caps) = 0;
    virtual HRESULT IsFormatSupported(const GUID* format) = 0;
    virtual HRESULT QueryPreferredFormat(GUID* format) = 0;
    virtual HRESULT GetTimeFormat(GUID* format) = 0;
    virtual HRESULT IsUsingTimeFormat(const GUID* format) = 0;
    virtual HRESULT SetTimeFormat(const GUID* format) = 0;
    virtual HRESULT GetDuration(int64_t* duration) = 0;
    virtual HRESULT GetStopPosition(int64_t* stop) = 0;
    virtual HRESULT GetCurrentPosition(int64_t* current) = 0;
    virtual HRESULT ConvertTimeFormat(int64_t* target, const GUID* targetFormat, int64_t source,
                                      const GUID* sourceFormat) = 0;
    virtual HRESULT SetPositions(int64_t* current, DWORD currentFlags, int64_t* stop, DWORD stopFlags) = 0;
    virtual HRESULT GetPositions(int64_t* current, int64_t* stop) = 0;
    virtual HRESULT GetAvailable(int64_t* earliest, int64_t* latest) = 0;
    virtual HRESULT SetRate(double rate) = 0;
    virtual HRESULT GetRate(double* rate) = 0;
    virtual HRESULT GetPreroll(int64_t* preroll) = 0;

protected:
    ~IMediaSeeking() = default;
};

// What a filter reports to its graph (EC_COMPLETE and the abort codes).
struct IMediaEventSink : IUnknown
{
    virtual HRESULT Notify(long code, LONG_PTR param1, LONG_PTR param2) = 0;

protected:
    ~IMediaEventSink() = default;
};

struct IBaseFilter : IUnknown
{
    virtual HRESULT Stop() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Run(REFERENCE_TIME start) = 0;
    virtual HRESULT GetState(DWORD timeoutMs, FILTER_STATE* state) = 0;
    // Every pin, each with a reference (stands for EnumPins).
    virtual HRESULT EnumPins(std::vector<IPin*>* pins) = 0;
    virtual HRESULT JoinFilterGraph(IFilterGraph* graph, const char* name) = 0;
    virtual HRESULT QueryFilterName(std::string* name) = 0;

protected:
    ~IBaseFilter() = default;
};

struct IFilterGraph : IUnknown
{
    virtual HRESULT AddFilter(IBaseFilter* filter, const char* name) = 0;
    virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
    virtual HRESULT FindFilterByName(const char* name, IBaseFilter** filter) = 0;

protected:
    ~IFilterGraph() = default;
};

struct IGraphBuilder : IFilterGraph
{
    // Connects the pins, putting converting filters between them when they
    // cannot connect directly.
    virtual HRESULT Connect(IPin* output, IPin* input) = 0;
    // Builds the rest of the graph from an output pin down to an audio output.
    virtual HRESULT Render(IPin* output) = 0;

protected:
    ~IGraphBuilder() = default;
};

struct IMediaControl : IUnknown
{
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetState(long timeoutMs, FILTER_STATE* state) = 0;

protected:
    ~IMediaControl() = default;
};

struct IMediaEventEx : IUnknown
{
    virtual HRESULT GetEvent(long* code, LONG_PTR* param1, LONG_PTR* param2, long timeoutMs) = 0;
    virtual HRESULT FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) = 0;
    // Posts message (wParam 0, lParam instance) to the window whenever an
    // event is queued; a null window stops the notification.
    virtual HRESULT SetNotifyWindow(QObject* window, UINT message, LONG_PTR instance) = 0;

protected:
    ~IMediaEventEx() = default;
};
