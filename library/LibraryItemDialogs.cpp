// The Library pane's item commands with dialogs of their own: Export (the
// selected symbol or text as a component file, a bitmap as its image file,
// a sound as an MP3 or WAVE file), Properties, and the uses of an item.

#include "library/LibraryPane.h"

#include "library/ExportFileDialog.h"
#include "library/LibraryPreview.h"
#include "library/LibraryStrings.h"
#include "library/PropertiesPane.h"
#include "library/ResultPanes.h"
#include "editing/ItemNavigation.h"
#include "model/movie/ItemRefList.h"
#include "library/SoundFile.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "mordalen/sound/SoundObject.h"
#include "platform/Messages.h"

// The bitmap and sound branches return on a missing item, a cancelled dialog or a successful
// write, so the code after the chain is reached only by a failed write, with its reason in error.
void CLibrary::OnExport()
{
    const CLibraryItemKey item = GetFirstSelected();
    if (!m_movie)
        return;
    // A failed write tells the user where and why; nothing changes in the
    // movie, so no undo step.
    CString error;
    if (item.type == CElementRef::Bitmap) {
        CBitmapItem* bitmap = m_movie->FindBitmap(item.id);
        // The dialog is built before the check for a missing bitmap, hence the guarded arguments.
        // The extension it gets comes from the bitmap's own raw format.
        CExportFileDialog dialog(CExportFileDialog::Kind::Image, bitmap ? bitmap->m_name : CString(), this,
                                 bitmap ? ImageFileExtension(bitmap->GetRawFormat()) : "");
        // The order of the tests matters: a missing bitmap never opens the dialog, and a cancelled
        // dialog never writes.
        if (!bitmap || !dialog.Run() || bitmap->SaveToFile(dialog.GetPath()))
            return;
        error = bitmap->GetLastError();
    } else if (item.type == CElementRef::Sound) {
        const CSoundItem* sound = m_movie->FindSound(item.id);
        const CSoundObject* object = sound ? sound->GetInstance() : nullptr;
        // A sound item without a sound object has nothing to write, and ends before a dialog is
        // shown.
        if (!object)
            return;
        // The sound's data decides the format, not the user: an MP3 sound is saved as MP3,
        // anything else as WAVE.
        CExportFileDialog dialog(IsMp3Sound(*object) ? CExportFileDialog::Kind::Mp3 : CExportFileDialog::Kind::Wave,
                                 CExportFileDialog::ProposeSoundName(sound->m_name), this);
        if (!dialog.Run() || SaveSoundToFile(*object, dialog.GetPath(), &error))
            return;
    } else if (CElementRef::IsSymbolKind(item.type) || item.type == CElementRef::Text) {
        const CElementInst* symbol = m_movie->FindLibrarySymbol(item.id);
        CExportFileDialog dialog(CExportFileDialog::Kind::Component, symbol ? symbol->m_itemName : CString(), this);
        // The item's library id finds the symbol, but the component writer wants the kind and id
        // of the element it refers to, taken from its first reference.
        const CElementRef* shown = symbol ? symbol->GetFirstRef() : nullptr;
        // The component writer reports its own failure.
        if (shown && dialog.Run())
            m_movie->ExportComponent(dialog.GetPath().GetString(), shown->m_kind, shown->m_id);
        return;
    } else {
        return;
    }
    AfxMessageBox(error.GetString(), MB_OK | MB_ICONERROR);
}

void CLibrary::OnProperties()
{
    const CLibraryItemKey item = GetFirstSelected();
    // An item has one type, so at most one of these two pointers is set, and past the check below
    // the one that is not the bitmap must be the sound.
    CBitmapItem* bitmap = m_movie && item.type == CElementRef::Bitmap ? m_movie->FindBitmap(item.id) : nullptr;
    CSoundItem* sound = m_movie && item.type == CElementRef::Sound ? m_movie->FindSound(item.id) : nullptr;
    if (!bitmap && !sound)
        return;
    // The dialog may replace the item's data: nothing may be reading it.
    ClearPreview();
    CPropertiesPane dialog(this);
    if (bitmap)
        dialog.SetBitmap(bitmap, m_movie);
    else
        dialog.SetSound(sound, m_movie);
    dialog.exec();
    // Cancel too: the row shows its preview again.
    Refresh();
}

void CLibrary::OnFindUses(UINT command)
{
    const CLibraryItemKey item = GetFirstSelected();
    if (!m_movie || !item.type)
        return;
    // The View commands list every use; the Find commands go to the first one.
    const bool all = command == ID_LIBRARY_VIEW_INSTANCES || command == ID_LIBRARY_VIEW_SOUND_FRAMES
        || command == ID_LIBRARY_VIEW_IMAGE_SHAPES;
    // A bitmap is used by graphics rather than by frames, so its two commands are answered here
    // and do not reach the search below.
    if (command == ID_LIBRARY_FIND_IMAGE_SHAPE || command == ID_LIBRARY_VIEW_IMAGE_SHAPES) {
        std::vector<int> graphics;
        if (item.type != CElementRef::Bitmap || m_movie->CollectGraphicsUsingBitmap(item.id, graphics) == 0) {
            AfxMessageBox(IDS_NO_GRAPHICS_FOUND);
            return;
        }
        if (all) {
            // The pane gets a pointer to the local vector, which outlives it because exec returns
            // only once the dialog is closed.
            CViewGraphicsPane(&graphics, m_movie, this).exec();
        } else if (const CElementInst* symbol = m_movie->FindLibrarySymbolByRef(CElementRef::Graphic, graphics.front())) {
            // CollectGraphicsUsingBitmap gives ids of graphics, while SelectItem looks for the
            // library item's id, so the symbol is looked up in between.
            SelectItem(CElementRef::Graphic, symbol->m_elementId);
        }
        return;
    }
    const bool sound = command == ID_LIBRARY_FIND_SOUND_FRAME || command == ID_LIBRARY_VIEW_SOUND_FRAMES;
    // Left null for the sound commands: one sent for an item that is no sound then collects
    // nothing and ends in the "no frame" message, not in a search for instances.
    const CElementInst* symbol = sound ? nullptr : m_movie->FindLibrarySymbol(item.id);
    const CElementRef* shown = symbol ? symbol->GetFirstRef() : nullptr;
    std::vector<CItemRef> uses;
    if (sound && item.type == CElementRef::Sound)
        m_movie->CollectSoundFrames(item.id, uses);
    else if (shown)
        m_movie->CollectSymbolInstances(shown->m_kind, shown->m_id, uses);
    if (uses.empty()) {
        AfxMessageBox(sound ? IDS_NO_FRAME_FOUND : IDS_NO_INSTANCE_FOUND);
        return;
    }
    if (!all) {
        const CItemRef& first = uses.front();
        GoToItemRef(first.GetTimelineKind(), first.GetTimelineId(), first.GetLayerId(), first.GetFrameNumber(),
                    first.GetElementId());
        return;
    }
    CItemRefList list;
    for (const CItemRef& use : uses)
        list.AddTail(use);
    if (sound)
        CViewFramesPane(&list, this).exec();
    else
        CViewInstancesPane(&list, m_movie, this).exec();
}
