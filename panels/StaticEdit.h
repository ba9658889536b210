#pragma once

// CStaticEdit: a plain area that gives the controls on it its own background
// colour (white at first).

#include "platform/Types.h"

#include <QWidget>

class CStaticEdit : public QWidget
{
public:
    explicit CStaticEdit(QWidget* parent = nullptr);

    void SetBackgroundColor(COLORREF color);
    COLORREF GetBackgroundColor() const { return m_background; }

private:
    COLORREF m_background = 0xFFFFFF;
};
