/*
 * Converts between xs:dateTime text and DateTime, keeping a missing zone apart from a zero offset.
 * fromXsd checks the shape with a pattern, then leaves impossible dates and times to QDate and
 * QTime; toXsd writes a form that fromXsd accepts.
 */
#include "soap/DateTime.h"

#include <QRegularExpression>

namespace soap {

std::optional<DateTime> DateTime::fromXsd(const QString& text)
{
    // Group 7 is the fraction, padded and cut to three digits below: .5 gives 500 ms, .1234567
    // gives 123 and none gives 0. Group 8 is the zone.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,9}))?(Z|[+-]\d{2}:\d{2})?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Milliseconds are what QTime holds; finer digits (.NET writes up to seven) are dropped.
    const int milliseconds = match.captured(7).leftJustified(3, QLatin1Char('0')).left(3).toInt();
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    std::optional<int> offset;
    const QString zone = match.captured(8);
    if (zone == QLatin1String("Z")) {
        offset = 0;
    } else if (!zone.isEmpty()) {
        const int hours = zone.mid(1, 2).toInt();
        const int minutes = zone.mid(4, 2).toInt();
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        // -03:30 gives -(3 * 60 + 30) = -210.
        offset = (zone.startsWith(QLatin1Char('-')) ? -1 : 1) * (hours * 60 + minutes);
    }
    return DateTime(date, time, offset);
}

QString DateTime::toXsd() const
{
    QString text = m_date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
        + m_time.toString(m_time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    if (!m_offsetMinutes)
        return text;
    if (*m_offsetMinutes == 0)
        return text + QLatin1Char('Z');
    // Splitting the magnitude keeps the sign out of both parts: -210 gives 3 and 30, written as
    // -03:30.
    const int magnitude = qAbs(*m_offsetMinutes);
    return text + (*m_offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1:%2").arg(magnitude / 60, 2, 10, QLatin1Char('0')).arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace soap
