#include "model/movie/ColorXform.h"

#include <algorithm>

void CColorXform::Apply(int& red, int& green, int& blue, int& alpha) const
{
    for (const CColorXform* x = this; x; x = x->next) {
        red = red * x->redMultiplier / 100 + x->redOffset;
        green = green * x->greenMultiplier / 100 + x->greenOffset;
        blue = blue * x->blueMultiplier / 100 + x->blueOffset;
        // The alpha offset is on the 0-255 scale, alpha itself in percent; in
        // single precision 255 units make exactly 100 percent.
        alpha = static_cast<int>(alpha * x->alphaMultiplier / 100 + x->alphaOffset * 0.39215686f);
    }
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    alpha = std::clamp(alpha, 0, 100);
}
