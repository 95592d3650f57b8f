/*
 * Reads one row of the dataset by number and turns its columns into text. formattedText() picks
 * the formatter from the value's type and falls back on displayText().
 */
#include "report/RecordContext.h"

#include "db/Field.h"
#include "db/Format.h"
#include "db/Query.h"

#include <QDateTime>

namespace report {

namespace {

bool isNumber(const QVariant& value)
{
    // Decided by the stored type, so a text column holding digits does not count as a number.
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isDateTime(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

} // namespace

int RecordContext::fieldIndex(const QString& fieldName) const
{
    return m_dataSet->fieldByName(fieldName).index();
}

QVariant RecordContext::value(const QString& fieldName) const
{
    // Tested before the name is looked up, so without a row even an unknown name gives a null
    // value.
    if (!hasRow())
        return {};
    return m_dataSet->valueAt(m_recNo, fieldIndex(fieldName));
}

QString RecordContext::displayText(const QString& fieldName) const
{
    if (!hasRow())
        return {};
    return m_dataSet->displayTextAt(m_recNo, fieldIndex(fieldName));
}

QString RecordContext::formattedText(const QString& fieldName, const QString& displayFormat) const
{
    if (displayFormat.isEmpty() || !hasRow())
        return displayText(fieldName);
    const QVariant v = value(fieldName);
    // A null column prints as empty text, not as a formatted zero.
    if (!v.isValid() || v.isNull())
        return {};
    if (isNumber(v))
        return db::formatFloat(displayFormat, v.toDouble());
    // A plain date becomes midnight of that day here.
    if (isDateTime(v))
        return db::formatDateTime(displayFormat, v.toDateTime());
    // A picture format has no meaning for text columns.
    return displayText(fieldName);
}

} // namespace report
