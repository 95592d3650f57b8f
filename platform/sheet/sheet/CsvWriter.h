#pragma once

#include "sheet/SheetWriter.h"

#include <QSaveFile>

namespace sheet {

// CSV for Brazilian spreadsheets: UTF-8 with a BOM (so they do not take it for
// Windows-1252), ';' between fields, CRLF between rows, decimal comma without
// thousands dots, dates dd/mm/yyyy, booleans 1/0. A formula-looking text gets a
// leading apostrophe (see FormulaText.h), and CsvReader reads every one of these back.
class CsvWriter : public SheetWriter {
public:
    explicit CsvWriter(const QString& path);
    ~CsvWriter() override;

    bool addSheet(const QString& name) override;
    bool writeRow(const QList<QVariant>& values) override;
    bool commit() override;
    void cancel() override;

    // The text a value is written as, before quoting.
    static QString fieldText(const QVariant& value);

private:
    QSaveFile m_file;
    bool m_open = false;
};

} // namespace sheet
