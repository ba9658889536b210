#pragma once

// The web view that plays SWF movies with Ruffle: the host page and Ruffle's
// files come from a player folder; only local content is ever loaded (the
// movie's bytes are handed to the page). Qt alone, so that the projector's
// player program needs nothing but the Qt run-time. The page, and with it the
// web engine, comes with the first movie (see PlayerPage.h).
//
// The player's trace output arrives through the FSCommand handler as the
// command "trace".

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class CPlayerPage;

class CRufflePlayerView : public QWidget
{
public:
    explicit CRufflePlayerView(const QString& playerFolder, QWidget* parent = nullptr);
    ~CRufflePlayerView() override;

    // Plays the bytes; empty bytes clear the stage. The scale mode is Ruffle's
    // ("showAll", "noScale"); the menu is the player's context menu; a
    // background ("#RRGGBB") replaces the movie's own, none keeps it.
    void Load(const QByteArray& movie, const QString& scale, bool menu, const QString& background = {});
    void Play();
    void Stop();
    bool HasPage() const { return m_page != nullptr; }

    std::function<void(const QString& command, const QString& args)> onFSCommand;
    std::function<void(int width, int height)> onLoaded;
    std::function<void()> onFirstFrame;
    std::function<void(const QString& text)> onError;

private:
    void EnsurePage();
    void RunScript(const QString& script);
    void OnPageEvent(const QString& kind, const QString& a, const QString& b);

    QString m_playerFolder;
    std::unique_ptr<CPlayerPage> m_page;
    bool m_pageReady = false;
    QStringList m_pendingScripts;
};

// The boolean of an FSCommand argument: a number is true when its integer part
// is not 0; any other text unless it is "false" (any case).
bool ParseFSCommandBool(const QString& arg);
