#pragma once

// The drop-down lists of the undo and redo toolbar buttons: the steps that can
// be undone or redone, newest first, built afresh from the active frame each
// time a list opens. Choosing the k-th entry undoes or redoes k steps.

#include "platform/String.h"
#include "platform/Types.h"

#include <QObject>

#include <vector>

class QAction;
class QMenu;

struct CHistoryListItem
{
    UINT id;
    CString caption;
};

// Each list has ids for 999 entries; a longer history lists its 999 nearest
// steps.
constexpr size_t MaxHistoryListItems = 999;

// The entries for a history of snapshots (0 the first state) whose current
// one is index: undo lists the captions of index, index - 1, ..., 1; redo
// those of index + 1 to the last.
std::vector<CHistoryListItem> BuildUndoItems(const std::vector<CString>& captions, size_t index);
std::vector<CHistoryListItem> BuildRedoItems(const std::vector<CString>& captions, size_t index);

// The step list in a drop-down menu, which may hold other items: a
// placeholder at the end of the menu, with the entries of the active frame
// after it whenever the menu opens; the entries send their ids as commands
// to the main frame. While the toolbar is customised, the menu shows the
// placeholder itself instead.
class CHistoryListControl : public QObject
{
public:
    CHistoryListControl(QMenu* menu, bool redo);
    // Replaces the entries after the placeholder by those of the active
    // frame.
    void ExpandHistory();

private:
    QMenu* m_menu;
    bool m_redo;
    QAction* m_placeholder;
    std::vector<QAction*> m_items;
};

class CControlUndo : public CHistoryListControl
{
public:
    explicit CControlUndo(QMenu* menu) : CHistoryListControl(menu, false) {}
};

class CControlRedo : public CHistoryListControl
{
public:
    explicit CControlRedo(QMenu* menu) : CHistoryListControl(menu, true) {}
};
