#pragma once

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

#include <vector>

// Counts the paint events of the widgets it is installed on.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// Keeps the rectangles that the paint events of the widgets it is installed
// on repaint.
class PaintRegions : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                rects.push_back(r);
        return false;
    }
    std::vector<QRect> rects;
};
