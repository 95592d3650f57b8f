#pragma once

#include <QDateTime>
#include <QString>

namespace db {

// Oracle's format models for dates and numbers, as the built-in functions on SQLite
// need them (TO_CHAR, TO_DATE, TRUNC). A format element they do not know fails with
// DbError carrying Oracle's message.
class OracleFormat {
public:
    // Oracle's default conversion of a number to text: 10, 2.5, .5, -.25.
    static QString numberText(double value);
    static QString formatNumber(double value, const QString& format);

    // Default date format of the sessions (the module's "dd/mm/yyyy").
    static QString defaultDateFormat() { return QStringLiteral("DD/MM/YYYY"); }
    // Month and day names in the given date language (NLS_DATE_LANGUAGE), Portuguese when empty.
    static QString formatDate(const QDateTime& value, const QString& format, const QString& language = {});
    static QDateTime parseDate(const QString& text, const QString& format);
    static QDateTime truncateDate(const QDateTime& value, const QString& format);
    static QDateTime roundDate(const QDateTime& value, const QString& format);
    static QDateTime addMonths(const QDateTime& value, int months);
    static QDateTime lastDay(const QDateTime& value);

private:
    static QString dateElement(const QDateTime& value, const QString& element, bool fillMode);
    static QString dateName(const QDateTime& value, const QString& element, bool fillMode, const QString& language);
};

} // namespace db
