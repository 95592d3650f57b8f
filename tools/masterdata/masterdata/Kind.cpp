/*
 * Finds a kind's columns by name and words a row's key for messages. Positions come back in the
 * order the names were given, and key values are expected in the order of the key, which is how
 * the pattern's numbers find them.
 */
#include "masterdata/Kind.h"

#include <QDate>

namespace masterdata {

namespace {

// Dates are written day first in each language; the default conversion would give the ISO form.
QString shown(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return value.toString();
}

} // namespace

int Kind::columnIndex(const QString& column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == column)
            return i;
    return -1;
}

// The result has one entry per name, -1 included, so positions still pair with the names.
QList<int> Kind::indexesOf(const QStringList& columnNames) const
{
    QList<int> indexes;
    for (const QString& column : columnNames)
        indexes << columnIndex(column);
    return indexes;
}

QList<int> Kind::keyIndexes() const
{
    return indexesOf(key);
}

QString Kind::subjectOf(const QVariantList& keyValues, int language) const
{
    // One pass over the pattern: a value that itself holds "%2" stays as it is.
    const QString pattern = subject.in(language);
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // One digit is read, so "%10" means %1 followed by "0". With the values (10, 3), "o grupo
        // %2 da família %1" gives "o grupo 3 da família 10"; a number beyond the values, or a lone
        // "%", is copied as it stands.
        const int number = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        if (pattern.at(i) == u'%' && number >= 1 && number <= keyValues.size()) {
            text += shown(keyValues.at(number - 1));
            ++i;
        } else {
            text += pattern.at(i);
        }
    }
    return text;
}

} // namespace masterdata
