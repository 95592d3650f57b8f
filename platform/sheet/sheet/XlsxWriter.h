#pragma once

#include "sheet/SheetWriter.h"

#include <QHash>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sheet {

// XLSX through libxlsxwriter. Numbers are number cells, dates number cells with a
// dd/mm/yyyy format, texts string cells (never formulas, whatever they begin with).
// Each distinct format is made once per workbook.
//
// Constant-memory mode (the default) writes each row out as soon as the next one
// starts, so a sheet of any length takes flat memory; rows must then come in order,
// which is how this writer writes them anyway. Its strings are stored inline instead
// of in a shared table; the reader reads both.
class XlsxWriter : public SheetWriter {
public:
    struct Options {
        bool constantMemory = true;
    };

    explicit XlsxWriter(const QString& path);
    XlsxWriter(const QString& path, Options options);
    ~XlsxWriter() override;

    bool addSheet(const QString& name) override;
    bool writeRow(const QList<QVariant>& values) override;
    bool commit() override;
    void cancel() override;

    // The number format of a column's number cells (Excel's codes: "#,##0.00"); dates
    // keep theirs unless a column's format is set.
    void setNumberFormat(int column, const QString& format);

private:
    static QString withLineFeeds(QString text);
    bool writeCell(int column, const QVariant& value);
    lxw_format* format(const QString& code);
    bool check(int error);
    void removeTemporary();

    QString m_path;
    QString m_temporary;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
    QHash<int, QString> m_columnFormats;
    int m_row = 0;
};

} // namespace sheet
