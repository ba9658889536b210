// The status bar's lock-key indicators on an X server: they follow the
// keyboard's lock state, also when another client changes it.

#include "AppFixture.h"

#include "app/LockKeyIndicators.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

// After Qt's headers: Xlib defines names that Qt uses.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

using LockKeys = AppFixture;

TEST_F(LockKeys, IndicatorsFollowTheKeyboardsLocks)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr) << "runs on an X server";
    CLockKeyIndicators* indicators = m_frame->GetLockKeyIndicators();
    ASSERT_NE(indicators, nullptr);
    // A client of its own, as another program would change the locks.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    struct Case
    {
        CLockKeyIndicators::Lock lock;
        unsigned int modifiers;
        const char* text;
    };
    const Case cases[] = {
        {CLockKeyIndicators::CapsLock, LockMask, "CAP"},
        {CLockKeyIndicators::NumLock, XkbKeysymToModifiers(other, XK_Num_Lock), "NUM"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.modifiers, 0u) << c.text;
        QLabel* label = indicators->GetIndicator(c.lock);
        EXPECT_TRUE(label->text().isEmpty()) << c.text << " starts off";
        XkbLockModifiers(other, XkbUseCoreKbd, c.modifiers, c.modifiers);
        XFlush(other);
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() == c.text; }, 5000)) << c.text << " on";
        XkbLockModifiers(other, XkbUseCoreKbd, c.modifiers, 0);
        XFlush(other);
        EXPECT_TRUE(QTest::qWaitFor([&] { return label->text().isEmpty(); }, 5000)) << c.text << " off";
    }
    XCloseDisplay(other);
    EXPECT_TRUE(indicators->GetIndicator(CLockKeyIndicators::ScrollLock)->text().isEmpty());
}

} // namespace
