#pragma once

// The framework's file dialogs: filters written as "name|patterns|...||"
// become Qt's "name (patterns);;...", and documents without a path ask
// where to be saved.

#include "platform/Export.h"
#include "platform/String.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// "Kestrava Project(*.kvp)|*.kvp|All Files (*.*)|*.*||" becomes
// "Kestrava Project (*.kvp);;All Files (*)".
KESTRAVA_EXPORT QString QtFileFilter(const CString& filter);

// Makes documents without a path ask for one with a save dialog offering
// their template's file type. A file that another open document holds is
// refused with a message naming that document's window.
KESTRAVA_EXPORT void InstallSaveAsDialog();

// What an open or save dialog asks, as the framework's file dialog took it.
struct CFileDialogRequest
{
    bool save = false;
    QWidget* parent = nullptr;
    CString title;
    // "name|patterns|...||"
    CString filter;
    // Without its period; a save dialog adds it to a name typed without one.
    CString defaultExtension;
    // The name proposed in the dialog's current folder, or a full path.
    CString defaultName;
    // An open dialog that takes several files at once.
    bool multiSelect = false;
};

// Shows the dialog and returns the chosen paths in the dialog's order, none
// when it was cancelled. An open dialog takes only files that exist; a save
// dialog asks before replacing one.
KESTRAVA_EXPORT std::vector<CString> ShowFileDialogs(const CFileDialogRequest& request);
// The one chosen path, empty when the dialog was cancelled.
KESTRAVA_EXPORT CString ShowFileDialog(const CFileDialogRequest& request);

// Tests answer the dialogs instead of showing them: the handler gets each
// request and returns the paths (none for Cancel). An empty handler restores
// the dialogs; the previous handler is returned.
using FileDialogHandler = std::function<std::vector<CString>(const CFileDialogRequest&)>;
KESTRAVA_EXPORT FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);
// Tests start the dialogs afresh: the next one opens in the home folder.
KESTRAVA_EXPORT void ForgetFileDialogFolderForTesting();
