#pragma once

#include <QColor>

namespace grid {

// Colours of the screens are written as the suite's colour numbers:
// 0x00BBGGRR, blue in the high byte (6956042 is red 10, green 36, blue 106).
inline QColor colorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace grid
