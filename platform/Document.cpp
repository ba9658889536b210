#include "platform/Document.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"

#include <mutex>

namespace {

std::mutex g_documentMutex;
CDocument* g_activeDocument = nullptr;
SaveAsChooser g_saveAsChooser;

} // namespace

CDocument::~CDocument()
{
    std::lock_guard<std::mutex> lock(g_documentMutex);
    if (g_activeDocument == this)
        g_activeDocument = nullptr;
}

void CDocument::SetPathName(const CString& path)
{
    m_pathName = path;
    SetTitle(GetPathFileName(path.GetString()));
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    m_pathName.Empty();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const CString& path)
{
    // A save of this file that was killed left its hidden part file beside
    // it; the file itself is whole.
    RemoveSaveLeftovers(path);
    try {
        CFile file(path.GetString(), CFile::modeRead | CFile::shareDenyWrite);
        DeleteContents();
        // Dirty while loading, so that a half-read document is never taken
        // for a saved one.
        SetModifiedFlag(true);
        CArchive ar(&file, CArchive::load);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const CException& error) {
        ReportSaveLoadException(path, error, false);
        DeleteContents();
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const CString& path)
{
    try {
        WriteFileReplacing(path, [this](CFile& file) {
            CArchive ar(&file, CArchive::store);
            Serialize(ar);
            ar.Close();
        });
    } catch (const CException& error) {
        ReportSaveLoadException(path, error, true);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const CString name = m_pathName.IsEmpty() ? m_title : GetPathFileName(m_pathName.GetString());
    switch (AfxMessageBox(FormatResString(IDS_DOC_ASK_TO_SAVE, name.GetString()).GetString(),
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return false;
    case IDYES: return DoFileSave();
    default: return true;
    }
}

void CDocument::Serialize(CArchive&)
{
}

bool CDocument::DoSave(const CString& path, bool replace)
{
    CString target = path;
    if (target.IsEmpty()) {
        SaveAsChooser chooser;
        {
            std::lock_guard<std::mutex> lock(g_documentMutex);
            chooser = g_saveAsChooser;
        }
        if (!chooser)
            return false;
        target = chooser(*this);
        if (target.IsEmpty())
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    if (replace)
        SetPathName(target);
    return true;
}

bool CDocument::DoFileSave()
{
    return DoSave(m_pathName);
}

void CDocument::ReportSaveLoadException(const CString& path, const std::exception& error, bool saving)
{
    const CString text =
        FormatResString(saving ? IDS_DOC_FAILED_TO_SAVE : IDS_DOC_FAILED_TO_OPEN, path.GetString(), error.what());
    AfxMessageBox(text.GetString(), MB_ICONEXCLAMATION);
}

CDocument* GetActiveDocument()
{
    std::lock_guard<std::mutex> lock(g_documentMutex);
    return g_activeDocument;
}

void SetActiveDocument(CDocument* document)
{
    std::lock_guard<std::mutex> lock(g_documentMutex);
    g_activeDocument = document;
}

void SetSaveAsChooser(SaveAsChooser chooser)
{
    std::lock_guard<std::mutex> lock(g_documentMutex);
    g_saveAsChooser = std::move(chooser);
}
