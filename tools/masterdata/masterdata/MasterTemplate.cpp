/*
 * Writes a kind's template by turning each column's sample into a typed value and handing that
 * single row to KindSheet. The samples pass through RowParser's own cell rules, so a sample the
 * import would refuse stops the template as well.
 */
#include "masterdata/MasterTemplate.h"

#include "masterdata/HeaderMap.h"
#include "masterdata/KindSheet.h"
#include "masterdata/RowParser.h"

#include "db/Exception.h"

namespace masterdata {

QList<QVariant> MasterTemplate::exampleRow(const Kind& kind, int language)
{
    // parseCell() never consults the header, so an empty one is enough here.
    const HeaderMap noHeader;
    const RowParser parser(kind, noHeader, language);
    QList<QVariant> values;
    for (int c = 0; c < kind.columns.size(); ++c) {
        sheet::Cell cell;
        cell.text = kind.columns.at(c).sample;
        // An empty sample goes in as an empty cell: it takes the column's fallback, or null if the
        // column is optional, and is refused if the column is required.
        cell.kind = cell.text.isEmpty() ? sheet::CellKind::Empty : sheet::CellKind::Text;
        QVariant value;
        QString why;
        if (!parser.parseCell(c, cell, value, why))
            throw std::logic_error(QStringLiteral("the example of %1.%2 is refused: %3")
                                       .arg(kind.name, kind.columns.at(c).name, why)
                                       .toStdString());
        values << value;
    }
    return values;
}

void MasterTemplate::write(const Kind& kind, const QString& path, int language)
{
    QString why;
    const auto writer = KindSheet::create(path, kind, language, why);
    if (!writer)
        throw db::Exception(why);
    // The row goes before the commit, and a failed row skips the commit.
    if (!writer->writeRow(exampleRow(kind, language)) || !writer->commit())
        throw db::Exception(KindSheet::failure(*writer, path, language));
}

} // namespace masterdata
