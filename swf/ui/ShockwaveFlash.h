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
    // What Play, Stop and the target calls asked last; a movie plays when it
    // is loaded.
    bool IsPlaying() const { return m_playing; }
    // BackgroundColor (0x00RRGGBB) shown behind the movie in place of its
    // own; -1 (the start) keeps the movie's. The movie shown is loaded again
    // on the new colour.
    virtual void SetBackgroundColor(int rgb);
    int GetBackgroundColor() const { return m_backgroundColor; }
    // TPlay and TStopPlay of a clip ("/symbol"): the web player runs one
    // clock for the whole movie, so the clip plays or holds with it.
    virtual void TPlay(const CString& target);
    virtual void TStopPlay(const CString& target);
    // TGetPropertyNum: property 5, the clip's total frames, read from the
    // movie's bytes; 0 for another property or an unknown clip.
    virtual double TGetPropertyNum(const CString& target, int property);
    static constexpr int kPropertyTotalFrames = 5;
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
    // A movie set while the control is hidden loads when it shows: a hidden
    // pane starts no web engine.
    void showEvent(QShowEvent* event) override;

private:
    void LoadMovie();

    CRufflePlayerView* m_view;
    CString m_movie;
    QByteArray m_bytes;
    int m_backgroundColor = -1;
    bool m_playing = false;
    bool m_loadPending = false;
    int m_scaleMode = ShowAll;
    bool m_menu = true;
    FSCommandHandler m_onFSCommand;
    std::function<void(const CString&)> m_onError;
};
