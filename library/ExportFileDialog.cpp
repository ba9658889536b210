/*
 * Asks for a save path until one is acceptable or the user cancels. Run shows the system dialog
 * and passes each answer to OnFileNameOK, which has NormalizePath add the extension and asks
 * before replacing a file the user did not name. The path member is set only on acceptance, so it
 * is meaningful only after Run returned true.
 */
#include "library/ExportFileDialog.h"

#include "library/LibraryStrings.h"
#include "model/document/CurrentMovie.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ui/FileDialogs.h"

#include <QFileInfo>

namespace {

bool EndsWithNoCase(const CString& text, const char* end)
{
    return text.ToQString().endsWith(QString::fromLatin1(end), Qt::CaseInsensitive);
}

} // namespace

// The extension is kept as a pointer, not copied: its text must outlive this object, and it must
// not be null.
CExportFileDialog::CExportFileDialog(Kind kind, const CString& proposedName, QWidget* parent,
                                     const char* imageExtension)
    : m_kind(kind), m_proposedName(proposedName), m_imageExtension(imageExtension), m_parent(parent)
{
}

// "door.old.wav" becomes "door.old_wav"; a name without a full stop is returned unchanged.
CString CExportFileDialog::ProposeSoundName(const CString& itemName)
{
    CString name = itemName;
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name.SetAt(dot, '_');
    return name;
}

CString CExportFileDialog::NormalizePath(Kind kind, const CString& chosen, const char* imageExtension)
{
    // The extension of the file name only: a full stop in a folder is none.
    const QString fileName = QFileInfo(chosen.ToQString()).fileName();
    // "/a.b/clip" has no extension here and becomes "/a.b/clip.kvc" as a component. "clip.v2" has
    // one, but not the right one, and becomes "clip.v2.kvc".
    const int dot = fileName.lastIndexOf('.');
    const QString extension = dot >= 0 ? fileName.mid(dot) : QString();
    switch (kind) {
    case Kind::Component:
        return extension.compare(".kvc", Qt::CaseInsensitive) == 0 ? chosen : chosen + ".kvc";
    case Kind::Image:
        // Any known image extension is kept, even one that differs from imageExtension.
        if (IsImageFileExt(CString::FromQString(fileName).GetString()) > 0)
            return chosen;
        // With an empty imageExtension the name stays without one.
        return *imageExtension ? chosen + "." + imageExtension : chosen;
    case Kind::Mp3:
        return EndsWithNoCase(chosen, ".mp3") ? chosen : chosen + ".mp3";
    case Kind::Wave:
        break;
    }
    return EndsWithNoCase(chosen, ".wav") ? chosen : chosen + ".wav";
}

bool CExportFileDialog::OnFileNameOK(const CString& chosen)
{
    const CString path = NormalizePath(m_kind, chosen, m_imageExtension);
    // The dialog has asked about the name as typed, not about the one with
    // the extension added.
    if (path != chosen && QFileInfo::exists(path.ToQString())
        && AfxMessageBox(IDS_FILE_EXISTS_REPLACE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    m_path = path;
    return true;
}

bool CExportFileDialog::Run()
{
    struct Texts
    {
        UINT title, filter;
    };
    const Texts texts = m_kind == Kind::Component ? Texts{IDS_EXPORT_COMPONENT, IDS_COMPONENT_FILTER}
        : m_kind == Kind::Image                   ? Texts{IDS_EXPORT_IMAGE, IDS_EXPORT_IMAGE_FILTER}
        : m_kind == Kind::Mp3                     ? Texts{IDS_EXPORT_MP3, IDS_EXPORT_MP3_FILTER}
                                                  : Texts{IDS_EXPORT_WAVE, IDS_EXPORT_WAVE_FILTER};
    CFileDialogRequest request;
    request.save = true;
    request.parent = m_parent;
    request.title = LoadResString(texts.title);
    request.filter = LoadResString(texts.filter);
    request.defaultName = m_proposedName;
    for (;;) {
        const CString chosen = ShowFileDialog(request);
        // An empty answer is a cancel.
        if (chosen.IsEmpty())
            return false;
        if (OnFileNameOK(chosen))
            return true;
        // After a refused replacement the dialog opens again with the name as the user typed it,
        // without the added extension.
        request.defaultName = chosen;
    }
}
