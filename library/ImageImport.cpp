/*
 * Loads a picture file into bitmap items on a background work and reports a failure afterwards.
 * RunImageImport creates the work and starts ImportImageThreadProc, which has LoadImageFile fill
 * the caller's list and then builds the pixel buffers. LoadImageFile splits a GIF into frames
 * through LoadImageFrames and takes other formats as one item. Items and delays go straight into
 * the caller's objects, while the error text travels in the work.
 */
#include "library/ImageImport.h"

#include "editing/ImageCommands.h"
#include "library/LibraryStrings.h"
#include "model/movie/GifFrameDelays.h"
#include "swf/import/SwfImportStrings.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/ui/WorkStarter.h"

#include <QFile>
#include <QImageReader>

#include <optional>

// The list and the frame info are held by pointer and filled by the job, so both must outlive the
// work.
CImportImageWork::CImportImageWork(CEvent* startEvent, const CString& path, BitmapItemList* items,
                                   CImageFrameInfo* info)
    : CProgressWork(nullptr, startEvent, 0, RangeEnd, TRUE), m_items(items), m_path(path), m_info(info)
{
}

int LoadImageFrames(QImageReader& reader, BitmapItemList& items, const CString& title,
                    std::vector<int>& frameIndexes, CString* error)
{
    int appended = 0;
    // The frame number also advances past a frame that yields no item, so names and indexes keep
    // the file's numbering. If the second of three frames is skipped, the items are named 1 and 3
    // and frameIndexes holds 0 and 2.
    for (int frame = 0; reader.canRead(); ++frame) {
        QImage image;
        if (!reader.read(&image)) {
            // Items appended before the damaged frame stay in the list and are counted.
            // LoadImageFile passes this reason on only when there are none.
            error->Format("frame %d: %s", frame + 1, CString::FromQString(reader.errorString()).GetString());
            break;
        }
        std::unique_ptr<CBitmapItem> item = CreateBitmapItemFromImage(image, ImageFormat::GIF, ImageFormat::PNG);
        if (!item)
            continue;
        CString name;
        name.Format("%s %d", title.GetString(), frame + 1);
        item->SetNameAndPath(name, nullptr);
        items.push_back(std::move(item));
        frameIndexes.push_back(frame);
        ++appended;
    }
    return appended;
}

namespace {

// One delay per frame index, from the file's own blocks.
std::vector<int> FrameDelays(const CString& path, const std::vector<int>& frameIndexes)
{
    QFile file(path.ToQString());
    // A file that cannot be opened gives an empty list, and each frame then gets the default
    // delay.
    const std::vector<std::optional<int>> delays =
        file.open(QIODevice::ReadOnly) ? ReadGifFrameDelays(file.readAll()) : std::vector<std::optional<int>>();
    std::vector<int> result;
    result.reserve(frameIndexes.size());
    for (const int frame : frameIndexes) {
        // Looked up by the file's frame index, not the item's position: indexes 0 and 2 take the
        // first and third delay. The size is tested first, as the file may give fewer delays than
        // frames.
        const bool given = size_t(frame) < delays.size() && delays[size_t(frame)];
        result.push_back(given ? *delays[size_t(frame)] : kDefaultFrameDelay);
    }
    return result;
}

} // namespace

int LoadImageFile(const CString& path, BitmapItemList& items, CImageFrameInfo& info, CString* error)
{
    QImageReader reader(path.ToQString());
    ImageHeader header;
    if (!PrepareImageReader(reader, &header, error)) {
        *error = path + ": " + *error;
        return 0;
    }
    if (header.format != ImageFormat::GIF) {
        // One picture: the file's own bytes, so that nothing is re-encoded;
        // decoded now, so that a damaged file is refused here.
        std::unique_ptr<CBitmapItem> item = CreateBitmapItemFromFile(path, error);
        if (!item)
            return 0;
        if (item->GetImage().isNull()) {
            *error = path + ": " + item->GetLastError();
            return 0;
        }
        items.push_back(std::move(item));
        return 1;
    }
    // Qt reports 0 when it cannot tell the number of images, so an unknown count is treated as
    // animated too.
    const bool animated = reader.imageCount() != 1;
    std::vector<int> frames;
    // Stands unless a frame fails to decode and LoadImageFrames replaces it.
    CString reason = "the file holds no frame";
    const int appended = LoadImageFrames(reader, items, GetPathTitleOrName(GetPathFileName(path)), frames, &reason);
    if (appended == 0) {
        *error = path + ": " + reason;
        return 0;
    }
    if (animated)
        info.delays = FrameDelays(path, frames);
    return appended;
}

void ImportImageThreadProc(CImportImageWork& work)
{
    BitmapItemList& items = *work.m_items;
    // The list may already hold items; only those from this index on belong to this file.
    const size_t first = items.size();
    if (LoadImageFile(work.m_path, items, *work.m_info, &work.m_error) < 1) {
        work.Fail();
        return;
    }
    work.SetPos(CImportImageWork::LoadedPosition, TRUE);
    const int count = int(items.size() - first);
    // The count is at least 1 here, as a smaller result has returned above. With four items and
    // the position at 1000 of 10000, each gets 2250.
    const int share = (work.GetMax() - work.GetPos()) / count;
    for (size_t i = first; i < items.size(); ++i)
        items[i]->BuildPixelBuffer(&work, share);
    work.Done();
}

bool RunImageImport(const CString& path, BitmapItemList& items, CImageFrameInfo& info)
{
    // Declared before the work, which takes its start event, and therefore destroyed after it.
    CWorkStarter starter;
    CImportImageWork work(starter.GetStartEvent(), path, &items, &info);
    const bool loaded = starter.Run(IDS_IMPORT_IMAGE, work,
                                    [](CProgressWork& w) { ImportImageThreadProc(static_cast<CImportImageWork&>(w)); });
    // Windows belong to the interface thread: the user learns which file and
    // why only after the work has ended.
    if (!work.m_error.IsEmpty())
        AfxMessageBox((LoadResString(IDS_FAILED_TO_IMPORT_FILE) + "\n\n" + work.m_error).GetString(),
                      MB_OK | MB_ICONERROR);
    return loaded;
}
