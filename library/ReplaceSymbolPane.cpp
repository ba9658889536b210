#include "library/ReplaceSymbolPane.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemRefList.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "veltharn/UndoCaptionIds.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CReplaceSymbolPane::CReplaceSymbolPane(CMovieModel* movie, const CItemRefList* instances, QWidget* parent)
    : QDialog(parent), m_movie(movie), m_instances(instances), m_list(new QListWidget(this))
{
    setWindowTitle("Replace Symbol");
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QDialogButtonBox(this);
    m_replace = buttons->addButton("&Replace", QDialogButtonBox::AcceptRole);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Replace is offered once a symbol is highlighted.
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_replace->setEnabled(!m_list->selectedItems().isEmpty()); });
    FillSymbolList();
    m_replace->setEnabled(false);
}

BOOL CReplaceSymbolPane::RunModal()
{
    return exec() == QDialog::Accepted ? TRUE : FALSE;
}

void CReplaceSymbolPane::FillSymbolList()
{
    m_list->clear();
    m_candidates.clear();
    if (!m_movie || !m_instances)
        return;
    std::vector<const CElementInst*> chosen;
    for (const CItemRef& ref : *m_instances)
        if (const CElementInst* element = ref.GetElement())
            chosen.push_back(element);
    // A symbol that a chosen instance shows already is no replacement.
    for (CElementInst* symbol = m_movie->GetLibrarySymbols().GetHead(); symbol; symbol = symbol->GetNext()) {
        if (std::any_of(chosen.begin(), chosen.end(),
                        [symbol](const CElementInst* e) { return e->IsSameReference(*symbol); }))
            continue;
        m_list->addItem(symbol->m_itemName.ToQString());
        m_candidates.push_back(symbol);
    }
}

void CReplaceSymbolPane::ReplaceReferences(const CElementInst& symbol)
{
    const CElementRef* shown = symbol.GetFirstRef();
    if (!shown)
        return;
    for (const CItemRef& ref : *m_instances) {
        CElementInst* element = ref.GetElement();
        CElementRef* first = element ? element->GetFirstRef() : nullptr;
        if (!first)
            continue;
        first->m_kind = shown->m_kind;
        first->m_id = shown->m_id;
        element->m_itemName = symbol.m_itemName;
    }
}

void CReplaceSymbolPane::OnOK()
{
    const int row = m_list->currentRow();
    if (!m_instances || row < 0 || row >= int(m_candidates.size()) || m_list->selectedItems().isEmpty())
        return;
    ReplaceReferences(*m_candidates[size_t(row)]);
    // The in-between frames of the instances' tweens show the new symbol too.
    for (const CItemRef& ref : *m_instances) {
        CFrameModel* frame = ref.GetFrame();
        CLayerModel* layer = ref.GetLayer();
        if (!frame || !layer)
            continue;
        frame->m_dirty = true;
        layer->UpdateTweens();
        frame->InvalidateElements();
    }
    InvalidateCurrentTimeline();
    RedrawStage(true);
    AddHistory(UNDO_CAPTION_REPLACE_SYMBOL);
    accept();
}
