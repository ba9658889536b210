#pragma once

// The image import of the library: the "Import Image" background work that
// decodes a picture file into new bitmap items (one per frame of an animated
// GIF) and builds their pixel buffers.

#include "model/movie/BitmapItem.h"
#include "platform/ProgressWork.h"
#include "platform/String.h"

#include <memory>
#include <vector>

// The new bitmap items, owned by the caller until they join a movie.
using BitmapItemList = std::vector<std::unique_ptr<CBitmapItem>>;

// What the caller learns of the file besides its items.
struct CImageFrameInfo
{
    // How long each frame shows, in hundredths of a second; only for a file
    // of more than one frame.
    std::vector<int> delays;
    // The element kind of the result: 6, a bitmap.
    int itemType = 6;
};

class CImportImageWork : public CProgressWork
{
public:
    static constexpr int RangeEnd = 10000;
    // Where the decoding ends and the pixel buffers begin.
    static constexpr int LoadedPosition = 1000;

    CImportImageWork(CEvent* startEvent, const CString& path, BitmapItemList* items, CImageFrameInfo* info);

    BitmapItemList* m_items;
    CString m_path;
    CImageFrameInfo* m_info;
};

// Decodes the file into items appended to the list: one per frame of a GIF
// of several frames (encoded as PNG, named after the file's title and the
// frame number, their delays in the record), else one that keeps the file's
// own bytes. Returns the number of items appended; 0, with the reason in
// *error, when the file holds no picture that can be loaded.
int LoadImageFile(const CString& path, BitmapItemList& items, CImageFrameInfo& info, CString* error);

// The job of the work: loads the file (message 133 and Fail when nothing
// could be loaded), then builds each new item's pixel buffer in an equal
// share of the rest of the range, and ends with Done.
void ImportImageThreadProc(CImportImageWork& work);

// Runs the work behind its progress dialog; true when it succeeded.
bool RunImageImport(const CString& path, BitmapItemList& items, CImageFrameInfo& info);
