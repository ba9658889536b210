/*
 * Ties a drop-down list of script events to the handlers in the bound editor. Bind comes first,
 * since it supplies the editor and the kind; opening the list then searches the script anew for
 * the bold marks, and a choice ends in OnSelEndOk, which moves the editor to the handler. A row
 * and its event share one index into GetASEvents.
 */
#include "script/ASEventsComboBox.h"

#include "script/ASEdit.h"
#include "script/ASEvents.h"

namespace {

// A chosen event's colour, a COLORREF (blue).
constexpr int kChosenEventColor = 0xFF0000;

} // namespace

CASEventsComboBox::CASEventsComboBox(QWidget* parent) : CCustomComboBox(parent)
{
    // QComboBox emits activated for a user's choice, even of the row already current, but not for
    // the setCurrentIndex in FillEvents.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { OnSelEndOk(index); });
}

void CASEventsComboBox::Bind(CASEdit* editor, int kind)
{
    m_editor = editor;
    m_kind = kind;
    FillEvents();
}

void CASEventsComboBox::FillEvents()
{
    clear();
    for (const ASEventEntry& entry : GetASEvents(m_kind))
        addItem(QString::fromUtf8(entry.display));
    setCurrentIndex(-1);
}

bool CASEventsComboBox::FindHandler(const CString& text, const char* fragment, int& start, int& end) const
{
    return FindASEventHandler(m_kind, text, fragment, start, end);
}

void CASEventsComboBox::MarkExistingHandlers()
{
    const CString script = m_editor ? m_editor->GetText() : CString();
    const std::vector<ASEventEntry>& events = GetASEvents(m_kind);
    for (int i = 0; i < count() && i < int(events.size()); ++i) {
        int start = 0, end = 0;
        SetItemBold(i, FindHandler(script, events[size_t(i)].fragment, start, end));
    }
}

void CASEventsComboBox::showPopup()
{
    MarkExistingHandlers();
    CCustomComboBox::showPopup();
}

void CASEventsComboBox::OnSelEndOk(int index)
{
    const std::vector<ASEventEntry>& events = GetASEvents(m_kind);
    if (!m_editor || index < 0 || index >= int(events.size()))
        return;
    // Both ways out below leave the handler in the script, so the row may turn bold before the
    // search.
    SetItemBold(index, TRUE);
    SetItemColor(index, FALSE, kChosenEventColor);
    const ASEventEntry& event = events[size_t(index)];
    // The first line that holds the handler gets the event's name selected.
    for (int line = 0; line < m_editor->Lines(); ++line) {
        int start = 0, end = 0;
        if (FindHandler(CString(m_editor->LineText(line).toUtf8().toStdString()), event.fragment, start, end)) {
            m_editor->SetSelection(line, start, line, end);
            m_editor->setFocus();
            return;
        }
    }
    m_editor->AppendLine(MakeASEventSkeleton(m_kind, event.display));
    // The caret goes after the lone tab of the skeleton's body.
    const int bodyLine = m_editor->Lines() - 3;
    // Counts on the text ending in three lines: the body, the closing brace and an empty one after
    // the last CR LF.
    m_editor->SetCursorPosition(std::max(0, bodyLine), 1);
    m_editor->setFocus();
}
