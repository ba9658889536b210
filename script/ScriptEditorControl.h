#pragma once

// The editing control inside the ActionScript editor (CASEdit): a
// syntax-colouring editor on QScintilla. It lives in a module of its own,
// loaded when the first editor is made, so that the program does not load
// QScintilla and its printing library at start-up.

#include "platform/String.h"

#include <QString>

#include <functional>

class QAction;
class QWidget;

struct ScriptEditorHooks
{
    // The user (or a command) changed the text.
    std::function<void()> textEdited;
    std::function<void(bool modified)> modificationChanged;
};

class CScriptEditorControl
{
public:
    virtual ~CScriptEditorControl() = default;
    // The control's widget, a child of the parent given at creation.
    virtual QWidget* Widget() = 0;

    virtual CString GetText() const = 0;
    virtual void LoadText(const CString& text) = 0;
    virtual void ReplaceText(const CString& text, bool report) = 0;
    // Shows and edits the other control's text from now on (one text, its
    // undo history and modified flag shared by both).
    virtual void ShareTextOf(CScriptEditorControl& other) = 0;

    virtual void EnableAutoComplete(bool on) = 0;
    virtual void SetAutoIndent(bool on) = 0;
    virtual void SetShowLineNumbers(bool show) = 0;
    virtual bool AreLineNumbersShown() const = 0;
    virtual void SetShowSelectionMargin(bool show) = 0;
    virtual void SetShowWhitespace(bool show) = 0;
    virtual bool IsWhitespaceShown() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetModified(bool modified) = 0;

    virtual void ShowWordList() = 0;
    virtual void InsertAtCaret(const CString& text) = 0;
    virtual void AppendLine(const CString& text) = 0;
    virtual void ApplyBlockComment() = 0;
    virtual void ApplyLineComment() = 0;
    virtual bool RemoveComments() = 0;
    virtual void ShowFindReplace(bool replace) = 0;
    virtual void OnGoTo() = 0;
    virtual void OnViewHelp() = 0;
    virtual void CollapseAllBlocks() = 0;
    virtual void ExpandAllBlocks() = 0;
    virtual void GoToLine(int line, bool select) = 0;

    virtual QAction* GetCommand(unsigned id) const = 0;
    virtual void ExecuteCommand(unsigned id) = 0;

    // Lines and byte indexes count from 0.
    virtual int Lines() const = 0;
    virtual QString LineText(int line) const = 0;
    virtual QString SelectedText() const = 0;
    virtual bool HasSelectedText() const = 0;
    virtual void RemoveSelectedText() = 0;
    virtual void GetCursorPosition(int* line, int* index) const = 0;
    virtual void SetCursorPosition(int line, int index) = 0;
    virtual void SetSelection(int lineFrom, int indexFrom, int lineTo, int indexTo) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual bool IsUndoAvailable() const = 0;
    virtual bool IsRedoAvailable() const = 0;
};

// The module's entry point.
using CreateScriptEditorFunction = CScriptEditorControl* (*)(QWidget* parent, ScriptEditorHooks* hooks);
inline constexpr char kScriptEditorModule[] = "libscript_editor.so";
inline constexpr char kScriptEditorEntry[] = "KestravaCreateScriptEditor";
