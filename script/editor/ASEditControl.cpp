/*
 * Builds the script editor on QScintilla, moving text in and out as UTF-8 through direct Scintilla
 * messages. Changes reach the owner through the hooks passed at creation; m_loading is raised
 * while code sets the text, so that this does not count as an edit by the user. The commands are
 * QActions created once and found by id, shared by shortcuts, context menu and ExecuteCommand.
 * Their enabled states are a snapshot taken by UpdateCommands, which the menu and ExecuteCommand
 * call first. Changes made of several steps are wrapped in one undo action.
 */
#include "script/editor/ASEditControl.h"

#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "script/ASEdit.h"
#include "script/ScriptComments.h"
#include "script/ScriptStrings.h"
#include "script/editor/FindReplaceDlg.h"

#include <Qsci/qscilexerjavascript.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QMenu>
#include <QUrl>

#include <algorithm>
#include <set>

namespace {

constexpr int kLineNumberMargin = 0;
constexpr int kSelectionMargin = 1;
constexpr int kFoldMargin = 2;

// The characters that close the auto-complete list: digits and every
// printable punctuation character except "_" and "~".
constexpr const char* kListStops = "0123456789`!@#$%^&*()-+={}[]\\|:;'\"<>,.?/";

const char* const kKeywords[] = {
    "break", "case", "class", "continue", "default", "delete", "do", "dynamic", "else", "extends", "false",
    "finally", "for", "function", "get", "if", "implements", "import", "in", "instanceof", "interface",
    "intrinsic", "new", "null", "private", "public", "return", "set", "static", "super", "switch", "this",
    "throw", "true", "try", "typeof", "undefined", "var", "void", "while", "with", "trace", "gotoAndPlay",
    "gotoAndStop", "nextFrame", "prevFrame", "play", "stop", "getURL", "loadMovie", "onClipEvent", "on",
};

// ASCII letters and digits only. Bytes of a multi-byte UTF-8 character fail the three ranges and
// so end a word, as do "_" and "$", which the scan of the script adds for itself.
bool IsWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The text is a menu caption with its "&" mnemonic, in some rows followed by a tab and the name of
// the key; the key that works is the one in keys.
struct EditCommand
{
    unsigned id;
    const char* text;
    QKeySequence keys;
};

} // namespace

CASEditControl::CASEditControl(QWidget* parent, ScriptEditorHooks hooks) : QsciScintilla(parent), m_hooks(std::move(hooks))
{
    // GetText and LoadText pass raw bytes, so the control has to hold its text as UTF-8 for them
    // to agree with the rest of the class.
    setUtf8(true);
    auto* lexer = new QsciLexerJavaScript(this);
    lexer->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    setLexer(lexer);
    setTabWidth(4);
    setIndentationsUseTabs(true);
    setMarginType(kLineNumberMargin, NumberMargin);
    setMarginType(kSelectionMargin, SymbolMargin);
    setMarginSensitivity(kSelectionMargin, true);
    setFolding(BoxedTreeFoldStyle, kFoldMargin);
    SendScintilla(SCI_AUTOCSTOPS, 0ul, kListStops);
    CreateCommands();
    // The signal comes for changes made by code too; the flag lets through just those made outside
    // a load or a replacement.
    connect(this, &QsciScintilla::textChanged, this, [this] {
        if (!m_loading)
            ReportEdit();
    });
    connect(this, &QsciScintilla::modificationChanged, this, [this](bool modified) {
        if (m_hooks.modificationChanged)
            m_hooks.modificationChanged(modified);
    });
}

// A hook may be left unset, and calling an empty std::function throws, hence the test.
void CASEditControl::ReportEdit()
{
    if (m_hooks.textEdited)
        m_hooks.textEdited();
}

CString CASEditControl::GetText() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    // Scintilla writes a closing zero and counts it in the length it is given: for "abc" the
    // buffer and the argument are 4, and the zero is cut off again afterwards.
    std::string bytes(static_cast<size_t>(length) + 1, '\0');
    SendScintilla(SCI_GETTEXT, static_cast<unsigned long>(length + 1), bytes.data());
    bytes.resize(static_cast<size_t>(length));
    return CString(std::move(bytes));
}

void CASEditControl::LoadText(const CString& text)
{
    // A read-only control ignores both calls; a disabled pane still loads,
    // or its next key would write the old script over the new target's.
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    m_loading = true;
    SendScintilla(SCI_CLEARALL);
    // The length is passed along, so the text is not cut at a zero byte.
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.Str().size()), text.Str().data());
    // With the history emptied, Undo cannot bring the previous script back into the new target.
    // The save point then marks the loaded text as unmodified. The modificationChanged hook is not
    // held back by m_loading and can be called during a load.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETSAVEPOINT);
    m_loading = false;
    setReadOnly(readOnly);
}

// Both controls work on one document afterwards, so typing in one shows in the other and the undo
// history is common. The other control must be a CASEditControl, as the cast does not check it.
// Switching the document is not an edit, hence the flag.
void CASEditControl::ShareTextOf(CScriptEditorControl& other)
{
    m_loading = true;
    setDocument(static_cast<CASEditControl&>(other).document());
    m_loading = false;
}

// Unlike LoadText this keeps the undo history: clearing and filling form one step, and a single
// Undo restores the old text. The two changes are silenced, and the owner hears at most one
// report, if it is asked for.
void CASEditControl::ReplaceText(const CString& text, bool report)
{
    beginUndoAction();
    m_loading = true;
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.Str().size()), text.Str().data());
    m_loading = false;
    endUndoAction();
    if (report)
        ReportEdit();
}

void CASEditControl::EnableAutoComplete(bool on)
{
    m_autoList = on;
}

void CASEditControl::SetShowLineNumbers(bool show)
{
    setMarginLineNumbers(kLineNumberMargin, show);
    // The sample text makes room for five digits in the margin. Hiding sets the width to 0, which
    // is what AreLineNumbersShown tests.
    setMarginWidth(kLineNumberMargin, show ? QStringLiteral("00000") : QString());
    if (!show)
        setMarginWidth(kLineNumberMargin, 0);
}

bool CASEditControl::AreLineNumbersShown() const
{
    return marginWidth(kLineNumberMargin) != 0;
}

void CASEditControl::SetShowSelectionMargin(bool show)
{
    setMarginWidth(kSelectionMargin, show ? 12 : 0);
}

void CASEditControl::keyPressEvent(QKeyEvent* event)
{
    // The dot goes into the text before the list opens. It is one of kListStops and would close a
    // list already shown.
    QsciScintilla::keyPressEvent(event);
    if (m_autoList && event->text() == QStringLiteral("."))
        ShowWordList();
}

// The list holds the keywords and the words of the script; the letters and
// digits just left of the caret filter it.
void CASEditControl::ShowWordList()
{
    setFocus();
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    const std::string row = text(line).toUtf8().toStdString();
    // The walk stops at the first byte that is no letter or digit. After typing "foo." the caret
    // is at 4 with the dot on its left, so start stays 4 and the list opens unfiltered.
    int start = std::min(index, int(row.size()));
    while (start > 0 && IsWordByte(row[size_t(start - 1)]))
        --start;
    // The set drops duplicates and keeps byte order, which Scintilla needs to find entries by
    // their first letters.
    std::set<std::string> words(std::begin(kKeywords), std::end(kKeywords));
    const std::string all = GetText().Str();
    // Takes whole runs of word bytes, "_" and "$", from comments and strings as well. Single
    // characters and runs starting with a digit are left out: "x = foo2 + 12ab" adds just "foo2".
    // Where no run starts, i moves on by one, so the loop ends.
    for (size_t i = 0; i < all.size();) {
        size_t j = i;
        while (j < all.size() && (IsWordByte(all[j]) || all[j] == '_' || all[j] == '$'))
            ++j;
        if (j - i > 1 && !(all[i] >= '0' && all[i] <= '9'))
            words.insert(all.substr(i, j - i));
        i = j == i ? i + 1 : j;
    }
    std::string list;
    for (const std::string& word : words)
        list += (list.empty() ? "" : " ") + word;
    // The number tells Scintilla how many characters before the caret are already typed and belong
    // to the choice: 2 after "go". Words are separated by a blank, its default separator.
    SendScintilla(SCI_AUTOCSHOW, static_cast<uintptr_t>(index - start), list.c_str());
}

// Adds at the caret and does not replace a selection.
void CASEditControl::InsertAtCaret(const CString& text)
{
    int line = 0;
    int index = 0;
    getCursorPosition(&line, &index);
    InsertBytes(line, index, text.GetString());
    // The caret returns to the insertion point first, then moves by the length of the text in
    // bytes: inserted at position 10, 5 bytes leave it at 15.
    setCursorPosition(line, index);
    SendScintilla(SCI_GOTOPOS, SendScintilla(SCI_GETCURRENTPOS) + long(text.GetLength()));
}

// The line break goes in front of the new text, so the script does not end in an empty line: "a"
// and "b" give "a\r\nb". An empty script takes the text without a break.
void CASEditControl::AppendLine(const CString& text)
{
    if (SendScintilla(SCI_GETLENGTH) == 0) {
        InsertBytes(0, 0, text.GetString());
        return;
    }
    const CString line = "\r\n" + text;
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(line.Str().size()), line.Str().data());
}

// Scintilla reads the text up to its closing zero. The pointer travels as a long, which must be as
// wide as a pointer, as it is on 64-bit Linux.
void CASEditControl::InsertBytes(int line, int index, const char* text)
{
    SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(positionFromLineIndex(line, index)),
                  static_cast<long>(reinterpret_cast<intptr_t>(text)));
}

bool CASEditControl::HasSelection() const
{
    return SendScintilla(SCI_GETSELECTIONSTART) != SendScintilla(SCI_GETSELECTIONEND);
}

bool CASEditControl::IsColumnSelection() const
{
    return SendScintilla(SCI_SELECTIONISRECTANGLE) != 0;
}

// Gives the start before the end, whichever way the user dragged. For a rectangle, the two indexes
// are its left and right columns and not the ends of a running text.
void CASEditControl::OrderedSelection(int& lineFrom, int& indexFrom, int& lineTo, int& indexTo) const
{
    lineIndexFromPosition(int(SendScintilla(SCI_GETSELECTIONSTART)), &lineFrom, &indexFrom);
    lineIndexFromPosition(int(SendScintilla(SCI_GETSELECTIONEND)), &lineTo, &indexTo);
    if (IsColumnSelection()) {
        // The rectangle's columns on every row.
        int anchorLine = 0, anchorIndex = 0, caretLine = 0, caretIndex = 0;
        lineIndexFromPosition(int(SendScintilla(SCI_GETRECTANGULARSELECTIONANCHOR)), &anchorLine, &anchorIndex);
        lineIndexFromPosition(int(SendScintilla(SCI_GETRECTANGULARSELECTIONCARET)), &caretLine, &caretIndex);
        // Anchor and caret may be any two opposite corners: a drag from column 8 to column 3 gives
        // 3 and 8.
        indexFrom = std::min(anchorIndex, caretIndex);
        indexTo = std::max(anchorIndex, caretIndex);
    }
}

// True means that there was no selection and the marks are in at the caret, so the caller is done.
bool CASEditControl::InsertWithoutSelection(const char* text)
{
    if (HasSelection())
        return false;
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    InsertBytes(line, index, text);
    return true;
}

void CASEditControl::ApplyBlockComment()
{
    if (InsertWithoutSelection("/**/"))
        return;
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    OrderedSelection(lineFrom, indexFrom, lineTo, indexTo);
    const bool column = IsColumnSelection();
    beginUndoAction();
    if (column) {
        for (int line = lineFrom; line <= lineTo; ++line) {
            const int length = int(text(line).toUtf8().size());
            const int right = std::min(indexTo, length);
            // The closing mark goes in first; the opening one would push the rest of the row two
            // places to the right and make the right column wrong.
            InsertBytes(line, right, "*/");
            InsertBytes(line, std::min(indexFrom, right), "/*");
        }
    } else {
        // From the end backwards, for the same reason: the start position still holds after the
        // insertion at the end.
        InsertBytes(lineTo, indexTo, "*/");
        InsertBytes(lineFrom, indexFrom, "/*");
    }
    endUndoAction();
    // Keeps the marks inside the new selection. On one line both shift its end: 3 to 8 becomes 3
    // to 12. Over several lines the opening mark is on another line, and the last one grows by 2.
    const int widened = lineFrom == lineTo || column ? 4 : 2;
    setSelection(lineFrom, indexFrom, lineTo, indexTo + widened);
}

void CASEditControl::ApplyLineComment()
{
    if (InsertWithoutSelection("//"))
        return;
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    OrderedSelection(lineFrom, indexFrom, lineTo, indexTo);
    const bool column = IsColumnSelection();
    beginUndoAction();
    for (int line = lineFrom; line <= lineTo; ++line)
        InsertBytes(line, line == lineFrom || column ? indexFrom : 0, "//");
    endUndoAction();
    // One mark was added on the last line, hence 2.
    setSelection(lineFrom, indexFrom, lineTo, indexTo + 2);
}

// With a selection, the comments in it are stripped; without one, just the marks of one comment on
// the caret's line go and the text between them stays. False means that nothing was done, for a
// rectangle or a line without marks; a selection without comments still gives true.
bool CASEditControl::RemoveComments()
{
    if (HasSelection()) {
        if (IsColumnSelection())
            return false;
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        OrderedSelection(lineFrom, indexFrom, lineTo, indexTo);
        const long start = SendScintilla(SCI_GETSELECTIONSTART);
        const long end = SendScintilla(SCI_GETSELECTIONEND);
        // Selection positions are byte offsets and match the bytes of GetText, so they can cut the
        // text directly.
        CString selected(GetText().Str().substr(size_t(start), size_t(end - start)));
        StripComments(selected);
        beginUndoAction();
        SendScintilla(SCI_REPLACESEL, 0ul, selected.GetString());
        endUndoAction();
        // The text may be shorter now, so the end is worked out from its new length.
        SendScintilla(SCI_SETSEL, start, start + long(selected.GetLength()));
        return true;
    }
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const CString row(text(line).toUtf8().toStdString());
    int lineComment = -1, blockStart = -1, blockEnd = -1;
    const bool hasLine = FindLineComments(row, lineComment);
    const bool hasBlock = FindBlockComments(row, blockStart, blockEnd);
    beginUndoAction();
    bool removed = true;
    if (hasBlock && (!hasLine || blockStart < lineComment)) {
        // The end mark goes first. With marks at 4 and 12, deleting the one at 4 first would move
        // the other to 10.
        SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(lineStart + blockEnd), 2l);
        SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(lineStart + blockStart), 2l);
    } else if (hasLine) {
        SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(lineStart + lineComment), 2l);
    } else {
        removed = false;
    }
    endUndoAction();
    setCursorPosition(line, std::min(index, lineLength(line)));
    return removed;
}

void CASEditControl::ShowFindReplace(bool replace)
{
    QString searchText = selectedText();
    if (searchText.isEmpty()) {
        int line = 0, index = 0;
        getCursorPosition(&line, &index);
        searchText = wordAtLineIndex(line, index);
    }
    // The search text is one line: a selection of "foo\r\nbar" searches for "foo".
    searchText = searchText.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
    searchText.replace(QLatin1Char('\t'), QStringLiteral("    "));
    CFindReplaceDlg::Show(this, searchText, replace);
}

void CASEditControl::OnGoTo()
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    bool ok = false;
    // The control counts lines from 0 and the user from 1, so the caret's line is offered as line
    // + 1 and GoToLine takes the answer unchanged. Cancelling leaves the caret alone.
    const int chosen = QInputDialog::getInt(this, LoadResString(IDS_GO_TO_LINE).ToQString(),
                                            FormatResString(IDS_GO_TO_LINE_PROMPT, lines()).ToQString(), line + 1, 1,
                                            std::max(1, lines()), 1, &ok);
    if (ok)
        GoToLine(chosen, false);
}

void CASEditControl::GoToLine(int line, bool select)
{
    // Takes a line counted from 1 and pulls it into the script: with 10 lines, 0 goes to row 0 and
    // 99 to row 9.
    const int row = std::clamp(line, 1, std::max(1, lines())) - 1;
    setCursorPosition(row, 0);
    if (select)
        setSelection(row, 0, row, lineLength(row));
    // The line may lie in a collapsed block, which has to open for the caret to be seen.
    ensureLineVisible(row);
    setFocus();
}

void CASEditControl::OnViewHelp()
{
    const CString help = MakeAppPath("Help/ActionScript/index.html");
    if (QFileInfo::exists(help.ToQString()))
        QDesktopServices::openUrl(QUrl::fromLocalFile(help.ToQString()));
    else
        ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_HELP_MISSING, help.GetString());
}

void CASEditControl::CollapseAllBlocks()
{
    // An empty script has nothing to fold, and its caret is left alone.
    if (SendScintilla(SCI_GETLENGTH) == 0)
        return;
    SendScintilla(SCI_FOLDALL, static_cast<unsigned long>(SC_FOLDACTION_CONTRACT));
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    setCursorPosition(line, 0);
}

void CASEditControl::ExpandAllBlocks()
{
    SendScintilla(SCI_FOLDALL, static_cast<unsigned long>(SC_FOLDACTION_EXPAND));
}

// Null for an id that is not in the table of CreateCommands.
QAction* CASEditControl::GetCommand(unsigned id) const
{
    auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second;
}

void CASEditControl::ExecuteCommand(unsigned id)
{
    // The states may date from an earlier text or selection, so they are refreshed before the
    // test; a disabled or unknown command does nothing.
    UpdateCommands();
    if (QAction* action = GetCommand(id); action && action->isEnabled())
        action->trigger();
}

void CASEditControl::CreateCommands()
{
    const EditCommand commands[] = {
        {CASEdit::SelectAll, "Select A&ll\tCtrl+A", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {CASEdit::Undo, "&Undo\tCtrl+Z", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {CASEdit::Redo, "&Redo\tCtrl+Y", QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {CASEdit::Cut, "Cu&t\tCtrl+X", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {CASEdit::Copy, "&Copy\tCtrl+C", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {CASEdit::Paste, "&Paste\tCtrl+V", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {CASEdit::Delete, "&Delete\tDel", QKeySequence()},
        {CASEdit::Find, "&Find\tCtrl+F", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {CASEdit::Replace, "R&eplace\tCtrl+H", QKeySequence(Qt::CTRL | Qt::Key_H)},
        {CASEdit::GoTo, "&Go To...\tCtrl+G", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {CASEdit::Uppercase, "Make Selection &Uppercase\tCtrl+Shift+U", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)},
        {CASEdit::Lowercase, "Make Selection &Lowercase\tCtrl+U", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {CASEdit::CollapseAll, "&Collapse All", QKeySequence()},
        {CASEdit::ExpandAll, "&Expand All", QKeySequence()},
        {CASEdit::BlockComment, "Apply /* */ C&omment", QKeySequence()},
        {CASEdit::LineComment, "Apply // Co&mment", QKeySequence()},
        {CASEdit::RemoveComment, "&Remove Comment", QKeySequence()},
        {CASEdit::ViewHelp, "View &Help", QKeySequence(Qt::Key_F1)},
    };
    for (const EditCommand& command : commands) {
        // The action shows its own shortcut, so the key name after the tab is cut off:
        // "Cu&t\tCtrl+X" becomes "Cu&t".
        const QString caption = QString::fromUtf8(command.text).section(QLatin1Char('\t'), 0, 0);
        auto* action = new QAction(caption, this);
        action->setShortcut(command.keys);
        // The shortcut works while this very editor has the focus; several open editors with the
        // same keys would otherwise make them ambiguous.
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
        m_commands[command.id] = action;
    }
    // Looks the action up by id, so it has to come after the loop that fills m_commands.
    auto on = [this](unsigned id, auto handler) { connect(GetCommand(id), &QAction::triggered, this, handler); };
    on(CASEdit::SelectAll, [this] { selectAll(true); });
    on(CASEdit::Undo, [this] { undo(); });
    on(CASEdit::Redo, [this] { redo(); });
    on(CASEdit::Cut, [this] { cut(); });
    on(CASEdit::Copy, [this] { copy(); });
    on(CASEdit::Paste, [this] { paste(); });
    on(CASEdit::Delete, [this] { removeSelectedText(); });
    on(CASEdit::Find, [this] { ShowFindReplace(false); });
    on(CASEdit::Replace, [this] { ShowFindReplace(true); });
    on(CASEdit::GoTo, [this] { OnGoTo(); });
    on(CASEdit::Uppercase, [this] { SendScintilla(SCI_UPPERCASE); });
    on(CASEdit::Lowercase, [this] { SendScintilla(SCI_LOWERCASE); });
    on(CASEdit::CollapseAll, [this] { CollapseAllBlocks(); });
    on(CASEdit::ExpandAll, [this] { ExpandAllBlocks(); });
    on(CASEdit::BlockComment, [this] { ApplyBlockComment(); });
    on(CASEdit::LineComment, [this] { ApplyLineComment(); });
    on(CASEdit::RemoveComment, [this] { RemoveComments(); });
    on(CASEdit::ViewHelp, [this] { OnViewHelp(); });
}

// Commands that change the text need a writable control, while Copy works on a read-only one too.
// Find, Go To and View Help are not touched and stay enabled. The ids used here are dereferenced
// without a test, so each must stay in the table of CreateCommands.
void CASEditControl::UpdateCommands()
{
    const bool hasText = SendScintilla(SCI_GETLENGTH) > 0;
    const bool selection = HasSelection();
    const bool writable = !isReadOnly();
    GetCommand(CASEdit::SelectAll)->setEnabled(hasText);
    GetCommand(CASEdit::Undo)->setEnabled(writable && isUndoAvailable());
    GetCommand(CASEdit::Redo)->setEnabled(writable && isRedoAvailable());
    GetCommand(CASEdit::Cut)->setEnabled(writable && selection);
    GetCommand(CASEdit::Copy)->setEnabled(selection);
    GetCommand(CASEdit::Paste)->setEnabled(writable && SendScintilla(SCI_CANPASTE) != 0);
    GetCommand(CASEdit::Delete)->setEnabled(writable && selection);
    GetCommand(CASEdit::Uppercase)->setEnabled(writable && selection);
    GetCommand(CASEdit::Lowercase)->setEnabled(writable && selection);
    GetCommand(CASEdit::CollapseAll)->setEnabled(hasText);
    GetCommand(CASEdit::ExpandAll)->setEnabled(hasText);
    // These need no selection: without one the comment commands work at the caret or on its line.
    for (unsigned id : {CASEdit::Replace, CASEdit::BlockComment, CASEdit::LineComment, CASEdit::RemoveComment})
        GetCommand(id)->setEnabled(writable);
}

void CASEditControl::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus();
    UpdateCommands();
    // The menu borrows the editor's actions and does not own them, so they outlive it; exec
    // returns once the menu is closed.
    QMenu menu(this);
    auto add = [&](QMenu& target, unsigned id) { target.addAction(GetCommand(id)); };
    add(menu, CASEdit::SelectAll);
    menu.addSeparator();
    add(menu, CASEdit::Undo);
    add(menu, CASEdit::Redo);
    menu.addSeparator();
    for (unsigned id : {CASEdit::Cut, CASEdit::Copy, CASEdit::Paste, CASEdit::Delete})
        add(menu, id);
    menu.addSeparator();
    for (unsigned id : {CASEdit::Find, CASEdit::Replace, CASEdit::GoTo})
        add(menu, id);
    menu.addSeparator();
    QMenu* advanced = menu.addMenu(QStringLiteral("Ad&vanced"));
    add(*advanced, CASEdit::Uppercase);
    add(*advanced, CASEdit::Lowercase);
    advanced->addSeparator();
    add(*advanced, CASEdit::CollapseAll);
    add(*advanced, CASEdit::ExpandAll);
    advanced->addSeparator();
    for (unsigned id : {CASEdit::BlockComment, CASEdit::LineComment, CASEdit::RemoveComment})
        add(*advanced, id);
    menu.addSeparator();
    add(menu, CASEdit::ViewHelp);
    menu.exec(event->globalPos());
}

// The C linkage keeps the exported name plain, so that it can be looked up by name. The hooks must
// not be null and are moved from, so the caller should not use them afterwards. A parent, if
// given, owns the editor as in Qt generally.
extern "C" Q_DECL_EXPORT CScriptEditorControl* KestravaCreateScriptEditor(QWidget* parent, ScriptEditorHooks* hooks)
{
    return new CASEditControl(parent, std::move(*hooks));
}
