#pragma once

// The style's standard pictures, asked of the style once per picture. Asking
// costs: the style reads every size of the picture from its files (after
// looking for it in the icon theme), and each movie window's layer list and
// the toolbar ask for the same pictures. A picture is asked again when the
// style or the icon theme changed.

#include "platform/Export.h"

#include <QIcon>
#include <QStyle>

KESTRAVA_EXPORT QIcon StandardIcon(const QStyle* style, QStyle::StandardPixmap which);
