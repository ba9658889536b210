#pragma once

// The part of IMediaSeeking that every seeking filter of ours answers alike:
// positions in media time (100 ns) only, no preroll, the stop position and
// the latest available position are the duration, and capabilities are
// checked against GetCapabilities.

#include "platform/media/Interfaces.h"

class CMediaTimeSeeking : public IMediaSeeking
{
public:
    // S_OK for none asked or exactly ours, S_FALSE for some of ours, E_FAIL
    // for none of ours; the value is not changed.
    HRESULT CheckCapabilities(DWORD* caps) override;
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT QueryPreferredFormat(GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT IsUsingTimeFormat(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetStopPosition(int64_t* stop) override;
    HRESULT GetCurrentPosition(int64_t*) override { return E_NOTIMPL; }
    HRESULT ConvertTimeFormat(int64_t*, const GUID*, int64_t, const GUID*) override { return E_NOTIMPL; }
    HRESULT GetAvailable(int64_t* earliest, int64_t* latest) override;
    HRESULT GetPreroll(int64_t* preroll) override;

protected:
    ~CMediaTimeSeeking() = default;
};
