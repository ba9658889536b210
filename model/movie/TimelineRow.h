#pragma once

// One visible layer row of the timeline layout.

class CTimelineRow
{
public:
    CTimelineRow() = default;
    virtual ~CTimelineRow() = default;
    CTimelineRow(const CTimelineRow&) = delete;
    CTimelineRow& operator=(const CTimelineRow&) = delete;

    CTimelineRow* Clone() const
    {
        CTimelineRow* row = new CTimelineRow;
        row->layerId = layerId;
        row->left = left;
        row->top = top;
        row->right = right;
        row->bottom = bottom;
        row->hidden = hidden;
        row->folder = folder;
        return row;
    }

    int layerId = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Inside a collapsed folder: the row takes no line.
    bool hidden = false;
    bool folder = false;
    CTimelineRow* next = nullptr;
};
