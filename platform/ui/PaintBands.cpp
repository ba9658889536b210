#include "platform/ui/PaintBands.h"

#include <cmath>

int UnthreadedBandRows(qreal scale)
{
    constexpr int MaxDeviceRows = 64;
    if (!(scale > 0))
        return 0;
    for (int rows = int(MaxDeviceRows / scale); rows > 0; --rows) {
        const qreal device = rows * scale;
        if (std::abs(device - std::round(device)) < 1e-9)
            return rows;
    }
    return 0;
}
