// The Library pane's item commands with dialogs of their own: Export (the
// selected symbol as a component file, a bitmap as its image file, a sound
// as an MP3 or WAVE file) and Properties.

#include "library/LibraryPane.h"

#include "library/ExportFileDialog.h"
#include "library/LibraryPreview.h"
#include "library/PropertiesPane.h"
#include "library/SoundFile.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "mordalen/sound/SoundObject.h"
#include "platform/Messages.h"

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
        CExportFileDialog dialog(CExportFileDialog::Kind::Image, bitmap ? bitmap->m_name : CString(), this);
        if (!bitmap || !dialog.Run() || bitmap->SaveToFile(dialog.GetPath()))
            return;
        error = bitmap->GetLastError();
    } else if (item.type == CElementRef::Sound) {
        const CSoundItem* sound = m_movie->FindSound(item.id);
        const CSoundObject* object = sound ? sound->GetInstance() : nullptr;
        if (!object)
            return;
        CExportFileDialog dialog(IsMp3Sound(*object) ? CExportFileDialog::Kind::Mp3 : CExportFileDialog::Kind::Wave,
                                 CExportFileDialog::ProposeSoundName(sound->m_name), this);
        if (!dialog.Run() || SaveSoundToFile(*object, dialog.GetPath(), &error))
            return;
    } else if (CElementRef::IsSymbolKind(item.type)) {
        const CElementInst* symbol = m_movie->FindLibrarySymbol(item.id);
        CExportFileDialog dialog(CExportFileDialog::Kind::Component, symbol ? symbol->m_itemName : CString(), this);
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
    CBitmapItem* bitmap = m_movie && item.type == CElementRef::Bitmap ? m_movie->FindBitmap(item.id) : nullptr;
    CSoundItem* sound = m_movie && item.type == CElementRef::Sound ? m_movie->FindSound(item.id) : nullptr;
    if (!bitmap && !sound)
        return;
    // The dialog may replace the item's data: nothing may be reading it.
    m_preview->ShowItemPreview(nullptr, {});
    CPropertiesPane dialog(this);
    if (bitmap)
        dialog.SetBitmap(bitmap, m_movie);
    else
        dialog.SetSound(sound, m_movie);
    dialog.exec();
    // Cancel too: the row shows its preview again.
    Refresh();
}
