#pragma once

// The ActionScript editor: a syntax-colouring editor with folding, line
// numbers, the auto-complete word list, find and replace, go to line, case
// changes, the comment commands and auto-format. Used by the Actions pane's
// two tabs and by the ActionScript view. The editing control itself comes
// from the editor module, loaded with the first editor; when the module
// cannot be loaded, the editor shows why and stays empty.

#include <QWidget>

#include <memory>

// moc cannot read the string header; the editor names it only.
class CString;
class CScriptEditorControl;
class QAction;

class CASEdit : public QWidget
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
    ~CASEdit() override;

    // The widget that takes the keys and the mouse; null when the module
    // could not be loaded (LoadError says why).
    QWidget* GetControlWidget() const;
    QString LoadError() const { return m_loadError; }

    // The whole text, byte for byte (a NUL included).
    CString GetText() const;
    // Replaces the whole text as a script is loaded: no change is reported,
    // the undo history is emptied and the text counts as unmodified.
    void LoadText(const CString& text);
    // Replaces the whole text as one undoable edit, reported as a change
    // when asked.
    void ReplaceText(const CString& text, bool report = true);
    // Edits the other editor's text from now on, as a second view of it.
    void ShareTextOf(CASEdit& other);

    bool EnableAutoComplete(bool on);
    void SetAutoIndent(bool on);
    void SetShowLineNumbers(bool show);
    bool AreLineNumbersShown() const;
    void SetShowSelectionMargin(bool show);
    void SetShowWhitespace(bool show);
    bool IsWhitespaceShown() const;
    void SetReadOnly(bool readOnly);
    void SetModified(bool modified);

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

    // Lines and byte indexes count from 0.
    int Lines() const;
    QString LineText(int line) const;
    QString SelectedText() const;
    bool HasSelectedText() const;
    void RemoveSelectedText();
    void GetCursorPosition(int* line, int* index) const;
    void SetCursorPosition(int line, int index);
    void SetSelection(int lineFrom, int indexFrom, int lineTo, int indexTo);
    void UndoEdit();
    void RedoEdit();
    bool IsUndoAvailable() const;
    bool IsRedoAvailable() const;

signals:
    // The user (or a command) changed the text.
    void textEdited();
    void modificationChanged(bool modified);

private:
    std::unique_ptr<CScriptEditorControl> m_control;
    QString m_loadError;
};
