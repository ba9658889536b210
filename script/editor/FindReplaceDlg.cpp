/*
 * Runs one find and replace dialog for whichever editor last called Show, which stores that editor
 * and sets the parts visible for finding or replacing. The buttons then act on the stored editor
 * through its own search functions. FindNext leaves its match selected, and ReplaceOne relies on
 * that selection to know what to replace. ReplaceAll runs a separate search from the top of the
 * text.
 */
#include "script/editor/FindReplaceDlg.h"

#include "platform/Messages.h"
#include "platform/String.h"
#include "script/ScriptStrings.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QCoreApplication>
#include <QPushButton>

namespace {

CFindReplaceDlg* g_findReplace = nullptr;

// Widgets must go while the application still exists.
void DeleteFindReplace()
{
    delete g_findReplace;
    // Cleared so that a later Instance call would make a new dialog rather than return a dangling
    // pointer.
    g_findReplace = nullptr;
}

} // namespace

CFindReplaceDlg* CFindReplaceDlg::Instance()
{
    if (!g_findReplace) {
        g_findReplace = new CFindReplaceDlg;
        // The dialog has no parent to delete it, so the clean-up is registered here, once for each
        // dialog made.
        qAddPostRoutine(DeleteFindReplace);
    }
    return g_findReplace;
}

CFindReplaceDlg::CFindReplaceDlg()
    : m_search(new QLineEdit(this)), m_replace(new QLineEdit(this)), m_matchCase(new QCheckBox(tr("Match &case"), this)),
      m_wholeWord(new QCheckBox(tr("Match &whole word only"), this)),
      m_replaceButton(new QPushButton(tr("&Replace"), this)), m_replaceAllButton(new QPushButton(tr("Replace &All"), this))
{
    auto* form = new QFormLayout;
    form->addRow(tr("Fi&nd what:"), m_search);
    form->addRow(tr("Re&place with:"), m_replace);
    form->addRow(m_matchCase);
    form->addRow(m_wholeWord);
    auto* findButton = new QPushButton(tr("&Find Next"), this);
    // Enter in either text field then runs Find Next.
    findButton->setDefault(true);
    auto* closeButton = new QPushButton(tr("Close"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {findButton, m_replaceButton, m_replaceAllButton, closeButton})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(findButton, &QPushButton::clicked, this, [this] { FindNext(); });
    connect(m_replaceButton, &QPushButton::clicked, this, [this] { ReplaceOne(); });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] { ReplaceAll(); });
    // Hiding keeps the dialog and its fields for the next Show.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::hide);
}

void CFindReplaceDlg::Show(QsciScintilla* editor, const QString& searchText, bool replace)
{
    CFindReplaceDlg* dialog = Instance();
    // A guarded pointer: it turns null when the editor is destroyed, so the searching methods test
    // it first.
    dialog->m_editor = editor;
    if (!searchText.isEmpty())
        dialog->m_search->setText(searchText);
    dialog->setWindowTitle(replace ? tr("Replace") : tr("Find"));
    for (QWidget* part : {static_cast<QWidget*>(dialog->m_replace), static_cast<QWidget*>(dialog->m_replaceButton),
                          static_cast<QWidget*>(dialog->m_replaceAllButton)})
        part->setVisible(replace);
    dialog->show();
    dialog->raise();
    dialog->m_search->setFocus();
    dialog->m_search->selectAll();
}

// Searches on from the caret and wraps at the end of the text, so it reports failure only when no
// match exists anywhere.
bool CFindReplaceDlg::FindNext()
{
    if (!m_editor || m_search->text().isEmpty())
        return false;
    const bool found = m_editor->findFirst(m_search->text(), false, m_matchCase->isChecked(), m_wholeWord->isChecked(),
                                           true);
    if (!found)
        ShowStringMessage(MB_OK | MB_ICONINFORMATION, IDS_FIND_NOT_FOUND,
                          CString::FromQString(m_search->text()).GetString());
    return found;
}

// Replaces the selection only if it equals the search text, then moves on. With "foo" sought and
// nothing selected, the first call just selects a "foo" and the second replaces it. The result
// tells whether another match was found, not whether anything was replaced.
bool CFindReplaceDlg::ReplaceOne()
{
    if (!m_editor || m_editor->isReadOnly())
        return false;
    if (m_editor->hasSelectedText() &&
        QString::compare(m_editor->selectedText(), m_search->text(),
                         m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
        m_editor->replaceSelectedText(m_replace->text());
    return FindNext();
}

int CFindReplaceDlg::ReplaceAll()
{
    if (!m_editor || m_editor->isReadOnly() || m_search->text().isEmpty())
        return 0;
    int count = 0;
    // Groups all the replacements into a single undo step.
    m_editor->beginUndoAction();
    m_editor->setCursorPosition(0, 0);
    // Wrapping is off, and each search resumes after the inserted text, so replacing "a" with "aa"
    // in "a a" ends at "aa aa" with a count of 2.
    for (bool found = m_editor->findFirst(m_search->text(), false, m_matchCase->isChecked(), m_wholeWord->isChecked(),
                                          false, true, 0, 0);
         found; found = m_editor->findNext()) {
        m_editor->replace(m_replace->text());
        ++count;
    }
    m_editor->endUndoAction();
    return count;
}
