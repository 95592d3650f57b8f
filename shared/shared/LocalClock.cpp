/*
 * Reads the local time from a replaceable function held in one static, or the system clock when it
 * is empty.
 */
#include "shared/LocalClock.h"

namespace {
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> current;
    return current;
}
} // namespace

QDateTime LocalClock::now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

void LocalClock::setSource(std::function<QDateTime()> newSource)
{
    source() = std::move(newSource);
}
