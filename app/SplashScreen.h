#pragma once

// The start-up picture with a one-line status text under way. The
// application drives it between its start-up steps; each step's text is
// painted at once. Widgets live on the user-interface thread only, so the
// window does too, and the slow steps of start-up run elsewhere while the
// event loop keeps the window painted.

#include "platform/String.h"
#include "platform/Types.h"

#include <QImage>
#include <QPoint>
#include <QPointer>

class QProgressBar;
class QTimer;
class QWidget;

class CSplashScreen
{
public:
    CSplashScreen();
    ~CSplashScreen();
    CSplashScreen(const CSplashScreen&) = delete;
    CSplashScreen& operator=(const CSplashScreen&) = delete;

    // Keeps the first image it is given.
    void SetImage(const QImage& image);
    // Before the first progress: whether a progress bar is drawn.
    void EnableProgressBar(bool show) { m_showProgressBar = show; }
    void SetTextPosition(int x, int y) { m_textPosition = QPoint(x, y); }

    // Shows the window centred on the screen under the mouse; nothing
    // without an image.
    void Start();
    // The progress in percent and, when the id has a text, the status
    // text, painted now. Stops a running animation.
    void SetProgress(int percent, UINT textId);
    // Moves the progress from start to end, one step a second; a duration
    // below one second counts as one.
    void AnimateProgress(int start, int end, int seconds);
    // Closes the window; harmless when not started.
    void Stop();

    bool IsRunning() const { return m_window; }
    QWidget* GetWindow() const { return m_window; }
    const CString& GetStatusText() const { return m_statusText; }
    int GetProgress() const;

private:
    friend class CSplashWindow;
    void OnAnimationStep();

    QImage m_image;
    QPointer<QWidget> m_window;
    QPointer<QProgressBar> m_progressBar;
    QTimer* m_timer = nullptr;
    CString m_statusText;
    QPoint m_textPosition;
    bool m_showProgressBar = true;
    int m_progress = 0;
    int m_step = 0;
    int m_stepsLeft = 0;
};

// The start-up picture: 510 x 360 pixels with room for the status text at
// (18, 327).
QImage MakeSplashImage();
