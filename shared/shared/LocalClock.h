#pragma once

#include <QDateTime>
#include <functional>

// The computer's own clock, as the module reads it to compare with the server's.
// Tests put another source in its place.
class LocalClock {
public:
    static QDateTime now();
    static void setSource(std::function<QDateTime()> source);  // empty: the real clock
};
