#pragma once

// The save dialog of the Library pane's Export (CExportFileDialog): it
// proposes the item's name, makes the chosen name end with the extension of
// what is written (a component, an image, an MP3 or a WAVE file) and asks
// before replacing a file that the dialog itself did not ask about.

#include "platform/String.h"

class QWidget;

class CExportFileDialog
{
public:
    enum class Kind { Component, Image, Mp3, Wave };

    // An image's own extension (without its dot) is the one its file gets
    // when the chosen name has no image extension.
    CExportFileDialog(Kind kind, const CString& proposedName, QWidget* parent, const char* imageExtension = "");

    // Shows the dialog until a name is accepted; true with the path in
    // GetPath, false when it was cancelled.
    bool Run();
    const CString& GetPath() const { return m_path; }

    // The chosen path with the extension of the kind: a component or an
    // image gets its extension unless it has one of its own (an image gets
    // imageExtension, that of its bytes' format), a sound's name gets ".mp3"
    // or ".wav" unless it ends with it.
    static CString NormalizePath(Kind kind, const CString& chosen, const char* imageExtension = "");
    // The name proposed for a sound: its last full stop becomes an
    // underscore, so that the typed name's own extension is not doubled.
    static CString ProposeSoundName(const CString& itemName);

private:
    // Takes the normalised name unless a file there is not to be replaced.
    bool OnFileNameOK(const CString& chosen);

    Kind m_kind;
    CString m_proposedName;
    const char* m_imageExtension;
    QWidget* m_parent;
    CString m_path;
};
