#pragma once

// The status bar's caps lock, num lock and scroll lock indicators. They show
// the keyboard's lock state where the platform tells it: X11's keyboard
// extension (XKB) names the keyboard's indicators and reports each change to
// them, whichever program made it. Elsewhere (Wayland, offscreen) there are
// no indicators, since Qt reports no lock state.

#include <QAbstractNativeEventFilter>

#include <memory>

class QLabel;
class QStatusBar;

class CLockKeyIndicators : public QAbstractNativeEventFilter
{
public:
    enum Lock
    {
        CapsLock,
        NumLock,
        ScrollLock,
        LockCount
    };

    // The indicators at the right of the status bar, or null where the
    // platform tells no lock state.
    static std::unique_ptr<CLockKeyIndicators> Create(QStatusBar* statusBar);
    ~CLockKeyIndicators() override;

    // Shows its text while the lock is on, and keeps its width while off.
    QLabel* GetIndicator(Lock lock) const { return m_labels[lock]; }
    // Reads the keyboard's indicators.
    void Refresh();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct CDisplay;
    CLockKeyIndicators(std::unique_ptr<CDisplay> display, QStatusBar* statusBar);

    std::unique_ptr<CDisplay> m_display;
    QLabel* m_labels[LockCount] = {};
};
