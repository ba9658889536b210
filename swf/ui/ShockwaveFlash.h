#pragma once

// The SWF player control: a widget that plays SWF files with Ruffle inside a
// web view. Ruffle's files and the host page come from the player folder
// ("Player" in the program folder). Only local content is ever loaded: the
// movie's bytes are handed to the page, which never fetches anything else.
//
// The player's trace output arrives through the FSCommand handler as the
// command "trace", the way a test movie reports its trace calls.

#include "platform/String.h"

#include <QWidget>

#include <functional>

class QWebEngineView;

class CShockwaveflash : public QWidget
{
public:
    // ScaleMode values.
    enum ScaleMode { ShowAll = 0, NoScale = 3 };

    using FSCommandHandler = std::function<void(const CString& command, const CString& args)>;

    explicit CShockwaveflash(QWidget* parent = nullptr);
    ~CShockwaveflash() override;

    // Movie: the file to play; a path that names no readable file clears the
    // stage (the preview sets "not preview").
    virtual void SetMovie(const CString& path);
    const CString& GetMovie() const { return m_movie; }
    virtual void Play();
    virtual void Stop();
    // Scale mode and menu take effect at the next movie loaded.
    virtual void SetScaleMode(int mode) { m_scaleMode = mode; }
    int GetScaleMode() const { return m_scaleMode; }
    virtual void SetMenu(bool show) { m_menu = show; }
    bool GetMenu() const { return m_menu; }

    void SetFSCommandHandler(FSCommandHandler handler) { m_onFSCommand = std::move(handler); }
    // Called when the movie's first frame has been drawn.
    void SetFirstFrameHandler(std::function<void()> handler) { m_onFirstFrame = std::move(handler); }
    // Called with a text when the player cannot play the movie.
    void SetErrorHandler(std::function<void(const CString&)> handler) { m_onError = std::move(handler); }

    // The folder of Ruffle's files and the host page.
    static void SetPlayerFolder(const CString& folder);
    static CString GetPlayerFolder();
    // Ruffle's script is in the player folder.
    static bool IsPlayerInstalled();

protected:
    void FireFSCommand(const CString& command, const CString& args);

private:
    class CPlayerPage;
    void EnsureView();
    void RunScript(const QString& script);
    void OnPageEvent(const QString& kind, const QString& a, const QString& b);

    QWebEngineView* m_view = nullptr;
    CPlayerPage* m_page = nullptr;
    bool m_pageReady = false;
    QStringList m_pendingScripts;
    CString m_movie;
    int m_scaleMode = ShowAll;
    bool m_menu = true;
    FSCommandHandler m_onFSCommand;
    std::function<void()> m_onFirstFrame;
    std::function<void(const CString&)> m_onError;
};
