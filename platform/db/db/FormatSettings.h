#pragma once

#include <QString>

namespace db {

// Process-wide formatting settings used wherever a value is turned into text or
// parsed from text with the default settings, one set for the whole process. The module sets shortDateFormat to "dd/mm/yyyy" at load.
// Format patterns use the classic picture syntax: dd mm yyyy hh nn ss for dates,
// "#,##0.00" style for numbers (',' = thousands, '.' = decimal point in the pattern).
struct FormatSettings {
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');

    static FormatSettings& global();
};

} // namespace db
