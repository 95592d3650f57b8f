/*
 * Cuts a statement's text at IDENTIFIED BY.
 */
#include "db/SqlSecrets.h"

#include <QRegularExpression>

namespace db {

QString maskSecrets(const QString& sql)
{
    // The dot matches line breaks too, so a password on the following line is masked as well.
    static const QRegularExpression identifiedBy(
        QStringLiteral("\\bIDENTIFIED\\s+BY\\b.*"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!sql.contains(QLatin1String("IDENTIFIED"), Qt::CaseInsensitive))
        return sql;
    QString masked = sql;
    masked.replace(identifiedBy, QStringLiteral("IDENTIFIED BY ***"));
    return masked;
}

} // namespace db
