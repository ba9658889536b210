#include "app/UndoControls.h"

#include "app/MainFrame.h"
#include "frame/UntitledFrame.h"
#include "model/document/HistoryFile.h"
#include "model/document/UntitledDoc.h"
#include "resources/AppCommands.h"
#include "resources/AppMenus.h"

#include <QMenu>

#include <algorithm>

std::vector<CHistoryListItem> BuildUndoItems(const std::vector<CString>& captions, size_t index)
{
    std::vector<CHistoryListItem> items;
    index = std::min(index, captions.empty() ? 0 : captions.size() - 1);
    for (size_t k = 0; k < index && k < MaxHistoryListItems; ++k)
        items.push_back({ID_UNDO_LIST_FIRST + static_cast<UINT>(k), captions[index - k]});
    return items;
}

std::vector<CHistoryListItem> BuildRedoItems(const std::vector<CString>& captions, size_t index)
{
    std::vector<CHistoryListItem> items;
    for (size_t j = index + 1; j < captions.size() && items.size() < MaxHistoryListItems; ++j)
        items.push_back({ID_REDO_LIST_FIRST + static_cast<UINT>(j - index - 1), captions[j]});
    return items;
}

CHistoryListControl::CHistoryListControl(QMenu* menu, bool redo)
    : QObject(menu)
    , m_menu(menu)
    , m_redo(redo)
    , m_placeholder(menu->addAction(QString::fromUtf8(GetHistoryMenuEntry(redo).text)))
{
    m_placeholder->setVisible(false);
    connect(menu, &QMenu::aboutToShow, this, [this] { ExpandHistory(); });
}

void CHistoryListControl::ExpandHistory()
{
    for (QAction* item : m_items)
        delete item;
    m_items.clear();
    CMainFrame* mainFrame = GetMainFrame();
    m_placeholder->setVisible(mainFrame && mainFrame->IsCustomizing());
    if (m_placeholder->isVisible())
        return;
    CUntitledFrame* frame = GetActiveMovieFrame();
    CUntitledDoc* document = frame ? frame->GetMovieDocument() : nullptr;
    if (!document)
        return;
    std::vector<CString> captions;
    for (const auto& snapshot : document->GetHistory())
        captions.push_back(snapshot->GetCaption());
    const QList<QAction*> actions = m_menu->actions();
    const qsizetype next = actions.indexOf(m_placeholder) + 1;
    QAction* before = next < actions.size() ? actions[next] : nullptr;
    const size_t index = document->GetHistoryIndex();
    for (const CHistoryListItem& item : m_redo ? BuildRedoItems(captions, index) : BuildUndoItems(captions, index)) {
        auto* action = new QAction(item.caption.ToQString(), m_menu);
        m_menu->insertAction(before, action);
        m_items.push_back(action);
        connect(action, &QAction::triggered, this, [id = item.id] {
            if (CMainFrame* mainFrame = GetMainFrame())
                mainFrame->ExecuteCommand(id);
        });
    }
}
