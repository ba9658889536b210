#pragma once

// The image import of the library: the "Import Image" background work that
// decodes a picture file into new bitmap items (one per frame of an animated
// GIF) and builds their pixel buffers.

#include "model/movie/BitmapItem.h"
#include "platform/ProgressWork.h"
#include "platform/String.h"

#include <memory>
#include <vector>

class QImageReader;

// The new bitmap items, owned by the caller until they join a movie.
using BitmapItemList = std::vector<std::unique_ptr<CBitmapItem>>;

// What the caller learns of the file besides its items.
struct CImageFrameInfo
{
    // How long each item's frame shows, in hundredths of a second; only for
    // a file of more than one frame.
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
    // Why nothing could be loaded; shown by the interface thread once the
    // work has ended.
    CString m_error;
};

// Decodes the file into items appended to the list: one per frame of a GIF
// (encoded as PNG, see LoadImageFrames), else one that keeps the file's own
// bytes. For a GIF of more than one frame the record gets one delay per
// item, kDefaultFrameDelay for a frame the file gives none. Returns the
// number of items appended; 0, with the path and the reason in *error, when
// the file holds no picture that can be loaded.
int LoadImageFile(const CString& path, BitmapItemList& items, CImageFrameInfo& info, CString* error);

// Appends an item per frame the reader decodes, encoded as PNG and named
// with the title, a space and the frame number from 1; frameIndexes gets
// each item's frame (from 0). A frame that does not decode ends the load,
// as the frames after it cannot be reached; its reason goes to *error.
int LoadImageFrames(QImageReader& reader, BitmapItemList& items, const CString& title,
                    std::vector<int>& frameIndexes, CString* error);

// The job of the work: loads the file (the reason in m_error and Fail when
// nothing could be loaded), then builds each new item's pixel buffer in an equal
// share of the rest of the range, and ends with Done.
void ImportImageThreadProc(CImportImageWork& work);

// Runs the work behind its progress dialog; true when it succeeded. A file
// that could not be loaded is reported with message 133 and its reason.
bool RunImageImport(const CString& path, BitmapItemList& items, CImageFrameInfo& info);
