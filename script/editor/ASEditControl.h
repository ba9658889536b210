#pragma once

// The ActionScript editing control on QScintilla: syntax colouring, folding,
// line numbers, the auto-complete word list, find and replace, go to line,
// case changes and the comment commands, with the editor's context menu.
// Built into the editor module only (see script/ScriptEditorControl.h).

#include "script/ScriptEditorControl.h"

#include <Qsci/qsciscintilla.h>

#include <map>

class CASEditControl : public QsciScintilla, public CScriptEditorControl
{
public:
    CASEditControl(QWidget* parent, ScriptEditorHooks hooks);

    QWidget* Widget() override { return this; }

    // The whole text, byte for byte (a NUL included).
    CString GetText() const override;
    // Replaces the whole text as a script is loaded: no change is reported,
    // the undo history is emptied and the text counts as unmodified.
    void LoadText(const CString& text) override;
    void ShareTextOf(CScriptEditorControl& other) override;
    // Replaces the whole text as one undoable edit, reported as a change
    // when asked.
    void ReplaceText(const CString& text, bool report) override;

    void EnableAutoComplete(bool on) override;
    void SetAutoIndent(bool on) override { setAutoIndent(on); }
    void SetShowLineNumbers(bool show) override;
    bool AreLineNumbersShown() const override;
    void SetShowSelectionMargin(bool show) override;
    void SetShowWhitespace(bool show) override { setWhitespaceVisibility(show ? WsVisible : WsInvisible); }
    bool IsWhitespaceShown() const override { return whitespaceVisibility() != WsInvisible; }
    void SetReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void SetModified(bool modified) override { setModified(modified); }

    void ShowWordList() override;
    void InsertAtCaret(const CString& text) override;
    void AppendLine(const CString& text) override;
    void ApplyBlockComment() override;
    void ApplyLineComment() override;
    bool RemoveComments() override;
    void ShowFindReplace(bool replace) override;
    void OnGoTo() override;
    void OnViewHelp() override;
    void CollapseAllBlocks() override;
    void ExpandAllBlocks() override;
    void GoToLine(int line, bool select) override;

    QAction* GetCommand(unsigned id) const override;
    void ExecuteCommand(unsigned id) override;

    int Lines() const override { return lines(); }
    QString LineText(int line) const override { return text(line); }
    QString SelectedText() const override { return selectedText(); }
    bool HasSelectedText() const override { return hasSelectedText(); }
    void RemoveSelectedText() override { removeSelectedText(); }
    void GetCursorPosition(int* line, int* index) const override { getCursorPosition(line, index); }
    void SetCursorPosition(int line, int index) override { setCursorPosition(line, index); }
    void SetSelection(int lineFrom, int indexFrom, int lineTo, int indexTo) override
    {
        setSelection(lineFrom, indexFrom, lineTo, indexTo);
    }
    void Undo() override { undo(); }
    void Redo() override { redo(); }
    bool IsUndoAvailable() const override { return isUndoAvailable(); }
    bool IsRedoAvailable() const override { return isRedoAvailable(); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReportEdit();
    void CreateCommands();
    void UpdateCommands();
    bool HasSelection() const;
    bool IsColumnSelection() const;
    // The selection with its earlier end first (line, byte index).
    void OrderedSelection(int& lineFrom, int& indexFrom, int& lineTo, int& indexTo) const;
    void InsertBytes(int line, int index, const char* text);
    // Without a selection, the text goes in at the caret: true then.
    bool InsertWithoutSelection(const char* text);

    ScriptEditorHooks m_hooks;
    std::map<unsigned, QAction*> m_commands;
    bool m_autoList = true;
    bool m_loading = false;
};
