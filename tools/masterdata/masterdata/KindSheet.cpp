/*
 * Chooses a writer by the file name's ending and gives it back with the sheet and header already
 * written. The caller adds the data rows in the order of kind.columns and must then commit, since
 * nothing here does. Both functions word failures for the user, so callers can pass the text on as
 * it is.
 */
#include "masterdata/KindSheet.h"

#include "masterdata/Texts.h"

#include "sheet/CsvWriter.h"
#include "sheet/XlsxWriter.h"

namespace masterdata {

std::unique_ptr<sheet::SheetWriter> KindSheet::create(const QString& path, const Kind& kind, int language, QString& why)
{
    std::unique_ptr<sheet::SheetWriter> writer;
    // Letter case is ignored, so "Materials.XLSX" also gets a workbook.
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        writer = std::make_unique<sheet::XlsxWriter>(path);
    else if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        writer = std::make_unique<sheet::CsvWriter>(path);
    if (!writer) {
        why = Texts{"%1: o nome do arquivo deve terminar em .csv ou .xlsx", "%1: el nombre del archivo debe terminar en .csv o .xlsx",
                    "%1: the file's name must end in .csv or .xlsx"}
                  .in(language)
                  .arg(path);
        return nullptr;
    }
    QList<QVariant> header;
    for (const Column& column : kind.columns)
        header << column.header.in(language);
    writer->addSheet(kind.name);
    writer->writeRow(header);
    // Null thus has two causes, an unknown ending or a failed start of the file; `why` is set for
    // both and left alone on success.
    if (writer->failed()) {
        why = failure(*writer, path, language);
        return nullptr;
    }
    return writer;
}

QString KindSheet::failure(const sheet::SheetWriter& writer, const QString& path, int language)
{
    return QStringLiteral("%1: %2 (%3)").arg(path, writer.errorText(language), writer.detail());
}

} // namespace masterdata
