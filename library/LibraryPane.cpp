#include "library/LibraryPane.h"

#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"

#include <QListWidget>
#include <QVBoxLayout>

CLibrary::CLibrary(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    OnCommand(ID_LIBRARY_NEW_SYMBOL, [this] { NewSymbol(); });
}

void CLibrary::SetMovie(CMovieModel* movie)
{
    ++m_setMovieCount;
    m_movie = movie;
    m_list->clear();
    if (!movie)
        return;
    for (CElementInst* symbol = movie->GetLibrarySymbols().GetHead(); symbol; symbol = symbol->GetNext())
        m_list->addItem(symbol->m_itemName.ToQString());
}
