// The relative luminance and contrast ratio of the Web Content Accessibility Guidelines 2, of
// colours as the kit's model keeps them (0xRRGGBB).
#pragma once

#include <algorithm>
#include <cmath>

namespace pendrake_test {

inline double Luminance(int rrggbb)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rrggbb >> 16) & 255) + 0.7152 * channel((rrggbb >> 8) & 255) + 0.0722 * channel(rrggbb & 255);
}

inline double Contrast(int a, int b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace pendrake_test
