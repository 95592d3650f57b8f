#pragma once

#include <QString>
#include <QStringList>

namespace db {

// TO_CHAR of a date with a literal Oracle format, written for PostgreSQL. The two
// format models mostly agree, but Oracle's FM switches fill mode on and off for the
// rest of the format where PostgreSQL's applies to one element, and PostgreSQL names
// months and days in English only (its TM names need a locale the server may lack):
// month and day names are written out in the date language, Brazilian Portuguese
// unless the session (or the call) asks for ENGLISH or AMERICAN, padded as Oracle
// pads them. An element it does not know gives an empty text (refused by name).
class PostgresDateFormat {
public:
    // date: a timestamp expression; format: the literal's text without quotes;
    // language: the NLS_DATE_LANGUAGE the call names, empty for the session's.
    static QString toChar(const QString& date, const QString& format, const QString& language);

private:
    static QString name(const QString& date, const QString& element, const QString& written, bool fill,
                        const QString& language);
    static QString names(const QString& index, const QStringList& list, const QString& written, bool fill, int width);
};

} // namespace db
