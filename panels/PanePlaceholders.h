#pragma once

// The property panels (CProperties for the movie, CProperties1..3 for the
// element, frame and text). PLACEHOLDERS until their panes are built: each
// panel counts what the command layer asks of it.

#include "editing/EditingViews.h"

#include <QWidget>

class QLabel;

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
