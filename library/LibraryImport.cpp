// The Library pane's import: files chosen in one open dialog become sounds,
// bitmaps (and a movie clip for an animated picture) or the items of a
// component; Import to Stage also places a picture on the stage.

#include "library/LibraryPane.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/ElementAdders.h"
#include "editing/ImageCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/SymbolCommands.h"
#include "library/ImageImport.h"
#include "library/LibraryStrings.h"
#include "library/SoundImport.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/ui/FileDialogs.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

enum class ImportKind { Sound, Image, Component, Unknown };

// The extensions the library imports, by what each file becomes; images
// are those of kImageFileExtensions.
constexpr const char* kSoundExtensions[] = {"mp3", "wav"};
constexpr const char* kComponentExtensions[] = {"kvc"};

template <size_t N>
bool IsOneOf(const CString& extension, const char* const (&extensions)[N])
{
    return std::find(std::begin(extensions), std::end(extensions), extension) != std::end(extensions);
}

template <size_t N>
CString ListOf(const char* const (&extensions)[N])
{
    CString list;
    for (const char* extension : extensions)
        list += (list.IsEmpty() ? "" : ", ") + CString(extension);
    return list;
}

ImportKind KindOfFile(const CString& path)
{
    // The file name's own extension: a full stop in a folder name is none.
    const CString name = GetPathFileName(path);
    const CString extension = GetPathExtension(name, TRUE);
    if (IsOneOf(extension, kSoundExtensions))
        return ImportKind::Sound;
    if (IsImageFileExt(name.GetString()) > 0)
        return ImportKind::Image;
    return IsOneOf(extension, kComponentExtensions) ? ImportKind::Component : ImportKind::Unknown;
}

} // namespace

void CLibrary::ImportToStage()
{
    std::vector<CString> files;
    PromptImportFiles(files);
    ImportFiles(files, true);
}

void CLibrary::ImportToLibrary()
{
    std::vector<CString> files;
    PromptImportFiles(files);
    ImportFiles(files, false);
}

void CLibrary::PromptImportFiles(std::vector<CString>& files)
{
    CFileDialogRequest request;
    request.parent = this;
    request.title = LoadResString(IDS_IMPORT);
    request.filter = LoadResString(IDS_IMPORT_FILTER);
    request.multiSelect = true;
    for (const CString& path : ShowFileDialogs(request))
        files.push_back(path);
}

bool CLibrary::ImportFiles(const std::vector<CString>& files, bool toStage)
{
    if (!GetCurrentMovie())
        return false;
    // One step holds every file imported, also those before a failure;
    // nothing imported leaves no step.
    CEditScope scope(UNDO_CAPTION_IMPORT_TO_LIBRARY);
    for (const CString& path : files)
        if (!ImportFile(path, toStage))
            return false;
    return true;
}

void CLibrary::NoteImported()
{
    if (CEditScope* scope = CEditScope::Current())
        scope->Changed(EditRefresh::Library | EditRefresh::Explorer);
}

bool CLibrary::ImportFile(const CString& path, bool toStage)
{
    switch (KindOfFile(path)) {
    case ImportKind::Sound:
        return ImportSoundFile(path);
    case ImportKind::Image:
        return ImportImageFile(path, toStage);
    case ImportKind::Component:
        return ImportComponentFile(path);
    case ImportKind::Unknown:
        break;
    }
    // Several files may have been chosen: the path tells which one, and
    // the list what the library would take instead.
    AfxMessageBox(FormatResString(IDS_IMPORT_UNKNOWN_EXTENSION, path.GetString(), ListOf(kImageFileExtensions).GetString(),
                                  ListOf(kSoundExtensions).GetString(), ListOf(kComponentExtensions).GetString())
                      .GetString());
    return false;
}

bool CLibrary::ImportSoundFile(const CString& path)
{
    auto sound = std::make_unique<CSoundItem>();
    sound->InitFromFile(path);
    if (!ImportSound(sound->GetInstance(), sound->GetFormat(), path))
        return false;
    if (AddSoundToMovie(std::move(sound)) <= 0)
        return false;
    NoteImported();
    return true;
}

bool CLibrary::ImportImageFile(const CString& path, bool toStage)
{
    CMovieModel* movie = GetCurrentMovie();
    BitmapItemList items;
    CImageFrameInfo info;
    if (!movie || !RunImageImport(path, items, info) || items.empty())
        return false;
    const bool animated = items.size() > 1;
    items.front()->SetNameAndPath(GetPathFileName(path), path);
    std::vector<CBitmapItem*> bitmaps;
    for (std::unique_ptr<CBitmapItem>& item : items) {
        bitmaps.push_back(item.get());
        movie->AddBitmap(std::move(item));
    }
    NoteImported();
    RefreshColorMixerBitmaps();
    RefreshLibraryPane();
    ClearSelection();
    if (CColorMixerBase* mixer = GetEditingPanes().colorMixer)
        mixer->UpdateFillType();

    int itemId = bitmaps.front()->m_id;
    int itemType = CElementRef::Bitmap;
    if (animated) {
        // The model has told the user when it has no room for the clip.
        const CTimelineModel* clip = CreateClipFromImageFrames(bitmaps, *movie, info.delays);
        if (!clip)
            return false;
        itemId = AddSymbolToMovie(NewSymbolInstance(CElementRef::MovieClip, clip->m_id, 0, 0));
        itemType = CElementRef::MovieClip;
    }
    CStageViewBase* stage = GetCurrentStageView();
    if (toStage && stage) {
        int width = 0, height = 0;
        stage->GetClientSize(&width, &height);
        // The one step then carries the placing's caption.
        if (PlaceLibraryItemOnStage(itemId, itemType, width / 2, height / 2))
            if (CEditScope* scope = CEditScope::Current())
                scope->SetCaption(UNDO_CAPTION_PLACE_LIBRARY_ITEM);
    }
    return true;
}

bool CLibrary::ImportComponentFile(const CString& path)
{
    CMovieModel* movie = GetCurrentMovie();
    // The reader tells the user why a file was not imported.
    if (!movie || movie->ImportComponent(path.GetString(), nullptr, nullptr) != 1)
        return false;
    NoteImported();
    return true;
}
