#pragma once

// The colour mixer (CShape). A PLACEHOLDER until its pane is built.

#include <QWidget>

// The colour mixer's pane until the mixer is built: it shows its name only,
// and the command layer has no mixer to show styles in.
class CShape : public QWidget
{
public:
    explicit CShape(QWidget* parent = nullptr);
};
