#pragma once

// CNumberEdit: the edit through which the panels take a number, a hex colour
// or a short name. It filters keys by its mode, commits on Enter, on focus
// loss or when the program sets a text, checks the pattern and range of its
// mode, stores the normalised text, and announces a committed change with
// valueChanged. Invalid input never reaches the owner: the last accepted text
// comes back (with a message box or a balloon when out of range).

#include "platform/Types.h"
// moc cannot parse the C++20 library headers that the string type pulls in.
#ifndef Q_MOC_RUN
#include "panels/NumberText.h"
#include "platform/String.h"
#endif

#include <QLineEdit>
#include <QPointer>

class CNumberEditBalloon;

class CNumberEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CNumberEdit(QWidget* parent = nullptr);
    ~CNumberEdit() override;

    // The id that valueChanged carries, so that one slot can serve many edits.
    void SetDlgCtrlID(UINT id) { m_controlId = id; }
    UINT GetDlgCtrlID() const { return m_controlId; }

    void Setup(const CString& text, double minimum, double maximum, int decimals, int mode, BOOL isSigned);
    void SetupDouble(double value, double minimum, double maximum, int decimals, int mode, BOOL isSigned);

    // The commit step: checks (when validate), stores and notifies (when
    // notify and the value changed). TRUE when a validated text was stored.
    BOOL SetText(const CString& text, BOOL validate, BOOL notify);
    BOOL SetInt(int value, BOOL validate, BOOL notify);
    BOOL SetDouble(double value, BOOL validate, BOOL notify);
    // Switches to free text and shows the text.
    void SetPlainText(const CString& text);
    // Commits the text the user typed.
    BOOL Commit(BOOL validate, BOOL notify);
    // Checks the typed text without storing it; kind 1 shows a failed range
    // as a message box, 2 as a balloon, 0 not at all.
    BOOL Validate(int messageKind);

    // These take the typed text as the new value text.
    int GetInt();
    double GetDouble();
    CString GetText();
    CString GetValueText() const { return m_valueText; }

    void SetNotifyOnlyOnChange(BOOL on) { m_notifyOnlyOnChange = on; }
    void SetCommitOnKillFocus(BOOL on) { m_commitOnKillFocus = on; }
    int GetMode() const { return m_mode; }

    // Emits valueChanged with the control id.
    void NotifyValueChanged();

    // The range balloon, or null before its first use.
    CNumberEditBalloon* GetBalloon() const;

signals:
    void valueChanged(UINT controlId);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool AcceptsCharacter(QChar ch) const;
    bool LeadingAllowed(const QString& leaders) const;
    void StoreFormatted(CString text, BOOL notify);
    void StoreRaw(const CString& text, BOOL notify);
    void Show(const CString& text);
    void ShowRangeMessage(int kind);
    void RefuseOutOfRange(int kind);

    CString m_valueText = "0";
    int m_decimals = 0;
    BOOL m_signed = FALSE;
    double m_minimum = 0.0;
    double m_maximum = 4294967295.0;
    int m_mode = kNumberModeInteger;
    BOOL m_notifyOnlyOnChange = TRUE;
    BOOL m_commitOnKillFocus = TRUE;
    UINT m_controlId = 0;
    // Set while a refused text shows its message, so that the focus moves
    // that the message causes do not commit again.
    bool m_refusing = false;
    QPointer<CNumberEditBalloon> m_balloon;
};
