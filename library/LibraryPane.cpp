#include "library/LibraryPane.h"

#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"

#include <QListWidget>
#include <QVBoxLayout>

CLibrary::CLibrary(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    OnCommand(ID_LIBRARY_NEW_SYMBOL, [this] { NewSymbol(); });
}

void CLibrary::AddRow(const CString& name, int itemType, int itemId)
{
    auto* row = new QListWidgetItem(name.ToQString(), m_list);
    row->setData(ItemTypeRole, itemType);
    row->setData(ItemIdRole, itemId);
}

void CLibrary::SetMovie(CMovieModel* movie)
{
    ++m_setMovieCount;
    m_movie = movie;
    m_list->clear();
    if (!movie)
        return;
    // Plain shapes in the library list get no row.
    for (CElementInst* symbol = movie->GetLibrarySymbols().GetHead(); symbol; symbol = symbol->GetNext())
        if (!symbol->IsShape())
            AddRow(symbol->m_itemName, symbol->GetKind(), symbol->m_elementId);
    for (CBitmapItem* bitmap = movie->GetBitmaps().GetHead(); bitmap; bitmap = bitmap->GetNext())
        AddRow(bitmap->m_name, CElementRef::Bitmap, bitmap->m_id);
    for (CSoundItem* sound = movie->GetSounds().GetHead(); sound; sound = sound->GetNext())
        AddRow(sound->m_name, CElementRef::Sound, sound->m_id);
}

bool CLibrary::SelectItem(int itemType, int itemId)
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* row = m_list->item(i);
        if (row->data(ItemTypeRole).toInt() == itemType && row->data(ItemIdRole).toInt() == itemId) {
            m_list->setCurrentItem(row, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return false;
}
