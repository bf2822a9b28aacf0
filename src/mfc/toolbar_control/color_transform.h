// The colour transforms that derive a toolbar's hot and disabled images from its
// normal ones. Double precision, each step rounded to double (the i686 build's x87
// unit would otherwise carry extra bits, and a value just below a whole number
// could truncate differently from build to build), the result truncated toward
// zero into 0..255.
#pragma once

namespace tarno {
namespace mfc {
namespace toolbar_control {

// Disabled: the grey of 255 * (Y / 255)^0.5 with Y = 0.299 red + 0.587 green +
// 0.114 blue. The sum runs green, red, blue for 32-bit pixels (green_first) and
// red, green, blue for 24-bit ones.
unsigned char disabled_grey(unsigned char red, unsigned char green, unsigned char blue, bool green_first);
// Hot: one channel becomes 255 * (value / 255)^1.4.
unsigned char hot_channel(unsigned char value);

} // namespace toolbar_control
} // namespace mfc
} // namespace tarno
