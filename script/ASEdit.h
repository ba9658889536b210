#pragma once

// The ActionScript editor control: a syntax-colouring editor with folding,
// line numbers, the auto-complete word list, find and replace, go to line,
// case changes, the comment commands and auto-format. Used by the Actions
// pane's two tabs and by the ActionScript view.

#include <Qsci/qsciscintilla.h>

#include <map>

// moc cannot read the string header; the editor names it only.
class CString;
class QAction;

class CASEdit : public QsciScintilla
{
    Q_OBJECT
public:
    // The command ids of the editor's menu.
    enum Command : unsigned
    {
        SelectAll = 57642,
        Undo = 57643,
        Redo = 57644,
        Cut = 57635,
        Copy = 57634,
        Paste = 57637,
        Delete = 57632,
        Find = 57636,
        Replace = 57641,
        GoTo = 32908,
        Uppercase = 32918,
        Lowercase = 32919,
        CollapseAll = 32921,
        ExpandAll = 32932,
        BlockComment = 32939,
        LineComment = 32940,
        RemoveComment = 32941,
        ViewHelp = 32944,
    };

    // The options come from section "Option" of the profile.
    explicit CASEdit(QWidget* parent = nullptr);

    // The whole text, byte for byte (a NUL included).
    CString GetText() const;
    // Replaces the whole text as a script is loaded: no change is reported,
    // the undo history is emptied and the text counts as unmodified.
    void LoadText(const CString& text);
    // Replaces the whole text as one undoable edit, reported as a change
    // when asked.
    void ReplaceText(const CString& text, bool report = true);

    bool EnableAutoComplete(bool on);
    void SetShowLineNumbers(bool show);
    void SetShowSelectionMargin(bool show);
    void ShowWordList();
    bool AutoFormat(const CString& text);
    void InsertAtCaret(const CString& text);
    void AppendLine(const CString& text);
    void ApplyBlockComment();
    void ApplyLineComment();
    bool RemoveComments();
    void ShowFindReplace(bool replace);
    void OnGoTo();
    void OnViewHelp();
    void CollapseAllBlocks();
    void ExpandAllBlocks();
    void GoToLine(int line, bool select);

    QAction* GetCommand(unsigned id) const;
    void ExecuteCommand(unsigned id);

signals:
    // The user (or a command) changed the text.
    void textEdited();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateCommands();
    void UpdateCommands();
    bool HasSelection() const;
    bool IsColumnSelection() const;
    // The selection with its earlier end first (line, byte index).
    void OrderedSelection(int& lineFrom, int& indexFrom, int& lineTo, int& indexTo) const;
    void InsertBytes(int line, int index, const char* text);
    // Without a selection, the text goes in at the caret: true then.
    bool InsertWithoutSelection(const char* text);

    std::map<unsigned, QAction*> m_commands;
    bool m_autoList = true;
    bool m_loading = false;
};
