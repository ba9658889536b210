#include "library/ImageImport.h"

#include "library/LibraryStrings.h"
#include "swf/import/SwfImportStrings.h"
#include "platform/Messages.h"
#include "platform/ui/WorkStarter.h"

#include <QFileInfo>
#include <QImageReader>

CImportImageWork::CImportImageWork(CEvent* startEvent, const CString& path, BitmapItemList* items,
                                   CImageFrameInfo* info)
    : CProgressWork(nullptr, startEvent, 0, RangeEnd, TRUE), m_items(items), m_path(path), m_info(info)
{
}

namespace {

int LoadGifFrames(QImageReader& reader, const CString& title, BitmapItemList& items, CImageFrameInfo& info)
{
    int appended = 0;
    for (int frame = 0; reader.canRead(); ++frame) {
        QImage image;
        if (!reader.read(&image))
            break;
        std::unique_ptr<CBitmapItem> item(CreateBitmapItemFromImage(image, ImageFormat::GIF, ImageFormat::PNG));
        if (!item)
            continue;
        // One delay per item, so that the clip built from them stays in step.
        info.delays.push_back(reader.nextImageDelay() / 10);
        CString name;
        name.Format("%s%d", title.GetString(), frame + 1);
        item->SetNameAndPath(name, nullptr);
        items.push_back(std::move(item));
        ++appended;
    }
    return appended;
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
    if (header.format == ImageFormat::GIF && reader.imageCount() > 1) {
        const CString title = CString::FromQString(QFileInfo(path.ToQString()).completeBaseName());
        const int appended = LoadGifFrames(reader, title, items, info);
        if (appended == 0)
            *error = path + ": " + CString::FromQString(reader.errorString());
        return appended;
    }
    // One picture: the file's own bytes, so that nothing is re-encoded.
    std::unique_ptr<CBitmapItem> item(CreateBitmapItemFromFile(path, error));
    if (!item)
        return 0;
    items.push_back(std::move(item));
    return 1;
}

void ImportImageThreadProc(CImportImageWork& work)
{
    BitmapItemList& items = *work.m_items;
    const size_t first = items.size();
    CString error;
    if (LoadImageFile(work.m_path, items, *work.m_info, &error) < 1) {
        work.SetText(error);
        ShowStringMessage(MB_OK | MB_ICONERROR, IDS_FAILED_TO_IMPORT_FILE);
        work.Fail();
        return;
    }
    work.SetPos(CImportImageWork::LoadedPosition, TRUE);
    const int count = int(items.size() - first);
    const int share = (work.GetMax() - work.GetPos()) / count;
    for (size_t i = first; i < items.size(); ++i)
        items[i]->BuildPixelBuffer(&work, share);
    work.Done();
}

bool RunImageImport(const CString& path, BitmapItemList& items, CImageFrameInfo& info)
{
    CWorkStarter starter;
    CImportImageWork work(starter.GetStartEvent(), path, &items, &info);
    return starter.Run(IDS_IMPORT_IMAGE, work,
                       [](CProgressWork& w) { ImportImageThreadProc(static_cast<CImportImageWork&>(w)); });
}
