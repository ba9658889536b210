/*
 * Lists places or graphics in a window and takes the user to the row that is clicked. The base
 * pane builds the list, label and close button and turns a click into a row number for OnClick.
 * The derived panes add their rows in the order of their source, so the row number is the one link
 * back to an entry; sorting or skipping rows would break it. The instances pane can also replace
 * symbols, after which it collects its list anew.
 */
#include "library/ResultPanes.h"

#include "editing/CommandLayer.h"
#include "editing/ItemNavigation.h"
#include "library/LibraryStrings.h"
#include "library/ReplaceSymbolPane.h"
#include "model/movie/ElementInst.h"
#include "model/movie/ItemRefList.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

namespace {

// Row -1, which the tree gives for an item it does not find at top level, yields null here. The
// pointer leads into the list and is good only while that list lives.
const CItemRef* RefAt(const CItemRefList& list, int row)
{
    if (row < 0 || row >= list.GetCount())
        return nullptr;
    return &*std::next(list.begin(), row);
}

// The timeline, layer and frame of a place; the names of what is gone stay
// empty.
QStringList PlaceTexts(const CItemRef& ref)
{
    const CTimelineModel* timeline = ref.GetTimeline();
    const CLayerModel* layer = ref.GetLayer();
    return {timeline ? timeline->m_name.ToQString() : QString(), layer ? layer->m_name.ToQString() : QString(),
            QString::number(ref.GetFrameNumber())};
}

void GoTo(const CItemRef& ref)
{
    GoToItemRef(ref.GetTimelineKind(), ref.GetTimelineId(), ref.GetLayerId(), ref.GetFrameNumber(),
                ref.GetElementId());
}

} // namespace

CResultPane::CResultPane(UINT title, UINT label, const std::vector<UINT>& columns, UINT closeText, QWidget* parent)
    : QDialog(parent), m_buttons(new QHBoxLayout), m_list(new QTreeWidget(this))
{
    setWindowTitle(LibraryText(title));
    setSizeGripEnabled(true);
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    QStringList headers;
    for (UINT column : columns)
        headers << LibraryText(column);
    m_list->setHeaderLabels(headers);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(LibraryText(label), this));
    layout->addWidget(m_list, 1);
    auto* close = new QPushButton(LibraryText(closeText), this);
    // The stretch comes first and pushes the close button right; a widget inserted at index 0 then
    // stands at the far left.
    m_buttons->addStretch();
    m_buttons->addWidget(close);
    layout->addLayout(m_buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OnClick(m_list->indexOfTopLevelItem(item)); });
}

void CResultPane::AddRow(const QStringList& texts)
{
    m_list->addTopLevelItem(new QTreeWidgetItem(texts));
}

CViewInstancesPane::CViewInstancesPane(const CItemRefList* instances, CMovieModel* movie, QWidget* parent)
    : CResultPane(IDS_VIEW_INSTANCES_TITLE, IDS_INSTANCES_LABEL,
                  {IDS_COLUMN_PARENT_SYMBOL, IDS_COLUMN_LAYER, IDS_COLUMN_FRAME, IDS_COLUMN_INSTANCE}, IDS_CLOSE_ACCEL,
                  parent),
      m_instances(instances),
      m_movie(movie),
      m_replace(new QPushButton(LibraryText(IDS_REPLACE_SYMBOL_BUTTON), this))
{
    GetList()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GetList()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_buttons->insertWidget(0, m_replace);
    connect(m_replace, &QPushButton::clicked, this, [this] {
        // The menu has the pane as parent but is deleted when this handler ends, so repeated
        // openings do not pile up menus.
        std::unique_ptr<QMenu> menu(CreateReplaceMenu());
        menu->exec(m_replace->mapToGlobal(QPoint(0, m_replace->height())));
    });
    connect(GetList(), &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        std::unique_ptr<QMenu> menu(CreateReplaceMenu());
        menu->exec(GetList()->viewport()->mapToGlobal(point));
    });
    // The symbol is noted now, because after a replacement the first instance may show a different
    // one and could no longer tell what to collect.
    if (const CElementInst* first = m_instances->IsEmpty() ? nullptr : m_instances->begin()->GetElement()) {
        if (const CElementRef* shown = first->GetFirstRef()) {
            m_symbolKind = shown->m_kind;
            m_symbolId = shown->m_id;
        }
    }
    FillList();
}

CViewInstancesPane::~CViewInstancesPane() = default;

void CViewInstancesPane::FillList()
{
    GetList()->clear();
    for (const CItemRef& ref : *m_instances)
        AddRow(PlaceTexts(ref) << QString::number(ref.GetElementId()));
}

// Cancel, or having no noted symbol, leaves the rows alone. Otherwise the remaining uses of the
// noted symbol are listed: with five uses of which two were replaced, three rows stay.
void CViewInstancesPane::Replace(const CItemRefList& chosen)
{
    if (!CReplaceSymbolPane(m_movie, &chosen, this).RunModal() || !m_symbolKind)
        return;
    // The replaced instances show another symbol now.
    std::vector<CItemRef> uses;
    m_movie->CollectSymbolInstances(m_symbolKind, m_symbolId, uses);
    auto collected = std::make_unique<CItemRefList>();
    for (const CItemRef& use : uses)
        collected->AddTail(use);
    // On a later Replace All, chosen can be the very list that this assignment frees, so it must
    // not be read from here on. The new list is complete by now, and m_instances moves to it at
    // once.
    m_collected = std::move(collected);
    m_instances = m_collected.get();
    FillList();
}

// The caller owns the menu. It is made afresh for each opening, so the enabled states match the
// selection and the list of that moment.
QMenu* CViewInstancesPane::CreateReplaceMenu()
{
    auto* menu = new QMenu(this);
    QAction* selected = menu->addAction(LibraryText(IDS_REPLACE_SELECTED), this, [this] { OnReplaceSelected(); });
    selected->setEnabled(!GetList()->selectedItems().isEmpty());
    QAction* all = menu->addAction(LibraryText(IDS_REPLACE_ALL), this, [this] { OnReplaceAll(); });
    all->setEnabled(!m_instances->IsEmpty());
    return menu;
}

void CViewInstancesPane::OnReplaceSelected()
{
    CItemRefList chosen;
    // Walking the rows keeps the list's order; with rows 0 and 2 selected, chosen gets entries 0
    // and 2.
    for (int row = 0; row < GetList()->topLevelItemCount(); ++row)
        if (GetList()->topLevelItem(row)->isSelected())
            if (const CItemRef* ref = RefAt(*m_instances, row))
                chosen.AddTail(*ref);
    if (!chosen.IsEmpty())
        Replace(chosen);
}

void CViewInstancesPane::OnReplaceAll()
{
    if (!m_instances->IsEmpty())
        Replace(*m_instances);
}

void CViewInstancesPane::OnClick(int row)
{
    if (const CItemRef* ref = RefAt(*m_instances, row))
        GoTo(*ref);
}

CViewFramesPane::CViewFramesPane(const CItemRefList* frames, QWidget* parent)
    : CResultPane(IDS_VIEW_FRAMES_TITLE, IDS_FRAMES_LABEL, {IDS_COLUMN_PARENT_SYMBOL, IDS_COLUMN_LAYER, IDS_COLUMN_FRAME},
                  IDS_CLOSE, parent),
      m_frames(frames)
{
    for (const CItemRef& ref : *m_frames)
        AddRow(PlaceTexts(ref));
}

void CViewFramesPane::OnClick(int row)
{
    if (const CItemRef* ref = RefAt(*m_frames, row))
        GoTo(*ref);
}

CViewGraphicsPane::CViewGraphicsPane(const std::vector<int>* graphics, CMovieModel* movie, QWidget* parent)
    : CResultPane(IDS_VIEW_GRAPHICS_TITLE, IDS_GRAPHICS_LABEL, {IDS_TYPE_GRAPHICS}, IDS_CLOSE, parent),
      m_graphics(graphics),
      m_movie(movie)
{
    // An id without a symbol still gets a blank row: for ids 4, 9 and 12 with 9 unknown, row 2
    // still means 12.
    for (int id : *m_graphics) {
        const CElementInst* symbol = m_movie->FindLibrarySymbolByRef(CElementRef::Graphic, id);
        AddRow({symbol ? symbol->m_itemName.ToQString() : QString()});
    }
}

void CViewGraphicsPane::OnClick(int row)
{
    if (row < 0 || row >= int(m_graphics->size()))
        return;
    // Looked up again on each click, so a symbol no longer found selects nothing. The list holds
    // reference ids, while the library is asked by element id.
    const CElementInst* symbol = m_movie->FindLibrarySymbolByRef(CElementRef::Graphic, (*m_graphics)[size_t(row)]);
    CLibraryPaneBase* library = GetEditingPanes().library;
    if (symbol && library)
        library->SelectItem(CElementRef::Graphic, symbol->m_elementId);
}
