#include "sheet/SheetReader.h"

#include "sheet/CsvReader.h"
#include "sheet/XlsxReader.h"

#include <QFile>

namespace sheet {

namespace {

// A reader with nothing to read, for files that could not be opened.
class FailedReader : public SheetReader {
public:
    FailedReader(Reason reason, const QString& where) { fail(reason, where); }
    bool next(Row&) override { return false; }
};

} // namespace

SheetReader::~SheetReader() = default;

std::unique_ptr<SheetReader> SheetReader::open(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return std::make_unique<FailedReader>(Reason::CannotOpen, path);
    const QByteArray magic = file->peek(4);
    if (magic == QByteArrayLiteral("PK\x03\x04")) {
        file.reset();
        return std::make_unique<XlsxReader>(path);
    }
    // The older binary workbook: a spreadsheet, but not one we read.
    if (magic == QByteArrayLiteral("\xD0\xCF\x11\xE0"))
        return std::make_unique<FailedReader>(Reason::NotASpreadsheet, path);
    return std::make_unique<CsvReader>(std::move(file));
}

QString SheetReader::errorText(int language) const
{
    const QString text = reasonText(m_reason, language);
    return m_where.isEmpty() ? text : text + QStringLiteral(" (") + m_where + u')';
}

bool SheetReader::fail(Reason reason, const QString& where)
{
    if (m_reason == Reason::None) {
        m_reason = reason;
        m_where = where;
    }
    return false;
}

} // namespace sheet
