#pragma once

// The document of the document/view framework, without windows: title, path,
// modified flag and the new/open/save/close cycle. Frames, views and
// templates build on it in the user-interface library.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"
#include "platform/PlatformStrings.h"

#include <exception>
#include <functional>

class CArchive;

class KESTRAVA_EXPORT CDocument
{
public:
    CDocument() = default;
    virtual ~CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return m_title; }
    virtual void SetTitle(const CString& title) { m_title = title; }
    const CString& GetPathName() const { return m_pathName; }
    // Sets the path and takes the file name as the title.
    virtual void SetPathName(const CString& path);
    bool IsModified() const { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // Empties the document for a new one; false stops the new document.
    virtual bool OnNewDocument();
    // Reads the file through Serialize; a failure is reported to the user
    // with the path and the reason, and the contents are emptied.
    virtual bool OnOpenDocument(const CString& path);
    // Writes the file through Serialize into a new file beside it that then
    // replaces it, so that a failed or interrupted save leaves the previous
    // file as it was; a failure is reported with the path and the reason.
    virtual bool OnSaveDocument(const CString& path);
    virtual void OnCloseDocument();
    // Asks whether to save a modified document: true to go on (saved or
    // discarded), false when the user cancels or the save failed.
    virtual bool SaveModified();

    virtual void Serialize(CArchive& ar);
    virtual void DeleteContents() {}

    // Saves under path, or under a name the user chooses when path is empty
    // (through the save-as chooser); replace makes it the document's path.
    bool DoSave(const CString& path, bool replace = true);
    // Saves under the document's path, choosing one when it has none.
    bool DoFileSave();

    // Shows the report of a failed open or save: the path and the reason.
    virtual void ReportSaveLoadException(const CString& path, const std::exception& error, bool saving);

private:
    CString m_title;
    CString m_pathName;
    bool m_modified = false;
};

// The document of the active frame; the frames keep it up to date.
KESTRAVA_EXPORT CDocument* GetActiveDocument();
KESTRAVA_EXPORT void SetActiveDocument(CDocument* document);

// Asks the user for a path to save a document under; empty when cancelled.
// The user-interface library installs a file dialog; without one, saving an
// untitled document fails.
using SaveAsChooser = std::function<CString(CDocument& document)>;
KESTRAVA_EXPORT void SetSaveAsChooser(SaveAsChooser chooser);
