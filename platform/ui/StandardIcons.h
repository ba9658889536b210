#pragma once

// The style's standard pictures, asked of the style once per picture, when
// the icon is first asked whether it is null or first drawn. Asking
// costs: the style reads every size of the picture from its files (after
// looking for it in the icon theme), and each movie window's layer list and
// the toolbar ask for the same pictures. A picture is asked again when the
// style or the icon theme changed. The icon decodes only the sizes drawn.

#include "platform/Export.h"

#include <QIcon>
#include <QStyle>

KESTRAVA_EXPORT QIcon StandardIcon(const QStyle* style, QStyle::StandardPixmap which);
