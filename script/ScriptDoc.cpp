/*
 * Holds a script's text between file and views: loading decodes the bytes and remembers whether
 * they had a mark, and saving encodes them with that same flag. The first view stands for the
 * document when the caret or the modified state is concerned.
 */
#include "script/ScriptDoc.h"

#include "platform/Archive.h"
#include "platform/ui/Frames.h"
#include "script/ASView.h"
#include "script/ScriptFile.h"

CScriptDoc::~CScriptDoc()
{
    for (CASView* view : m_views)
        view->ForgetDocument();
}

bool CScriptDoc::OnNewDocument()
{
    m_bUtf8Bom = false;
    return CDocument::OnNewDocument();
}

void CScriptDoc::DeleteContents()
{
    // The mark's flag is left alone; OnNewDocument and loading set it.
    m_text.Empty();
}

void CScriptDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::string bytes = EncodeScriptFile(m_text, m_bUtf8Bom);
        ar.Write(bytes.data(), bytes.size());
        return;
    }
    std::string bytes;
    char buffer[65536];
    // Reading goes on until a read returns 0, so short reads are fine.
    for (size_t read = ar.Read(buffer, sizeof buffer); read > 0; read = ar.Read(buffer, sizeof buffer))
        bytes.append(buffer, read);
    m_text = DecodeScriptFile(bytes, m_bUtf8Bom);
}

bool CScriptDoc::OnSaveDocument(const CString& path)
{
    if (!CDocument::OnSaveDocument(path))
        return false;
    // The views share one text, and with it its modified flag.
    if (CASView* view = GetView())
        view->OnDocumentSaved();
    return true;
}

void CScriptDoc::GoToLine(int line, bool select)
{
    CASView* view = GetView();
    if (!view)
        return;
    // The nearest enclosing child frame is activated before the caret moves.
    for (QWidget* widget = view->parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(widget)) {
            frame->ActivateFrame();
            break;
        }
    }
    view->GoToLine(line, select);
}
