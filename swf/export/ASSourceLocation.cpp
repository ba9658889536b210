#include "swf/export/ASSourceLocation.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Paths.h"
#include "quintrel/Quintrel.h"

#include <cstdio>

CASSourceLocation::~CASSourceLocation()
{
    RemoveScriptFile();
}

void CASSourceLocation::RemoveScriptFile()
{
    if (!m_scriptPath.IsEmpty())
        std::remove(m_scriptPath.GetString());
    m_scriptPath.Empty();
}

void CASSourceLocation::Set(CMovieModel* movie, const CTimelineModel* timeline, const CLayerModel* layer,
                            const CFrameModel* frame, const CElementInst* element)
{
    CItemRef::Set(movie, timeline, layer, frame, element);
    m_initClip = false;
    if (element) {
        m_scriptKind = element->GetKind() == CElementRef::Button ? ButtonHandler : MovieClipHandler;
        m_scriptText = element->m_instanceScript;
    } else if (frame) {
        m_scriptKind = FrameScript;
        m_scriptText = frame->m_actions;
    } else {
        m_scriptKind = FrameScript;
        m_initClip = true;
        m_scriptText = timeline ? timeline->m_initScript : CString();
    }
    RemoveScriptFile();
    m_scriptPath = CreateUniqueTempFile(nullptr, "script", "as");
    if (m_scriptPath.IsEmpty())
        return;
    std::FILE* file = std::fopen(m_scriptPath.GetString(), "wb");
    const size_t length = size_t(m_scriptText.GetLength());
    const bool written = file && std::fwrite(m_scriptText.GetString(), 1, length, file) == length;
    const bool closed = file && std::fclose(file) == 0;
    if (!written || !closed)
        RemoveScriptFile();
}
