#pragma once

// Where a compiled script lives: the movie, timeline, layer, frame and
// element it belongs to, its compiler kind and its text. Every compiler
// message that the script produces refers to its location, so that the
// compiler pane can lead the user back to it. The text is also written to a
// temporary file that the location owns (the compiler pane opens it).

#include "model/movie/ItemRef.h"
#include "platform/String.h"

class CASSourceLocation : public CItemRef
{
public:
    CASSourceLocation() = default;
    ~CASSourceLocation() override;
    CASSourceLocation(const CASSourceLocation&) = delete;
    CASSourceLocation& operator=(const CASSourceLocation&) = delete;

    // An element gives kind 1 for a movie-clip instance and 2 for a button
    // instance; a frame without element gives 3; a timeline alone gives 3,
    // marked as the timeline's #initclip script.
    void Set(CMovieModel* movie, const CTimelineModel* timeline, const CLayerModel* layer, const CFrameModel* frame,
             const CElementInst* element) override;

    int GetScriptKind() const { return m_scriptKind; }
    bool IsInitClip() const { return m_initClip; }
    const CString& GetScriptText() const { return m_scriptText; }
    // The temporary file holding the text; empty when it could not be made.
    const CString& GetScriptPath() const { return m_scriptPath; }

private:
    void RemoveScriptFile();

    int m_scriptKind = 0;
    bool m_initClip = false;
    CString m_scriptText;
    CString m_scriptPath;
};
