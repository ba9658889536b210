/*
 * Answers the fixed part of the seeking interface and leaves the variable part to the derived
 * filter: CheckCapabilities asks its GetCapabilities, and the stop and latest positions come from
 * its GetDuration. Format questions are settled against TIME_FORMAT_MEDIA_TIME, and no state is
 * kept here.
 */
#include "platform/media/MediaTimeSeeking.h"

HRESULT CMediaTimeSeeking::CheckCapabilities(DWORD* caps)
{
    if (!caps)
        return E_POINTER;
    DWORD ours = 0;
    GetCapabilities(&ours);
    if (*caps == 0)
        return S_OK;
    if ((*caps & ours) == 0)
        return E_FAIL;
    // Compares for equality, so a proper subset gives S_FALSE: with ours 0x23, asking for 0x21 is
    // S_FALSE and asking for 0x23 is S_OK.
    return *caps == ours ? S_OK : S_FALSE;
}

HRESULT CMediaTimeSeeking::IsFormatSupported(const GUID* format)
{
    if (!format)
        return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT CMediaTimeSeeking::QueryPreferredFormat(GUID* format)
{
    return GetTimeFormat(format);
}

HRESULT CMediaTimeSeeking::GetTimeFormat(GUID* format)
{
    if (!format)
        return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT CMediaTimeSeeking::IsUsingTimeFormat(const GUID* format)
{
    return IsFormatSupported(format);
}

HRESULT CMediaTimeSeeking::SetTimeFormat(const GUID* format)
{
    return format && *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

HRESULT CMediaTimeSeeking::GetStopPosition(int64_t* stop)
{
    return GetDuration(stop);
}

HRESULT CMediaTimeSeeking::GetAvailable(int64_t* earliest, int64_t* latest)
{
    // Either pointer may be null when the caller wants just the other end.
    if (earliest)
        *earliest = 0;
    return latest ? GetDuration(latest) : S_OK;
}

HRESULT CMediaTimeSeeking::GetPreroll(int64_t* preroll)
{
    if (!preroll)
        return E_POINTER;
    *preroll = 0;
    return S_OK;
}
