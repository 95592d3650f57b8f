#include "sheet/CsvWriter.h"

#include "sheet/FormulaText.h"

#include <QDate>
#include <QDateTime>

namespace sheet {

namespace {

QString quoted(const QString& text)
{
    // Leading or trailing spaces are quoted too, so no reader trims them away.
    const bool needs = text.contains(u';') || text.contains(u'"') || text.contains(u'\n')
                       || text.contains(u'\r') || text.startsWith(u' ') || text.endsWith(u' ');
    if (!needs)
        return text;
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString numberText(double v)
{
    // Shortest digits that read back as the same double, with a decimal comma, and
    // never in exponent form ('g' writes a million as "1e+06", which no Brazilian
    // spreadsheet nor our reader takes for a number).
    return QString::number(v, 'f', QLocale::FloatingPointShortest).replace(u'.', u',');
}

} // namespace

CsvWriter::CsvWriter(const QString& path)
    : m_file(path)
{
    m_open = m_file.open(QIODevice::WriteOnly);
    if (!m_open) {
        fail(Reason::CannotWrite, m_file.errorString());
        return;
    }
    if (m_file.write("\xEF\xBB\xBF") != 3)
        fail(Reason::CannotWrite, m_file.errorString());
}

CsvWriter::~CsvWriter()
{
    cancel();
}

bool CsvWriter::addSheet(const QString&)
{
    return !failed();
}

QString CsvWriter::fieldText(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: return numberText(value.toDouble());
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default: return guardCsvText(value.toString());
    }
}

bool CsvWriter::writeRow(const QList<QVariant>& values)
{
    if (failed())
        return false;
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u';';
        line += quoted(fieldText(values.at(i)));
    }
    line += QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();
    return m_file.write(bytes) == bytes.size() || fail(Reason::CannotWrite, m_file.errorString());
}

bool CsvWriter::commit()
{
    if (failed() || !m_open) {
        cancel();
        return false;
    }
    m_open = false;
    return m_file.commit() || fail(Reason::CannotWrite, m_file.errorString());
}

void CsvWriter::cancel()
{
    if (m_open)
        m_file.cancelWriting();
    m_open = false;
}

} // namespace sheet
