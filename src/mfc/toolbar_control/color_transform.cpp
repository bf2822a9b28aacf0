/*
 * Computes the grey and hot values for one pixel. Each intermediate passes through rounded(), so
 * it is a plain double, and the end result is clamped and truncated to a byte.
 */
#include "mfc/toolbar_control/color_transform.h"

#include <cmath>

namespace tarno {
namespace mfc {
namespace toolbar_control {

namespace {

// Stores through memory: the value is rounded to a 64-bit double here.
double rounded(double value)
{
    volatile double stored = value;
    return stored;
}

unsigned char truncated(double value)
{
    // The negated test sends NaN, zero and negatives to 0.
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<unsigned char>(static_cast<int>(value));
}

} // namespace

unsigned char disabled_grey(unsigned char red, unsigned char green, unsigned char blue, bool green_first)
{
    double r = rounded(0.299 * red);
    double g = rounded(0.587 * green);
    double b = rounded(0.114 * blue);
    double y = green_first ? rounded(rounded(g + r) + b) : rounded(rounded(r + g) + b);
    // Example: pure green gives Y = 149.685, Y / 255 = 0.587, whose root is about 0.766, so the
    // grey is 195.
    double grey = rounded(255.0 * rounded(std::pow(rounded(y / 255.0), 0.5)));
    return truncated(grey);
}

unsigned char hot_channel(unsigned char value)
{
    double scaled = rounded(value / 255.0);
    return truncated(rounded(255.0 * rounded(std::pow(scaled, 1.4))));
}

} // namespace toolbar_control
} // namespace mfc
} // namespace tarno
