#pragma once

// The web page that the player view shows, behind an interface without web
// engine types: the web engine is large enough that merely loading it costs
// the program a good part of its start-up, so the program loads the page's
// module (and with it the web engine) when the first movie plays.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

struct PlayerPageHooks
{
    std::function<void(bool ok)> loadFinished;
    std::function<void(int exitCode)> processEnded;
    // An event line of the host page: its kind and two arguments.
    std::function<void(const QString& kind, const QString& a, const QString& b)> event;
};

class CPlayerPage
{
public:
    virtual ~CPlayerPage() = default;
    // The page's widget, a child of the parent given at creation.
    virtual QWidget* Widget() = 0;
    virtual void RunJavaScript(const QString& script) = 0;
};

// Makes the page and starts loading the host page from the file; null with
// the reason in error when the web engine cannot be loaded.
std::unique_ptr<CPlayerPage> CreatePlayerPage(QWidget* parent, const QString& hostPage, PlayerPageHooks hooks,
                                              QString* error);
