#pragma once

// Small steps of a user at the real program's widgets: the mouse and keys
// on a stage, a number typed and committed, an entry chosen in a list or a
// context menu, a colour typed in the shared palette.

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/HexColorEdit.h"
#include "panels/NumberEdit.h"
#include "stage/DrawView.h"
#include "support/ContextMenuPick.h"
#include "support/StageAt100.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <functional>

// The stage at 100 %, movie pixel (0, 0) 10 pixels inside the drawing area.
class StageMouse
{
public:
    bool Attach(CDrawView* stage)
    {
        m_stage = stage;
        return PlaceStageAt100(m_stage, 400) && Focus();
    }
    // Back on the stage after a pane or a dialog took the focus.
    bool Focus()
    {
        // Window activations still queued (a pop-up that closed) come first.
        QCoreApplication::processEvents();
        m_stage->activateWindow();
        m_stage->setFocus();
        return QTest::qWaitFor([&] { return m_stage->hasFocus(); }, 5000);
    }
    // Client pixels of a movie pixel, through the stage's viewport.
    QPoint Client(double mx, double my) const { return StageClient(mx, my); }
    void Send(QEvent::Type type, double x, double y, Qt::MouseButton button)
    {
        const QPoint p = Client(x, y);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, m_stage->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_stage, &event);
    }
    void Drag(double x0, double y0, double x1, double y1)
    {
        Send(QEvent::MouseButtonPress, x0, y0, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i)
            Send(QEvent::MouseMove, x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, x1, y1, Qt::LeftButton);
    }
    void Click(double x, double y)
    {
        Send(QEvent::MouseMove, x, y, Qt::NoButton);
        Send(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
    }
    // A key typed on the stage.
    void Key(char key)
    {
        Focus();
        QTest::keyClick(m_stage, key);
    }

private:
    CDrawView* m_stage = nullptr;
};

// Types the text over the edit's value and commits it with Enter.
inline void TypeNumber(CNumberEdit* edit, const char* text)
{
    edit->window()->activateWindow();
    edit->setFocus();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Steps through the closed list with the arrow keys to the entry, as a user
// picks it from the keyboard; each step is the user's choice.
inline bool ChooseInList(QComboBox* list, int index)
{
    list->setFocus();
    for (int tries = list->count(); list->currentIndex() != index && tries > 0; --tries)
        QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    return list->currentIndex() == index;
}

// Drops the list down with a click, as a list that fills only then needs,
// and picks the entry with the arrow keys and Enter.
inline bool ChooseFromDropDown(QComboBox* list, const QString& entry)
{
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    if (!QTest::qWaitFor([&] { return view->isVisible(); }, 5000))
        return false;
    const int index = list->findText(entry);
    if (index < 0) {
        list->hidePopup();
        return false;
    }
    for (int tries = list->count(); view->currentIndex().row() != index && tries > 0; --tries)
        QTest::keyClick(view, view->currentIndex().row() < index ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    return QTest::qWaitFor([&] { return !view->isVisible(); }, 5000) && list->currentIndex() == index;
}

// Opens a colour palette with its button and types the colour into it.
inline bool PickInPalette(QAbstractButton* opener, const char* hex)
{
    QTest::mouseClick(opener, Qt::LeftButton);
    CColorPalatteDLG* palette = nullptr;
    const auto shown = [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && (palette = dynamic_cast<CColorPalatteDLG*>(window)))
                return true;
        return false;
    };
    if (!QTest::qWaitFor(shown, 5000))
        return false;
    CHexColorEdit* edit = palette->GetHexEdit();
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, hex);
    QTest::keyClick(edit, Qt::Key_Return);
    if (!QTest::qWaitFor([&] { return !palette->isVisible(); }, 5000))
        return false;
    // Its activation and deactivation, still queued, go by now.
    QCoreApplication::processEvents();
    return true;
}

// While it lives, answers each modal dialog of the type once as it shows.
template <class Dialog>
class DialogAnswerer
{
public:
    explicit DialogAnswerer(std::function<void(Dialog*)> answer)
        : m_answer(std::move(answer))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_answered)
                return;
            m_answered = dialog;
            ++m_count;
            m_answer(dialog);
        });
        m_poll.start();
    }
    int Count() const { return m_count; }

private:
    std::function<void(Dialog*)> m_answer;
    QTimer m_poll;
    QPointer<QWidget> m_answered;
    int m_count = 0;
};
