#pragma once

// CHexColorEdit: an edit that lets through only the digits of its radix and
// backspace; in radix 16 also a "#" typed into an empty edit.

#include <QLineEdit>

class CHexColorEdit : public QLineEdit
{
public:
    explicit CHexColorEdit(QWidget* parent = nullptr);

    void SetRadix(int radix) { m_radix = radix; }
    int GetRadix() const { return m_radix; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Accepts(QChar ch) const;

    int m_radix = 10;
};
