#pragma once

#include <QVariant>
#include <QVariantList>
#include <optional>

namespace suite {

// Reading the arguments a server function receives (qint64, double, QString,
// QByteArray or null; dates as Julian REALs). A missing or null argument, or a text
// that is not a number, reads as nothing.
class ServerArgs {
public:
    explicit ServerArgs(const QVariantList& args) : m_args(args) {}

    bool isNull(int index) const;
    std::optional<double> number(int index) const;
    std::optional<qint64> integer(int index) const;
    std::optional<double> julian(int index) const;  // a date; ISO text is accepted too
    QString text(int index) const;

    // First instant of the day that contains a Julian date-time (Oracle's TRUNC).
    static double dayStart(double julian);
    // Julian day of the first day of the month, months away from the given date's month.
    static double monthStart(double julian, int monthsAway);

private:
    QVariantList m_args;
};

} // namespace suite
