/*
 * Drives the number edit with keys, focus changes and direct calls, and checks what it accepts,
 * stores, shows and announces. The fixture shows a panel with the edit and a neighbour, and its
 * tests call Configure for mode, sign, decimals and range before they enter text. Text arrives
 * either as key clicks, which pass the edit's key filter, or through QLineEdit::setText, which
 * goes round it and so brings commit and validation texts that could not be typed. Tests that
 * expect a message box hold a CMessageBoxCapture while it may appear. The pattern test needs no
 * widget and calls NumberText directly.
 */
#include "panels/NumberEdit.h"
#include "panels/NumberEditBalloon.h"
#include "panels/NumberText.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Holds the arguments of Setup apart from the initial text. The order differs: Setup takes the
// range first, then decimals, mode and sign, so Configure rearranges them.
struct EditSetup
{
    int mode;
    BOOL isSigned;
    int decimals;
    double minimum;
    double maximum;
};

// A panel holding the edit and a neighbour, and a second window standing for
// the stage, so that the focus can leave the panel.
class NumberEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_panel);
        // The panel is the parent of both edits and deletes them, so the fixture keeps plain
        // pointers.
        m_edit = new CNumberEdit(&m_panel);
        m_neighbour = new QLineEdit(&m_panel);
        layout->addWidget(m_edit);
        layout->addWidget(m_neighbour);
        m_panel.show();
        m_panel.activateWindow();
        // Keyboard focus takes effect only in the active window, so the wait has to come before
        // setFocus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_panel));
        m_edit->setFocus();
    }

    void Configure(const EditSetup& setup, const char* initial = "0")
    {
        m_edit->Setup(initial, setup.minimum, setup.maximum, setup.decimals, setup.mode, setup.isSigned);
    }

    // Empties the edit first, so that the key filter judges each key against what has been typed
    // so far and not against the old text. Nothing is committed until the Return key.
    void TypeAndEnter(const QString& text)
    {
        m_edit->selectAll();
        m_edit->del();
        QTest::keyClicks(m_edit, text);
        QTest::keyClick(m_edit, Qt::Key_Return);
    }

    QWidget m_panel;
    CNumberEdit* m_edit = nullptr;
    QLineEdit* m_neighbour = nullptr;
};

const EditSetup kInteger{kNumberModeInteger, FALSE, 0, 0, 1000};
const EditSetup kSignedInteger{kNumberModeInteger, TRUE, 0, -100, 1000};
const EditSetup kDecimal{kNumberModeDecimal, FALSE, 2, 0, 1000};
// The maximum is 2 to the power of 32 minus 1, so any value of eight hex digits is within the
// range.
const EditSetup kHex{kNumberModeHexColor, FALSE, 0, 0, 4294967295.0};
const EditSetup kText{kNumberModeText, FALSE, 0, 0, 0};

TEST_F(NumberEditTest, KeysAcceptedByMode)
{
    struct Case
    {
        EditSetup setup;
        const char* before;
        int selectStart; // -1: caret at the end, no selection
        int selectLength;
        int caret;
        QChar key;
        bool accepted;
    };
    const Case cases[] = {
        {kInteger, "12", -1, 0, 2, '5', true},
        {kInteger, "12", -1, 0, 2, 'a', false},
        {kInteger, "12", -1, 0, 0, '-', false},   // unsigned: no sign
        {kSignedInteger, "12", -1, 0, 0, '-', true},
        {kSignedInteger, "12", -1, 0, 1, '-', false},
        {kSignedInteger, "-12", -1, 0, 0, '+', false},
        {kSignedInteger, "-12", 0, 1, 0, '+', true}, // replaces the selected sign
        {kDecimal, "1.5", -1, 0, 3, '.', false},
        {kDecimal, "15", -1, 0, 1, '.', true},
        {kDecimal, "1.5", 0, 2, 0, '.', true},      // selection covers the point
        {kDecimal, "1.5", 2, 1, 2, '.', false},     // selection after the point
        {kHex, "abcde", -1, 0, 5, 'F', true},
        {kHex, "abcdef", -1, 0, 6, '1', false},     // six digits are enough
        {kHex, "abcdef", 0, 2, 0, '1', true},       // unless a selection is replaced
        {kHex, "#abcde", -1, 0, 6, '1', true},      // "#" does not count
        {kHex, "abc", -1, 0, 3, 'g', false},
        {kHex, "abc", -1, 0, 0, '#', true},
        {kHex, "abc", -1, 0, 1, '#', false},
        {kHex, "#abc", -1, 0, 0, '#', false},
        {kText, "x", -1, 0, 1, '?', true},
    };
    for (const Case& c : cases)
    {
        Configure(c.setup);
        // Calls the base class by name to put the text in place as it stands, without asking
        // whether it could be typed in this mode.
        m_edit->QLineEdit::setText(QString::fromLatin1(c.before));
        if (c.selectStart >= 0)
            m_edit->setSelection(c.selectStart, c.selectLength);
        else
            m_edit->setCursorPosition(c.caret);
        // Acceptance is read from a change of the text, so each accepted key in the table has to
        // alter it. Typing "+" over the selected "-" of "-12" does: the text becomes "+12".
        const QString before = m_edit->text();
        QTest::keyClick(m_edit, c.key.toLatin1());
        EXPECT_EQ(m_edit->text() != before, c.accepted) << c.before << " key " << c.key.toLatin1();
    }
}

TEST_F(NumberEditTest, BackspaceAndControlKeysAlwaysPass)
{
    Configure(kInteger, "123");
    m_edit->setCursorPosition(3);
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    EXPECT_EQ(m_edit->text(), "12");
    // The key is the letter A, which integer mode refuses as text; with Control held it has to
    // work as "select all".
    QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_edit->selectedText(), "12");
}

TEST_F(NumberEditTest, CommittedTextIsNormalised)
{
    struct Case
    {
        EditSetup setup;
        const char* typed;
        const char* stored;
    };
    // Decimals are rounded to the two places of the setup (12.346 becomes 12.35) and lose trailing
    // zeros. Hex values are filled up to six digits behind a "#", and the typed digits keep their
    // case.
    const Case cases[] = {
        {kInteger, "007", "7"},
        {kSignedInteger, "-0", "0"},
        {kSignedInteger, "+5", "5"},
        {kSignedInteger, "-05", "-5"},
        {kDecimal, "12.346", "12.35"},
        {kDecimal, "2.500", "2.5"},
        {kDecimal, "3.000", "3"},
        {kDecimal, "00.5", "0.5"},
        {kDecimal, "100", "100"},
        {kHex, "ff", "#0000ff"},
        {kHex, "#AbC", "#000AbC"},
    };
    for (const Case& c : cases)
    {
        // No row expects "1" as its result, so a commit that merely put the initial text back
        // would be noticed.
        Configure(c.setup, "1");
        TypeAndEnter(QString::fromLatin1(c.typed));
        EXPECT_EQ(m_edit->GetValueText(), c.stored) << c.typed;
        EXPECT_EQ(m_edit->text(), QString::fromLatin1(c.stored)) << c.typed;
    }
}

TEST_F(NumberEditTest, PatternFailuresRestoreSilently)
{
    // The message box handler of the test program fails on any box.
    struct Case
    {
        EditSetup setup;
        const char* typed;
    };
    const Case cases[] = {{kDecimal, "3."}, {kInteger, ""}, {kDecimal, ""}, {kHex, "#"}};
    for (const Case& c : cases)
    {
        Configure(c.setup, "9");
        // Read from the edit instead of assuming "9", because hex mode may show the initial value
        // in its longer form.
        const QString before = m_edit->text();
        QSignalSpy changed(m_edit, &CNumberEdit::valueChanged);
        m_edit->QLineEdit::setText(QString::fromLatin1(c.typed));
        // A text without the mode's form makes Commit return false, puts the earlier text back and
        // sends no signal. This differs from a well-formed number outside the range, which brings
        // up a message.
        EXPECT_FALSE(m_edit->Commit(TRUE, TRUE)) << c.typed;
        EXPECT_EQ(m_edit->text(), before) << c.typed;
        EXPECT_EQ(changed.count(), 0) << c.typed;
    }
}

// The whole text must have each mode's form; a text that only begins or
// ends with one does not.
TEST(NumberTextPatterns, TheWholeTextMustHaveTheModesForm)
{
    struct Case
    {
        int mode;
        bool isSigned;
        const char* text;
        bool matches;
    };
    // Form alone is judged here, not value or range: "042" matches although a commit would shorten
    // such a text, and an empty text matches in text mode but not in decimal mode.
    const Case cases[] = {
        {kNumberModeDecimal, false, "12.50", true},   {kNumberModeDecimal, false, "7", true},
        {kNumberModeDecimal, false, "-7", false},     {kNumberModeDecimal, true, "-7.5", true},
        {kNumberModeDecimal, true, "+0.25", true},    {kNumberModeDecimal, true, "+-1", false},
        {kNumberModeDecimal, false, "3.", false},     {kNumberModeDecimal, false, ".5", false},
        {kNumberModeDecimal, false, "1.2.3", false},  {kNumberModeDecimal, false, "", false},
        {kNumberModeDecimal, false, " 1", false},     {kNumberModeDecimal, false, "1e3", false},
        {kNumberModeDecimal, false, "\xd9\xa3", false}, {kNumberModeInteger, false, "042", true},
        {kNumberModeInteger, false, "4.2", false},    {kNumberModeInteger, true, "-42", true},
        {kNumberModeInteger, true, "-", false},       {kNumberModeInteger, false, "4x", false},
        {kNumberModeHexColor, false, "#00fFaA", true}, {kNumberModeHexColor, false, "c0ffee", true},
        {kNumberModeHexColor, false, "#", false},     {kNumberModeHexColor, false, "##12", false},
        {kNumberModeHexColor, false, "12#", false},   {kNumberModeHexColor, false, "#12g", false},
        {kNumberModeText, false, "", true},           {kNumberModeText, false, "any #text", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::MatchesModePattern(c.mode, c.isSigned, c.text), c.matches)
            << "mode " << c.mode << (c.isSigned ? " signed " : " ") << '"' << c.text << '"';
}

TEST_F(NumberEditTest, PastedHexTestsAllDigitsAndKeepsTheLastSix)
{
    Configure(kHex, "#000000");
    // The range is tested on all eight digits: 0x12345678 is 305419896, below the maximum of
    // 4294967295. Only then is the text cut to its last six digits.
    m_edit->QLineEdit::setText("12345678");
    EXPECT_TRUE(m_edit->Commit(TRUE, TRUE));
    EXPECT_EQ(m_edit->GetValueText(), "#345678");

    CMessageBoxCapture boxes;
    // The same text now fails, since 305419896 is above 0xFFFFFF (16777215), although its last six
    // digits alone would be within the range.
    m_edit->Setup("#000000", 0, 0xFFFFFF, 0, kNumberModeHexColor, FALSE);
    m_edit->QLineEdit::setText("12345678");
    EXPECT_FALSE(m_edit->Commit(TRUE, TRUE));
    EXPECT_EQ(m_edit->text(), "#000000");
}

TEST_F(NumberEditTest, EnterOutOfRangeShowsMessageBoxAndKeepsFocus)
{
    CMessageBoxCapture boxes;
    Configure({kNumberModeInteger, FALSE, 0, 0, 100}, "50");
    QSignalSpy changed(m_edit, &CNumberEdit::valueChanged);
    TypeAndEnter("500");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Please enter a number between 0 and 100.");
    // The mask keeps the icon bits of the message box type and drops the button bits below them.
    EXPECT_EQ(boxes.Requests()[0].type & 0xF0, MB_ICONEXCLAMATION);
    EXPECT_EQ(m_edit->text(), "50");
    // The restored text is selected as a whole, so the next key replaces it.
    EXPECT_EQ(m_edit->selectedText(), "50");
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(NumberEditTest, FocusMovingWithinPanelShowsMessageBox)
{
    CMessageBoxCapture boxes;
    Configure({kNumberModeDecimal, FALSE, 2, 0.01, 120}, "1");
    m_edit->QLineEdit::setText("300");
    // Moving the focus commits the typed 300. The refusal shows the box, restores "1" and takes
    // the focus back to the edit.
    m_neighbour->setFocus();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Please enter a number between 0.01 and 120.");
    EXPECT_EQ(m_edit->text(), "1");
    EXPECT_TRUE(m_edit->hasFocus());
}

TEST_F(NumberEditTest, FocusLeavingPanelShowsBalloon)
{
    QWidget stageHost;
    auto* stage = new QLineEdit(&stageHost);
    // Given before the window is shown, so that the line edit receives the focus once its window
    // becomes active.
    stage->setFocus();
    stageHost.show();
    Configure({kNumberModeInteger, FALSE, 0, 0, 100}, "50");
    m_edit->QLineEdit::setText("500");
    stageHost.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&stageHost));
    ASSERT_NE(m_edit->GetBalloon(), nullptr);
    EXPECT_TRUE(m_edit->GetBalloon()->isVisible());
    EXPECT_EQ(m_edit->GetBalloon()->GetMessage(), "Please enter a number between 0 and 100.");
    EXPECT_EQ(m_edit->GetBalloon()->size(), QSize(220, 70));
    // The old text is back and selected here too, just as after the message box.
    EXPECT_EQ(m_edit->text(), "50");
    EXPECT_EQ(m_edit->selectedText(), "50");
}

TEST_F(NumberEditTest, NotifiesOncePerChangedCommit)
{
    Configure(kDecimal, "5");
    QSignalSpy changed(m_edit, &CNumberEdit::valueChanged);
    // The signal carries this id as its first argument, which is read back below.
    m_edit->SetDlgCtrlID(1103);

    // "5.0" is normalised to "5", which equals the stored value, so the commit counts as no
    // change.
    TypeAndEnter("5.0");
    EXPECT_EQ(changed.count(), 0);

    TypeAndEnter("6");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toUInt(), 1103u);
    EXPECT_FALSE(m_edit->text().contains(QLatin1Char('\r')));

    // With the setting off, a commit notifies even when the value stays at "6".
    m_edit->SetNotifyOnlyOnChange(FALSE);
    TypeAndEnter("6");
    EXPECT_EQ(changed.count(), 2);

    // The program's own setting notifies only when asked.
    m_edit->SetText("7", TRUE, FALSE);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(NumberEditTest, GettersTakeTypedTextAsValue)
{
    Configure(kInteger, "5");
    m_edit->QLineEdit::setText("8");
    // Reading the number takes the typed text over as the value. The Commit that follows therefore
    // succeeds but finds nothing changed and sends no signal.
    EXPECT_EQ(m_edit->GetInt(), 8);
    QSignalSpy changed(m_edit, &CNumberEdit::valueChanged);
    EXPECT_TRUE(m_edit->Commit(TRUE, TRUE));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(NumberEditTest, ProgramSettingWithoutValidation)
{
    Configure(kInteger);
    m_edit->SetDouble(12.0, FALSE, FALSE);
    EXPECT_EQ(m_edit->GetValueText(), "12");
    // Switches the edit to text mode as well, so a number can follow only after another setup, as
    // SetupDouble does below.
    m_edit->SetPlainText("Layer 1");
    EXPECT_EQ(m_edit->GetMode(), kNumberModeText);
    EXPECT_EQ(m_edit->text(), "Layer 1");
    m_edit->SetupDouble(0.25, 0, 1, 2, kNumberModeDecimal, FALSE);
    EXPECT_EQ(m_edit->GetValueText(), "0.25");
}

TEST_F(NumberEditTest, ValidateChecksWithoutStoring)
{
    CMessageBoxCapture boxes;
    Configure({kNumberModeInteger, FALSE, 0, 0, 10}, "5");
    m_edit->QLineEdit::setText("50");
    // With 0 the check stays silent, with 1 it reports the error in a message box. In both cases
    // the typed text stays and the stored value is left alone, even when the check passes, as it
    // does for "7".
    EXPECT_FALSE(m_edit->Validate(0));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(m_edit->Validate(1));
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(m_edit->text(), "50");
    EXPECT_EQ(m_edit->GetValueText(), "5");
    m_edit->QLineEdit::setText("7");
    EXPECT_TRUE(m_edit->Validate(1));
    EXPECT_EQ(m_edit->GetValueText(), "5");
}

} // namespace
