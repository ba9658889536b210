#include "swf/export/ASSourceLocation.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "quintrel/Quintrel.h"
#include "swf/export/ScriptLocationStrings.h"

#include <cstdio>

namespace {

CASSourceLocation::Navigator& LocationNavigator()
{
    static CASSourceLocation::Navigator navigator;
    return navigator;
}

// Every line end becomes CR LF exactly once: lone LF and lone CR gain their
// partner, an existing CR LF stays.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

CASSourceLocation::~CASSourceLocation()
{
    DeleteTempFile();
}

void CASSourceLocation::DeleteTempFile()
{
    if (m_bOwnsTempFile && !m_strTempPath.IsEmpty())
        std::remove(m_strTempPath.GetString());
    m_strTempPath.Empty();
    m_bOwnsTempFile = false;
}

void CASSourceLocation::Set(CMovieModel* movie, const CTimelineModel* timeline, const CLayerModel* layer,
                            const CFrameModel* frame, const CElementInst* element)
{
    CItemRef::Set(movie, timeline, layer, frame, element);
    m_nOrigin = InMovie;
    m_bInitClip = false;
    DeleteTempFile();
    if (element) {
        const int shown = element->GetKind();
        m_nKind = shown == CElementRef::MovieClip ? MovieClipHandler : shown == CElementRef::Button ? ButtonHandler : 0;
    } else if (frame) {
        m_nKind = FrameScript;
    } else if (timeline) {
        m_nKind = FrameScript;
        m_bInitClip = true;
    } else {
        m_nKind = 0;
    }
    if (m_bInitClip)
        m_scriptText = timeline->m_initScript;
    else if (m_nKind == MovieClipHandler || m_nKind == ButtonHandler)
        m_scriptText = element->m_instanceScript;
    else if (m_nKind == FrameScript)
        m_scriptText = frame->m_actions;
    else
        m_scriptText.Empty();
    WriteTempFile(m_scriptText);
}

bool CASSourceLocation::ReplaceScriptText(const CString& text)
{
    m_scriptText = text;
    return WriteTempFile(text);
}

bool CASSourceLocation::InitExternal(const CString& fileTitle, const CString& text)
{
    m_nOrigin = ScriptDocument;
    m_strFileTitle = fileTitle;
    return ReplaceScriptText(text);
}

bool CASSourceLocation::WriteTempFile(const CString& text)
{
    DeleteTempFile();
    // Created exclusively in the private folder: nobody else can plant or
    // read it, and the compiler never looks for classes beside it. Without
    // that folder there is no file (never one in the working folder).
    const CString folder = GetTempDir();
    if (folder.IsEmpty())
        return false;
    const CString path = CreateUniqueTempFile(folder.GetString(), "~as", "tmp");
    if (path.IsEmpty())
        return false;
    m_strTempPath = path;
    m_bOwnsTempFile = true;
    const std::string bytes = WithCrLf(text.Str());
    std::FILE* file = std::fopen(path.GetString(), "wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = file && std::fclose(file) == 0;
    if (written && closed)
        return true;
    DeleteTempFile();
    return false;
}

CString CASSourceLocation::GetLocationText() const
{
    if (m_nOrigin != InMovie) {
        CString text;
        text.Format("%s ,", m_strFileTitle.GetString());
        return text;
    }
    const CTimelineModel* timeline = GetTimeline();
    const CLayerModel* layer = GetLayer();
    const CElementInst* element = GetElement();
    const CString timelineName = timeline ? timeline->m_name : CString();
    const CString layerName = layer ? layer->m_name : CString();
    const bool scene = GetTimelineKind() == CTimelineModel::Scene;
    if (m_bInitClip)
        return FormatResString(IDS_LOCATION_INITCLIP, timelineName.GetString());
    if (m_nKind == MovieClipHandler || m_nKind == ButtonHandler)
        return FormatResString(scene ? IDS_LOCATION_SCENE_INSTANCE : IDS_LOCATION_SYMBOL_INSTANCE,
                               timelineName.GetString(), layerName.GetString(), GetFrameNumber(),
                               element ? element->m_instanceName.GetString() : "");
    if (m_nKind == FrameScript)
        return FormatResString(scene ? IDS_LOCATION_SCENE_FRAME : IDS_LOCATION_SYMBOL_FRAME, timelineName.GetString(),
                               layerName.GetString(), GetFrameNumber());
    return CString();
}

void CASSourceLocation::GoTo(QWidget* frame, int line)
{
    if (LocationNavigator())
        LocationNavigator()(*this, frame, line);
}

void CASSourceLocation::SetNavigator(Navigator navigator)
{
    LocationNavigator() = std::move(navigator);
}
