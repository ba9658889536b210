#include "app/LockKeyIndicators.h"

#include "app/AppStrings.h"
#include "platform/StringTable.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QStatusBar>

// After Qt's headers: Xlib defines names that Qt uses.
#include <X11/XKBlib.h>

struct CLockKeyIndicators::CDisplay
{
    Display* display = nullptr;
    // The first event code of the keyboard extension.
    int eventBase = 0;
    Atom names[LockCount] = {};
};

namespace {

constexpr const char* kIndicatorNames[CLockKeyIndicators::LockCount] = {"Caps Lock", "Num Lock", "Scroll Lock"};
constexpr UINT kIndicatorTexts[CLockKeyIndicators::LockCount] = {IDS_INDICATOR_CAPS, IDS_INDICATOR_NUM,
                                                                 IDS_INDICATOR_SCRL};

} // namespace

std::unique_ptr<CLockKeyIndicators> CLockKeyIndicators::Create(QStatusBar* statusBar)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return nullptr;
    auto display = std::make_unique<CDisplay>();
    display->display = x11->display();
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(display->display, &opcode, &display->eventBase, &errorBase, &major, &minor))
        return nullptr;
    // Every change of an indicator's state, by this program's keys or any
    // other's.
    XkbSelectEventDetails(display->display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                          XkbAllIndicatorsMask);
    for (int lock = 0; lock < LockCount; ++lock)
        display->names[lock] = XInternAtom(display->display, kIndicatorNames[lock], False);
    XFlush(display->display);
    return std::unique_ptr<CLockKeyIndicators>(new CLockKeyIndicators(std::move(display), statusBar));
}

CLockKeyIndicators::CLockKeyIndicators(std::unique_ptr<CDisplay> display, QStatusBar* statusBar)
    : m_display(std::move(display))
{
    for (int lock = 0; lock < LockCount; ++lock) {
        const QString text = LoadResString(kIndicatorTexts[lock]).ToQString();
        auto* label = new QLabel(statusBar);
        label->setObjectName(QString::fromUtf8(kIndicatorNames[lock]));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + label->fontMetrics().averageCharWidth());
        statusBar->addPermanentWidget(label);
        m_labels[lock] = label;
    }
    Refresh();
    QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
}

CLockKeyIndicators::~CLockKeyIndicators()
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->removeNativeEventFilter(this);
}

void CLockKeyIndicators::Refresh()
{
    for (int lock = 0; lock < LockCount; ++lock) {
        Bool on = False;
        // A keyboard without the indicator shows it off.
        if (!XkbGetNamedIndicator(m_display->display, m_display->names[lock], nullptr, &on, nullptr, nullptr))
            on = False;
        const QString text = on ? LoadResString(kIndicatorTexts[lock]).ToQString() : QString();
        if (m_labels[lock]->text() != text)
            m_labels[lock]->setText(text);
    }
}

bool CLockKeyIndicators::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    // An extension event: its code, then the extension's own kind.
    const auto* bytes = static_cast<const unsigned char*>(message);
    if ((bytes[0] & 0x7f) == m_display->eventBase && bytes[1] == XkbIndicatorStateNotify)
        Refresh();
    return false;
}
