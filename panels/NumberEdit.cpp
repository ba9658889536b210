/*
 * Takes typed or programmed text through one gate, SetText, which picks a path by mode and by
 * whether to validate. Accepted text goes to StoreFormatted or StoreRaw, which update m_valueText,
 * show it and then notify. The key filter only limits single typed characters; pattern and range
 * are judged at commit, on Enter or focus loss. A refused commit shows m_valueText again, so that
 * field must hold the text to fall back to.
 */
#include "panels/NumberEdit.h"

#include "panels/NumberEditBalloon.h"
#include "panels/PanelStrings.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <climits>
#include <cstdlib>

namespace {

// Integer bounds for the range message's "%d" fields.
int MessageBound(double bound)
{
    // Converting a double outside the int range is undefined, so the bound is clamped first: the
    // default maximum 4294967295 is reported as 2147483647.
    if (bound >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (bound <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(bound);
}

CString DecimalBound(double bound)
{
    CString text;
    text.Format("%f", bound);
    return NumberText::TrimNumber(text);
}

bool IsAsciiDigit(QChar ch)
{
    // Compares with the ASCII range because QChar::isDigit also accepts digits of other scripts.
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool IsHexDigit(QChar ch)
{
    return IsAsciiDigit(ch) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('f'))
        || (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'));
}

} // namespace

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    // Matches the initial m_valueText, so committing an untouched edit finds no change.
    QLineEdit::setText(QStringLiteral("0"));
}

CNumberEdit::~CNumberEdit() = default;

// Limits and mode must be in place before SetText, which reads them. A hex colour is never signed,
// whatever the caller passes. The text is stored unchecked and without a signal.
void CNumberEdit::Setup(const CString& text, double minimum, double maximum, int decimals, int mode, BOOL isSigned)
{
    m_minimum = minimum;
    m_decimals = decimals;
    m_maximum = maximum;
    m_mode = mode;
    m_signed = mode == kNumberModeHexColor ? FALSE : isSigned;
    SetText(text, FALSE, FALSE);
}

void CNumberEdit::SetupDouble(double value, double minimum, double maximum, int decimals, int mode, BOOL isSigned)
{
    CString text;
    // "%f" keeps six decimals; finer digits of the value are lost here.
    text.Format("%f", value);
    Setup(text, minimum, maximum, decimals, mode, isSigned);
}

BOOL CNumberEdit::SetText(const CString& text, BOOL validate, BOOL notify)
{
    if (m_mode == kNumberModeText)
    {
        StoreRaw(text, notify);
        return TRUE;
    }
    // The decimal pattern is tried in the integer and hex modes too, and a text that does not
    // match is stored as it came. The result is FALSE although the text was stored.
    if (!validate)
    {
        if (NumberText::MatchesDecimalPattern(m_signed, text))
            StoreFormatted(text, notify);
        else
            StoreRaw(text, notify);
        return FALSE;
    }
    // A text of the wrong form is replaced by the stored one without any message; only a range
    // failure is reported.
    if (!NumberText::MatchesModePattern(m_mode, m_signed, text))
    {
        Show(m_valueText);
        return FALSE;
    }
    // The range is tested on the rounded value, the one that gets stored. With two decimals and a
    // range of 0.01 to 120, 120.004 becomes 120.00 and passes, while 0.004 becomes 0.00 and is
    // refused.
    const CString checked = m_mode == kNumberModeDecimal ? NumberText::RoundToDecimals(text, m_decimals) : text;
    if (NumberText::InRange(m_mode, checked, m_minimum, m_maximum))
    {
        StoreFormatted(checked, notify);
        return TRUE;
    }
    // Enter in the edit, or the focus gone to a neighbour in the same panel:
    // a message box; the focus gone elsewhere (the stage): a balloon.
    const QWidget* focus = QApplication::focusWidget();
    // After Enter the focus is still on this edit, which counts as the same panel and gives 1; no
    // focus widget at all gives 2.
    RefuseOutOfRange(focus && focus->parentWidget() == parentWidget() ? 1 : 2);
    return FALSE;
}

BOOL CNumberEdit::SetInt(int value, BOOL validate, BOOL notify)
{
    CString text;
    text.Format("%d", value);
    return SetText(text, validate, notify);
}

BOOL CNumberEdit::SetDouble(double value, BOOL validate, BOOL notify)
{
    CString text;
    text.Format("%f", value);
    return SetText(text, validate, notify);
}

void CNumberEdit::SetPlainText(const CString& text)
{
    m_valueText = text;
    // Set before SetText, which would otherwise treat the text as a number. The edit stays in text
    // mode until the next Setup.
    m_mode = kNumberModeText;
    SetText(text, FALSE, FALSE);
}

BOOL CNumberEdit::Commit(BOOL validate, BOOL notify)
{
    return SetText(CString::FromQString(text()), validate, notify);
}

// Unlike SetText, this leaves the refused text in the edit for correction. A text of the wrong
// form fails without a message, whatever messageKind is.
BOOL CNumberEdit::Validate(int messageKind)
{
    if (m_mode == kNumberModeText)
        return TRUE;
    const CString typed = CString::FromQString(text());
    if (!NumberText::MatchesModePattern(m_mode, m_signed, typed))
        return FALSE;
    const CString checked = m_mode == kNumberModeDecimal ? NumberText::RoundToDecimals(typed, m_decimals) : typed;
    if (NumberText::InRange(m_mode, checked, m_minimum, m_maximum))
        return TRUE;
    if (messageKind != 0)
    {
        ShowRangeMessage(messageKind);
        setFocus();
        selectAll();
    }
    return FALSE;
}

int CNumberEdit::GetInt()
{
    // atoi stops at the first character that is no digit: "12.7" gives 12 and an empty edit gives
    // 0.
    return std::atoi(GetText());
}

double CNumberEdit::GetDouble()
{
    return std::atof(GetText());
}

CString CNumberEdit::GetText()
{
    // Overwrites the stored text without a check or a signal, so a later commit of the same text
    // counts as unchanged. GetValueText reads the stored text without this effect.
    m_valueText = CString::FromQString(text());
    return m_valueText;
}

void CNumberEdit::NotifyValueChanged()
{
    emit valueChanged(m_controlId);
}

void CNumberEdit::StoreFormatted(CString text, BOOL notify)
{
    if (m_mode != kNumberModeHexColor)
        text = NumberText::TrimNumber(text);
    // Compared before m_valueText is overwritten below. With m_notifyOnlyOnChange off, each store
    // counts as a change.
    const bool changed = !m_notifyOnlyOnChange || NumberText::ValuesDiffer(m_mode, text, m_valueText);
    if (m_mode == kNumberModeHexColor)
        text = NumberText::NormaliseHexColor(text);
    m_valueText = text;
    Show(m_valueText);
    // Comes last, so that a slot reading GetValueText already sees the new text.
    if (changed && notify)
        NotifyValueChanged();
}

void CNumberEdit::StoreRaw(const CString& text, BOOL notify)
{
    // Compares the characters, not the value: "5" and "05" differ here.
    const bool changed = !m_notifyOnlyOnChange || text != m_valueText;
    m_valueText = text;
    Show(m_valueText);
    if (changed && notify)
        NotifyValueChanged();
}

void CNumberEdit::Show(const CString& text)
{
    QLineEdit::setText(text.ToQString());
}

void CNumberEdit::ShowRangeMessage(int kind)
{
    CString message;
    if (m_mode == kNumberModeDecimal)
        message = FormatResString(IDS_ENTER_DECIMAL_BETWEEN, DecimalBound(m_minimum).GetString(),
                                  DecimalBound(m_maximum).GetString());
    else
        message = FormatResString(IDS_ENTER_INTEGER_BETWEEN, MessageBound(m_minimum), MessageBound(m_maximum));
    if (kind == 1)
    {
        // A balloon left from an earlier refusal would otherwise stand beside the message box.
        if (m_balloon)
            m_balloon->hide();
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    else if (kind == 2)
    {
        // Created on first use and then reused; the edit is its parent and destroys it.
        if (!m_balloon)
            m_balloon = new CNumberEditBalloon(this);
        m_balloon->ShowMessage(message.ToQString());
    }
}

void CNumberEdit::RefuseOutOfRange(int kind)
{
    Show(m_valueText);
    // The message box takes the focus and so triggers focusOutEvent while this method is still
    // running; the flag stays up until the focus is back.
    m_refusing = true;
    ShowRangeMessage(kind);
    selectAll();
    setFocus();
    m_refusing = false;
}

bool CNumberEdit::LeadingAllowed(const QString& leaders) const
{
    // A leading "#" or sign may be typed at the start of a text that does not
    // begin with one yet, or over a selection that starts at the beginning.
    if (hasSelectedText())
        return selectionStart() == 0;
    // With "-5" in the edit and the cursor at the start, a further "+" or "-" is refused.
    return cursorPosition() == 0 && (text().isEmpty() || !leaders.contains(text().at(0)));
}

bool CNumberEdit::AcceptsCharacter(QChar ch) const
{
    const QString current = text();
    switch (m_mode)
    {
    case kNumberModeInteger:
        if (IsAsciiDigit(ch))
            return true;
        break;
    case kNumberModeHexColor:
        // Six digits, or seven characters with the "#": "#12345" has six and takes one more,
        // "123456" takes none unless a selection is replaced.
        if (IsHexDigit(ch))
            return current.size() < 6 || hasSelectedText() || (current.size() == 6 && current.contains(QLatin1Char('#')));
        if (ch == QLatin1Char('#'))
            return LeadingAllowed(QStringLiteral("#"));
        break;
    case kNumberModeDecimal:
        if (ch == QLatin1Char('.'))
        {
            const int point = current.indexOf(QLatin1Char('.'));
            if (current.isEmpty() || point < 0)
                return true;
            // A second point is allowed only over a selection that covers the first. In "1.25" the
            // point is at 1: selecting "1.2" spans it, selecting "25" starts at 2 and does not.
            return hasSelectedText() && selectionStart() <= point && selectionEnd() > point;
        }
        if (IsAsciiDigit(ch))
            return true;
        break;
    default:
        return true;
    }
    // Reached by characters that the number modes did not settle above; in hex mode Setup has
    // cleared m_signed.
    if (m_signed && (ch == QLatin1Char('+') || ch == QLatin1Char('-')))
        return LeadingAllowed(QStringLiteral("+-"));
    return false;
}

void CNumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    {
        // Eaten: the panel's default button never sees it.
        Commit(TRUE, TRUE);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Keys without text, such as the arrows, and control characters, such as Backspace and Delete,
    // are editing keys and skip the filter. So do Ctrl shortcuts, which means pasted text is first
    // checked at commit.
    const bool control = typed.isEmpty() || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7F;
    if (control || (event->modifiers() & Qt::ControlModifier) || m_mode == kNumberModeText
        || AcceptsCharacter(typed.at(0)))
    {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Marks the refused character as handled, so that it does not travel on to the parent widget.
    event->accept();
}

// Leaving an edit whose value is unchanged commits silently by default; an out-of-range text pulls
// the focus back through RefuseOutOfRange.
void CNumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu borrows the focus without leaving the edit.
    if (m_commitOnKillFocus && !m_refusing && event->reason() != Qt::PopupFocusReason)
        Commit(TRUE, TRUE);
}

CNumberEditBalloon* CNumberEdit::GetBalloon() const
{
    return m_balloon;
}
