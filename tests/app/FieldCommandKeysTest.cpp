// The menus' keys pressed while a text field of the main window has the
// focus, as a user presses them: each reaches its command, except the keys
// the field edits with (typing, its undo, redo and clipboard), which stay
// the field's. It runs on X11, whose key bindings give a field Ctrl+E.

#include "AppFixture.h"

#include "panels/NumberEdit.h"
#include "platform/ui/FileDialogs.h"
#include "resources/AppCommands.h"
#include "resources/AppMenus.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// Takes the command actions' shortcut events and notes whose they were,
// without running the commands.
class CShortcutRecorder : public QObject
{
public:
    // Qt sends a Shortcut event to the action that owns the key, so the filter has to sit on the
    // actions, not on the field. The recorder keeps its own copy of the map, and the destructor
    // takes the filter off the same actions.
    explicit CShortcutRecorder(const std::map<QAction*, UINT>& actions) : m_actions(actions)
    {
        for (const auto& [action, id] : m_actions)
            action->installEventFilter(this);
    }
    ~CShortcutRecorder() override
    {
        for (const auto& [action, id] : m_actions)
            action->removeEventFilter(this);
    }

    // Hands over the ids noted since the last call and leaves the list empty, so that each key
    // press is judged by itself.
    std::vector<UINT> TakeReached() { return std::exchange(m_reached, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        m_reached.push_back(m_actions.at(static_cast<QAction*>(watched)));
        // Eating the event keeps the action from triggering, so no command can open a dialog or
        // move the focus halfway through the key table.
        return true;
    }

private:
    std::map<QAction*, UINT> m_actions;
    std::vector<UINT> m_reached;
};

class FieldCommandKeys : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_frame->show();
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
        m_app->OnNewProject();
    }
    void TearDown() override
    {
        // The export test's handler refers to a vector in that test's body, which is gone by now,
        // so it is dropped before the base class takes its own steps.
        SetFileDialogHandler({});
        AppFixture::TearDown();
    }

    // The Properties pane's first number field that takes typing.
    CNumberEdit* PropertiesField() const
    {
        // Hidden, disabled and read-only fields are passed over, since they do not take typing.
        // The result is null when no field qualifies; the tests assert on that.
        for (CNumberEdit* edit : m_frame->GetPaneWindow(IDP_PROPERTIES)->findChildren<CNumberEdit*>())
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                return edit;
        return nullptr;
    }

    static void Focus(QWidget* field)
    {
        // A floating pane is a window of its own, and setFocus makes a widget the application's
        // focus widget only once its window is active, hence the activation first and the wait
        // after. A failed ASSERT leaves this function only; the calling test goes on.
        field->activateWindow();
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }));
    }
};

TEST_F(FieldCommandKeys, CtrlEInAPropertiesFieldExportsTheMovie)
{
    std::vector<CFileDialogRequest> requests;
    SetFileDialogHandler([&](const CFileDialogRequest& request) {
        requests.push_back(request);
        return std::vector<CString>();
    });
    CNumberEdit* field = PropertiesField();
    ASSERT_NE(field, nullptr);
    Focus(field);
    QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_TRUE(requests[0].filter.Find("*.swf") >= 0) << requests[0].filter.GetString();
}

TEST_F(FieldCommandKeys, EveryMenuKeyReachesItsCommandButTheFieldsEditingKeys)
{
    size_t keyCount = 0;
    const AcceleratorEntry* keys = GetMainAccelerators(keyCount);
    std::map<QAction*, UINT> actions;
    for (size_t i = 0; i < keyCount; ++i)
        actions[m_frame->CommandAction(keys[i].id)] = keys[i].id;
    // Typing, and the field's own undo, redo and clipboard.
    auto fieldKeeps = [](const QKeySequence& sequence) {
        const QKeyCombination key = sequence[0];
        const Qt::KeyboardModifiers mods = key.keyboardModifiers();
        // Qt's keys that stand for no character start at Key_Escape, so Shift+A counts as typing
        // while Shift+F2 does not. Other keys go on to the platform's bindings below, where one
        // action can have several.
        if (mods == Qt::ShiftModifier && key.key() < Qt::Key_Escape)
            return true;
        for (const QKeySequence::StandardKey own : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                                                    QKeySequence::Copy, QKeySequence::Paste})
            if (QKeySequence::keyBindings(own).contains(sequence))
                return true;
        return false;
    };

    QDockWidget* properties = m_frame->GetPane(IDP_PROPERTIES);
    ASSERT_NE(properties, nullptr);
    auto* zoom = m_frame->MDIGetActive()->findChild<QComboBox*>(QStringLiteral("ZoomCombo"));
    ASSERT_NE(zoom, nullptr);
    const struct
    {
        const char* field;
        // The field is looked up when its row is reached, because the last row floats the pane
        // first.
        std::function<QWidget*()> focus;
    } fields[] = {
        {"a number field of the Properties pane", [&] { return PropertiesField(); }},
        {"the movie window's zoom box", [&] { return zoom; }},
        {"a number field of the Properties pane floating", [&] {
             properties->setFloating(true);
             EXPECT_TRUE(QTest::qWaitForWindowExposed(properties));
             return PropertiesField();
         }},
    };
    for (const auto& row : fields) {
        SCOPED_TRACE(row.field);
        QWidget* field = row.focus();
        ASSERT_NE(field, nullptr);
        Focus(field);
        CShortcutRecorder recorder(actions);
        for (size_t i = 0; i < keyCount; ++i) {
            const QKeySequence sequence(QString::fromUtf8(keys[i].key), QKeySequence::PortableText);
            SCOPED_TRACE(keys[i].key);
            // Whether the command is enabled here is not what is looked at.
            m_frame->CommandAction(keys[i].id)->setEnabled(true);
            QTest::keyClick(field, sequence[0].key(), sequence[0].keyboardModifiers());
            const std::vector<UINT> reached = recorder.TakeReached();
            // A key the field keeps must reach no command. Another key must reach its own command
            // once: a second id in the list fails just as an empty list does.
            if (fieldKeeps(sequence))
                EXPECT_TRUE(reached.empty());
            else
                EXPECT_EQ(reached, std::vector<UINT>{keys[i].id});
            // If a key moved the focus, the remaining keys would be tried on some other widget, so
            // the test stops here.
            ASSERT_EQ(QApplication::focusWidget(), field);
        }
    }
}

} // namespace
