#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <map>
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

// Counts the paint events of every widget of the application, by widget.
class PaintsByWidget : public QObject
{
public:
    PaintsByWidget() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintsByWidget() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints[watched];
        return false;
    }
    int Of(const QObject* widget) const
    {
        const auto found = m_paints.find(widget);
        return found == m_paints.end() ? 0 : found->second;
    }

private:
    std::map<const QObject*, int> m_paints;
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

// Watches one widget for a paint that alone covers all of it that its
// visible children leave: a whole repaint, where feedback and quick repaints
// paint only parts of it.
class WholePaintWatch : public QObject
{
public:
    explicit WholePaintWatch(QWidget* widget) : m_widget(widget) { m_widget->installEventFilter(this); }
    ~WholePaintWatch() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget || event->type() != QEvent::Paint)
            return false;
        const QRegion area = OwnArea();
        if (!area.isEmpty() && (area - static_cast<QPaintEvent*>(event)->region()).isEmpty())
            seen = true;
        return false;
    }
    QRegion OwnArea() const
    {
        QRegion area(m_widget->rect());
        for (const QWidget* child : m_widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                area -= child->geometry();
        return area;
    }
    bool seen = false;

private:
    QWidget* m_widget;
};
