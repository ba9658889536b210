// The colour mixer's bitmaps: importing pictures as bitmaps of the movie
// (each frame of an animated GIF as one) and deleting the grid's bitmap.

#include "panels/ColorMixer.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/EditingStrings.h"
#include "editing/ImageCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/PngFrames.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "panels/BitmapFillGrid.h"
#include "panels/ColorMixerStrings.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/ui/FileDialogs.h"
#include "veltharn/UndoCaptionIds.h"

namespace {

// The bitmaps of one chosen file: a GIF's frames through PNG files in a
// private folder that goes with them; any other picture as it is.
int ImportPictureFile(const CString& path)
{
    if (GetPathExtension(GetPathFileName(path), TRUE) != "gif")
        return ImportBitmapFile(path.GetString(), "") > 0 ? 1 : 0;
    CPngFrameFolder folder(path.GetString());
    CString error;
    const std::vector<CString> frames =
        folder.IsValid() ? SaveImageAsPng(path.GetString(), folder.GetBase().GetString(), &error)
                         : std::vector<CString>{};
    if (frames.size() <= 1)
        return ImportBitmapFile(path.GetString(), "") > 0 ? 1 : 0;
    int imported = 0;
    for (const CString& frame : frames)
        imported += ImportBitmapFile(frame.GetString(), ".png") > 0 ? 1 : 0;
    return imported;
}

} // namespace

bool CShape::ImportBitmap()
{
    if (!GetCurrentMovie())
        return false;
    CFileDialogRequest request;
    request.parent = this;
    request.filter = LoadResString(IDS_MIXER_IMAGE_FILTER);
    request.multiSelect = true;
    const std::vector<CString> files = ShowFileDialogs(request);
    int imported = 0;
    {
        // Nothing imported is no step.
        CEditScope scope(UNDO_CAPTION_IMPORT_TO_LIBRARY);
        for (const CString& path : files)
            imported += ImportPictureFile(path);
        if (imported > 0) {
            m_bitmapGridDirty = true;
            scope.Changed(EditRefresh::Library | EditRefresh::MixerBitmaps);
        }
    }
    UpdateBitmapScrollBar();
    return imported > 0;
}

void CShape::DeleteBitmap()
{
    const CMovieModel* movie = GetCurrentMovie();
    const int position = m_bitmapSelection;
    const CBitmapItem* bitmap = movie && position >= 0 ? movie->FindBitmap(movie->GetBitmapIdAt(position)) : nullptr;
    if (!bitmap)
        return;
    // A bitmap that a fill uses is refused with its reason below, unasked.
    int shapeId = 0;
    if (!movie->FindShapeUsingBitmap(bitmap->m_id, &shapeId)) {
        MessageBoxRequest question;
        question.text = FormatResString(IDS_DELETE_BITMAP_QUESTION, bitmap->m_name.GetString());
        question.caption = LoadResString(IDS_DELETE_SYMBOL);
        question.type = MB_YESNO | MB_ICONQUESTION;
        question.hasOwner = true;
        if (ShowMessageBox(question) != IDYES)
            return;
    }
    CEditScope scope(UNDO_CAPTION_LIBRARY_DELETE);
    if (!DeleteLibraryItem(bitmap->m_id, CElementRef::Bitmap))
        return;
    scope.Changed(EditRefresh::Display | EditRefresh::StageAll | EditRefresh::Library);
    // The refresh of the deletion may have moved the selection already.
    m_bitmapSelection = position;
    m_grid->OnBitmapRemoved(position);
    const int count = GetCurrentMovie()->GetBitmapCount();
    m_bitmapSelection = std::min(m_bitmapSelection, count - 1);
    UpdateBitmapScrollBar();
    RedrawFillWell();
    // The fill follows only a bitmap fill that moved to another bitmap.
    if (count > 0)
        SendStyle(false);
}
