#include "app/OutputPanel.h"

#include "platform/ui/CommandMenu.h"
#include "resources/AppCommands.h"
#include "resources/AppMenus.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

COutputEditCtr::COutputEditCtr(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(MaxLines);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::white);
    setPalette(palette);

    OnCommand(ID_OUTPUT_SELECT_ALL, [this] {
        FlushPending();
        selectAll();
    });
    OnCommand(ID_OUTPUT_COPY, [this] { copy(); });
    OnCommand(ID_OUTPUT_CLEAR, [this] { OnClear(); });
    auto needsText = [this](CCmdUI& ui) { ui.Enable(HasText()); };
    OnUpdateCommand(ID_OUTPUT_SELECT_ALL, needsText);
    OnUpdateCommand(ID_OUTPUT_CLEAR, needsText);
    OnUpdateCommand(ID_OUTPUT_COPY, [this](CCmdUI& ui) { ui.Enable(textCursor().hasSelection()); });
}

void COutputEditCtr::AppendText(const CString& text)
{
    m_pending.append(text.ToQString());
    // Only the newest lines survive the cap; dropping the rest here keeps a
    // burst cheap.
    if (m_pending.size() > MaxLines)
        m_pending.erase(m_pending.begin(), m_pending.end() - MaxLines);
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, [this] { FlushPending(); });
    }
}

void COutputEditCtr::FlushPending()
{
    m_flushQueued = false;
    if (m_pending.isEmpty())
        return;
    const QString lines = m_pending.join(QLatin1Char('\n'));
    m_pending.clear();
    const bool keepView = textCursor().hasSelection();
    const int scrollPosition = verticalScrollBar()->value();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    // Each line starts a row of its own after the last one.
    if (m_hasRows)
        end.insertBlock();
    m_hasRows = true;
    end.insertText(lines);
    if (keepView) {
        verticalScrollBar()->setValue(scrollPosition);
        return;
    }
    moveCursor(QTextCursor::End);
    moveCursor(QTextCursor::StartOfLine);
    ensureCursorVisible();
}

QString COutputEditCtr::GetText()
{
    FlushPending();
    return toPlainText();
}

void COutputEditCtr::OnClear()
{
    m_pending.clear();
    m_hasRows = false;
    clear();
}

void COutputEditCtr::contextMenuEvent(QContextMenuEvent*)
{
    // At the mouse cursor, also when the keyboard opened the menu.
    size_t count = 0;
    const MenuEntry* entries = GetOutputMenu(count);
    std::vector<CCommandMenuEntry> items;
    for (size_t i = 0; i < count; ++i)
        items.push_back({CCommandMenuEntry::Item, entries[i].id, entries[i].text});
    std::unique_ptr<QMenu> menu(
        CreateCommandMenu(this, items.data(), items.size(), [this](UINT id, CCmdUI* ui) { return OnCmdMsg(id, ui); }));
    menu->exec(QCursor::pos());
}

void COutputEditCtr::mouseMoveEvent(QMouseEvent* event)
{
    // A selection in the read-only text is not stretched by a mere move.
    if (isReadOnly() && textCursor().hasSelection() && event->buttons() == Qt::NoButton)
        return;
    QPlainTextEdit::mouseMoveEvent(event);
}

COutputPanel::COutputPanel(QWidget* parent)
    : QWidget(parent)
    , m_edit(new COutputEditCtr(this))
{
    m_edit->setObjectName(QStringLiteral("OutputEdit"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(m_edit);
}

void COutputPanel::AppendText(const CString& text)
{
    m_edit->AppendText(text);
}

void COutputPanel::Clear()
{
    m_edit->OnCmdMsg(ID_OUTPUT_CLEAR, nullptr);
}

bool COutputPanel::OnCmdMsg(UINT id, CCmdUI* ui)
{
    return m_edit->OnCmdMsg(id, ui);
}
