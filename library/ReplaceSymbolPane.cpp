/*
 * Offers the library symbols that could take the place of the chosen instances, plays a preview of
 * the highlighted one and repoints the instances on OK. The rows of the list, m_candidates and
 * m_previewFiles run in parallel, so one row number finds a symbol and its preview. Selecting a
 * row builds its file on first use; later selections play it again. OnOK checks the instances for
 * recursion before it changes one, and the preview files last until Cancel or the destructor.
 */
#include "library/ReplaceSymbolPane.h"

#include "editing/ChangedFrames.h"
#include "editing/EditScope.h"
#include "editing/LibraryItemCommands.h"
#include "library/LibraryStrings.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/ItemRefList.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Paths.h"
#include "swf/export/PreviewBuilder.h"
#include "swf/ui/ShockwaveFlash.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CReplaceSymbolPane::CReplaceSymbolPane(CMovieModel* movie, const CItemRefList* instances, QWidget* parent)
    : QDialog(parent),
      m_movie(movie),
      m_instances(instances),
      m_list(new QListWidget(this)),
      m_player(new CShockwaveflash(this))
{
    setWindowTitle(LibraryText(IDS_REPLACE_SYMBOL_TITLE));
    setSizeGripEnabled(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFixedWidth(200);
    m_player->SetMenu(false);
    auto* buttons = new QDialogButtonBox(this);
    m_replace = buttons->addButton(LibraryText(IDS_REPLACE_BUTTON), QDialogButtonBox::AcceptRole);
    buttons->addButton(LibraryText(IDS_REPLACE_CANCEL), QDialogButtonBox::RejectRole);
    // The player fills the room beside the list; the buttons stay at the
    // bottom right.
    auto* top = new QHBoxLayout;
    top->addWidget(m_list);
    top->addSpacing(8);
    top->addWidget(m_player, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    resize(520, 300);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { ShowSelectedPreview(); });
    FillSymbolList();
    m_replace->setEnabled(false);
}

// Also covers ways out that do not pass through OnCancel, such as Escape; after OnCancel the names
// are empty already and nothing is deleted twice.
CReplaceSymbolPane::~CReplaceSymbolPane()
{
    DeletePreviewFiles();
}

BOOL CReplaceSymbolPane::RunModal()
{
    return exec() == QDialog::Accepted ? TRUE : FALSE;
}

void CReplaceSymbolPane::FillSymbolList()
{
    m_list->clear();
    m_candidates.clear();
    // The files go before their names are cleared, since the names are the one record of what to
    // delete.
    DeletePreviewFiles();
    m_previewFiles.clear();
    if (!m_movie || !m_instances)
        return;
    std::vector<const CElementInst*> chosen;
    for (const CItemRef& ref : *m_instances)
        if (const CElementInst* element = ref.GetElement())
            chosen.push_back(element);
    // A symbol that a chosen instance shows already is no replacement.
    for (CElementInst* symbol = m_movie->GetLibrarySymbols().GetHead(); symbol; symbol = symbol->GetNext()) {
        // With symbols A, B and C, and B shown by a chosen instance, row 0 is A and row 1 is C,
        // and two empty preview names are made.
        if (std::any_of(chosen.begin(), chosen.end(),
                        [symbol](const CElementInst* e) { return e->IsSameReference(*symbol); }))
            continue;
        m_list->addItem(symbol->m_itemName.ToQString());
        m_candidates.push_back(symbol);
    }
    m_previewFiles.resize(m_candidates.size());
}

void CReplaceSymbolPane::ShowSelectedPreview()
{
    const int row = m_list->currentRow();
    // The current row can outlast the selection, so a valid row number alone does not prove that a
    // symbol is highlighted.
    const bool selected = row >= 0 && row < int(m_candidates.size()) && !m_list->selectedItems().isEmpty();
    m_replace->setEnabled(selected);
    if (!selected)
        return;
    CString& file = m_previewFiles[size_t(row)];
    if (file.IsEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Made exclusively in the private folder, so that no planted name is
        // written through.
        const CString path = CreateUniqueTempFile(GetTempDir(), "~preview", "swf");
        // Anything but 1 counts as failure: the file is removed at once, as its name is not kept
        // for DeletePreviewFiles, and the empty entry lets the next selection try again.
        if (!path.IsEmpty() && BuildPreviewSwf(m_movie, m_candidates[size_t(row)], path.GetString()) == 1)
            file = path;
        else if (!path.IsEmpty())
            QFile::remove(path.ToQString());
        QApplication::restoreOverrideCursor();
    }
    // A symbol without a preview shows an empty player; the text names no
    // file, and no file of that name is ever deleted.
    m_player->Zoom(0);
    m_player->SetMovie(file.IsEmpty() ? LoadResString(IDS_NOT_AVAILABLE_PREVIEW) : file);
    m_player->Play();
}

// One refused instance refuses the whole replacement. OnOK has tested m_instances by then, and a
// candidate exists only when there is a movie.
bool CReplaceSymbolPane::RefuseRecursion(const CElementInst& symbol) const
{
    for (const CItemRef& ref : *m_instances) {
        const CTimelineModel* timeline = ref.GetElement() ? ref.GetTimeline() : nullptr;
        if (timeline && RefuseInstanceInsideItself(*m_movie, symbol, *timeline))
            return true;
    }
    return false;
}

// Copies the kind and id of the symbol's first reference, and its name, into each element; the
// element's other fields are not touched here. Instances whose element or first reference is gone
// are skipped.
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
    const CElementInst& symbol = *m_candidates[size_t(row)];
    if (RefuseRecursion(symbol))
        return;
    {
        // The block destroys the edit scope before accept, so the edit has ended when the dialog
        // closes.
        CEditScope scope(UNDO_CAPTION_REPLACE_SYMBOL);
        ReplaceReferences(symbol);
        // The in-between frames of the instances' tweens show the new symbol
        // too. An element removed meanwhile is skipped.
        for (const CItemRef& ref : *m_instances) {
            CFrameModel* frame = ref.GetFrame();
            CLayerModel* layer = ref.GetLayer();
            if (!frame || !layer || !ref.GetElement())
                continue;
            KeepChangedFrames({{layer, frame->m_number}});
            frame->InvalidateElements();
            scope.Changed(EditRefresh::Display | EditRefresh::Stage);
        }
    }
    accept();
}

void CReplaceSymbolPane::OnCancel()
{
    // The player is turned away from the preview before its file is deleted.
    m_player->SetMovie(LoadResString(IDS_NOT_AVAILABLE_PREVIEW));
    m_player->Stop();
    DeletePreviewFiles();
    reject();
}

void CReplaceSymbolPane::DeletePreviewFiles()
{
    // Emptying each name while keeping the vector's size makes a second call harmless and leaves
    // the row numbers valid.
    for (CString& file : m_previewFiles) {
        if (!file.IsEmpty())
            QFile::remove(file.ToQString());
        file.Empty();
    }
}
