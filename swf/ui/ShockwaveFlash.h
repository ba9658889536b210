#pragma once

// The SWF player control that the preview window and the library's symbol
// previews drive by its dispatch members (Movie, Play, Stop, Zoom, ScaleMode,
// Menu) and that reports the movie's FSCommand calls. It plays in a Ruffle
// web view whose files are in the player folder ("Player" in the program
// folder). The player's trace output arrives as the FSCommand "trace".

#include "platform/String.h"

#include <QWidget>

#include <functional>

class CRufflePlayerView;

class CShockwaveflash : public QWidget
{
public:
    // ScaleMode values.
    enum ScaleMode { ShowAll = 0, NoScale = 3 };

    using FSCommandHandler = std::function<void(const CString& command, const CString& args)>;

    explicit CShockwaveflash(QWidget* parent = nullptr);

    // Movie: the file to play; a path that names no readable file clears the
    // stage (the preview sets "not preview").
    virtual void SetMovie(const CString& path);
    const CString& GetMovie() const { return m_movie; }
    virtual void Play();
    virtual void Stop();
    // Zoom 0 shows the whole movie (the show-all scale mode); other factors
    // are not offered. Takes effect at the next movie loaded.
    virtual void Zoom(int factor);
    // Scale mode and menu take effect at the next movie loaded.
    virtual void SetScaleMode(int mode) { m_scaleMode = mode; }
    int GetScaleMode() const { return m_scaleMode; }
    virtual void SetMenu(bool show) { m_menu = show; }
    bool GetMenu() const { return m_menu; }

    void SetFSCommandHandler(FSCommandHandler handler) { m_onFSCommand = std::move(handler); }
    // Called when the movie's first frame has been drawn.
    void SetFirstFrameHandler(std::function<void()> handler);
    // Called with the reason when a movie cannot be played (the player is
    // not installed, its page did not load, the movie is not a movie).
    void SetErrorHandler(std::function<void(const CString&)> handler);

    // The folder of Ruffle's files and the host page.
    static void SetPlayerFolder(const CString& folder);
    static CString GetPlayerFolder();
    // Ruffle's script is in the player folder.
    static bool IsPlayerInstalled();

protected:
    void FireFSCommand(const CString& command, const CString& args);

private:
    CRufflePlayerView* m_view;
    CString m_movie;
    int m_scaleMode = ShowAll;
    bool m_menu = true;
    FSCommandHandler m_onFSCommand;
    std::function<void(const CString&)> m_onError;
};
