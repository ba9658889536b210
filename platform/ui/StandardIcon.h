#pragma once

// The style's standard icons without the pictures nobody draws: the style
// decodes every size it has of an icon when the icon is made (up to 128
// pixels), while a toolbar shows one size. This icon asks the style for the
// picture only when it is drawn, keeps what was drawn, and lets the rest go.

#include "platform/Export.h"

#include <QIcon>
#include <QStyle>

KESTRAVA_EXPORT QIcon StandardIcon(QStyle::StandardPixmap face);
