#pragma once

// One script handed to the ActionScript compiler: a keyframe script, the
// script of a button or movie-clip instance, a movie-clip symbol's #initclip
// script or an ActionScript document. Every message of the compile points
// to its location, which names the script in the compiler pane's Location
// column and leads the user back to it. The text is also written to a
// temporary file of the user's private temporary folder, which the location
// deletes with itself.

#include "model/movie/ItemRef.h"
#include "platform/String.h"

#include <functional>

class QWidget;

class CASSourceLocation : public CItemRef
{
public:
    enum Origin
    {
        Unset = 0,
        InMovie = 1,
        ScriptDocument = 2,
    };

    CASSourceLocation() = default;
    ~CASSourceLocation() override;
    CASSourceLocation(const CASSourceLocation&) = delete;
    CASSourceLocation& operator=(const CASSourceLocation&) = delete;

    // A script held in the movie: an element gives kind 1 for a movie-clip
    // instance, 2 for a button instance and 0 for anything else; a frame
    // without element gives 3; a timeline alone gives 3, marked as the
    // timeline's #initclip script. The text is taken from the model now.
    void Set(CMovieModel* movie, const CTimelineModel* timeline, const CLayerModel* layer, const CFrameModel* frame,
             const CElementInst* element) override;
    // Takes the text in place of the one taken from the model: the part of
    // a frame's script that is compiled on its own.
    bool ReplaceScriptText(const CString& text);
    // The text of an ActionScript document with its title; kind 0.
    bool InitExternal(const CString& fileTitle, const CString& text);
    // Writes the text, its line ends made CR LF, to a new temporary file
    // that the location owns; false (and no file) when it cannot be written.
    bool WriteTempFile(const CString& text);

    int GetKind() const { return m_nKind; }
    int GetOrigin() const { return m_nOrigin; }
    bool IsInitClip() const { return m_bInitClip; }
    const CString& GetFileTitle() const { return m_strFileTitle; }
    // The script as it was taken.
    const CString& GetScriptText() const { return m_scriptText; }
    CString GetTempPath() const { return m_strTempPath; }
    // The Location column's text without the line: "Scene = ..., Layer =
    // ..., Frame = ..., " and the like, or the document's title and " ,".
    CString GetLocationText() const;

    // Shows the script with the caret on line, after making frame (the
    // child frame that was active when the compile began) active again; the
    // user interface installs how.
    virtual void GoTo(QWidget* frame, int line);
    using Navigator = std::function<void(CASSourceLocation& location, QWidget* frame, int line)>;
    static void SetNavigator(Navigator navigator);

private:
    void DeleteTempFile();

    int m_nKind = 0;
    int m_nOrigin = Unset;
    CString m_strFileTitle;
    CString m_strTempPath;
    bool m_bInitClip = false;
    bool m_bOwnsTempFile = false;
    CString m_scriptText;
};
