#pragma once

// The colour mixer (CShape) and the property panels (CProperties for the
// movie, CProperties1..3 for the element, frame and text), as the command
// layer sees them. PLACEHOLDERS
// until their panes are built: each counts what the command layer asks of it.

#include "editing/EditingViews.h"

#include <QWidget>

class QLabel;

class CShape : public QWidget, public CColorMixerBase
{
public:
    explicit CShape(QWidget* parent = nullptr);
    void RefreshFromSelection() override { ++m_fromSelectionCount; }
    void RefreshBitmaps() override { ++m_bitmapCount; }
    void RefreshForMovie() override { ++m_forMovieCount; }

    int m_fromSelectionCount = 0;
    int m_bitmapCount = 0;
    int m_forMovieCount = 0;
};

// The Properties pane's panel: the movie panel, or the one that follows the
// selection.
class CProperties : public QWidget, public CPropertiesPaneBase
{
public:
    explicit CProperties(const QString& name, QWidget* parent = nullptr);
    void UpdateFromMovie() override { ++m_fromMovieCount; }
    void UpdateFromSelection(int contextKind) override
    {
        ++m_fromSelectionCount;
        m_lastContextKind = contextKind;
    }

    int m_fromMovieCount = 0;
    int m_fromSelectionCount = 0;
    int m_lastContextKind = -1;
};
