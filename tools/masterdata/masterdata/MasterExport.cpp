/*
 * Streams a kind's table into a new file, one row at a time. The writer comes from KindSheet with
 * its header in place, and the query lists the columns in that same order, so position c means the
 * same column in the header, the result and the written row. A failure to write ends the run with
 * an exception before the commit.
 */
#include "masterdata/MasterExport.h"

#include "masterdata/KindSheet.h"

#include "db/Database.h"
#include "db/Exception.h"
#include "db/NativeStatement.h"

#include <QDateTime>

namespace masterdata {

namespace {

// The order by key makes the output repeatable: the same rows come out in the same sequence each
// time.
QString selectOf(const Kind& kind)
{
    // Names come from the kind's description.
    QStringList names;
    for (const Column& column : kind.columns)
        names << column.name;
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(names.join(QStringLiteral(", ")), kind.table, kind.key.join(QStringLiteral(", ")));
}

QVariant exported(const QVariant& value, const Column& column)
{
    // Tested before the date conversion, which would turn a null into an invalid date instead of
    // an empty cell.
    if (!value.isValid() || value.isNull())
        return {};
    // Only the day is kept, so a stored time of day does not reach the file.
    if (column.type == ValueType::Date)
        return value.toDateTime().date();
    return value;
}

} // namespace

MasterExport::MasterExport(db::Database& database, const Kind& kind, int language)
    : m_database(database), m_kind(kind), m_language(language)
{
}

qint64 MasterExport::run(const QString& path)
{
    QString why;
    // Created before the query, so a name with the wrong ending is refused without reading the
    // table.
    const auto writer = KindSheet::create(path, m_kind, m_language, why);
    if (!writer)
        throw db::Exception(why);
    const auto rows = m_database.prepare(selectOf(m_kind));
    qint64 written = 0;
    QList<QVariant> values;
    while (rows->step()) {
        values.clear();
        for (int c = 0; c < m_kind.columns.size(); ++c)
            values << exported(rows->value(c, m_kind.columns.at(c).fieldType()), m_kind.columns.at(c));
        if (!writer->writeRow(values))
            throw db::Exception(KindSheet::failure(*writer, path, m_language));
        ++written;
    }
    // Reached only when all rows were accepted. An empty table also gets here, giving a file with
    // just the header and a count of 0, as the header is not counted.
    if (!writer->commit())
        throw db::Exception(KindSheet::failure(*writer, path, m_language));
    return written;
}

} // namespace masterdata
