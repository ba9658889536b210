#pragma once

// The view state of a timeline's frame grid and layer list. The timeline
// views fill it in; the model only embeds and copies it.

class CTimelineLayout
{
public:
    CTimelineLayout() = default;
    virtual ~CTimelineLayout() = default;
    CTimelineLayout(const CTimelineLayout&) = default;
    CTimelineLayout& operator=(const CTimelineLayout&) = default;

    void Copy(const CTimelineLayout& other) { *this = other; }
};
