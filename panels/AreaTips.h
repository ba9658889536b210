#pragma once

// Tooltips for areas of a widget rather than for child widgets.

#include <QPoint>
#include <QString>

#include <functional>

class QEvent;
class QWidget;

// For a tooltip event, shows the text tipAt gives for the event's point
// (hides the tip when it is empty) and returns true; false for other events.
bool ShowAreaTip(QWidget* widget, QEvent* event, const std::function<QString(QPoint)>& tipAt);
