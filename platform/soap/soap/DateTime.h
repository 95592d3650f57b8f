#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace soap {

// An xs:dateTime as the message carries it: a date and a time of day, with or
// without a time zone offset. Kept apart from QDateTime so that a reading without
// a zone stays without one (a partner's local time is not ours) and what we write
// reads back equal, milliseconds included.
class DateTime {
public:
    DateTime() = default;
    DateTime(const QDate& date, const QTime& time, std::optional<int> offsetMinutes = std::nullopt)
        : m_date(date), m_time(time), m_offsetMinutes(offsetMinutes) {}

    // "2024-03-01T10:20:30", with optional fraction and "Z" or "+hh:mm"; nullopt
    // for anything else, including impossible dates and times.
    static std::optional<DateTime> fromXsd(const QString& text);
    QString toXsd() const;

    QDate date() const { return m_date; }
    QTime time() const { return m_time; }
    std::optional<int> offsetMinutes() const { return m_offsetMinutes; }
    bool isValid() const { return m_date.isValid() && m_time.isValid(); }

    bool operator==(const DateTime& other) const = default;

private:
    QDate m_date;
    QTime m_time;
    std::optional<int> m_offsetMinutes;
};

} // namespace soap
