#include "sheet/CsvReader.h"

#include "sheet/FormulaText.h"

#include <QStringDecoder>

namespace sheet {

namespace {

constexpr qint64 kChunk = 64 * 1024;

} // namespace

CsvReader::CsvReader(std::unique_ptr<QIODevice> device)
    : m_device(std::move(device))
{
}

bool CsvReader::prepare()
{
    m_prepared = true;
    if (!detectEncoding())
        return false;
    if (!m_device->seek(m_dataStart))
        return fail(Reason::CannotOpen);
    detectSeparator();
    return m_device->seek(m_dataStart) || fail(Reason::CannotOpen);
}

bool CsvReader::detectEncoding()
{
    const QByteArray head = m_device->peek(kChunk);
    // NUL bytes never occur in a text file of either encoding.
    if (head.contains('\0'))
        return fail(Reason::NotASpreadsheet);
    if (head.startsWith("\xEF\xBB\xBF"))
        m_dataStart = 3;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    while (!m_device->atEnd()) {
        const QByteArray chunk = m_device->read(kChunk);
        if (chunk.isEmpty())
            break;
        (void)utf8.decode(chunk);
        if (utf8.hasError()) {
            m_encoding = TextEncoding::Windows1252;
            return true;
        }
    }
    // A sequence cut off by the end of the file is an error only once the input ends.
    (void)utf8.decode(QByteArrayView());
    m_encoding = utf8.hasError() ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    return true;
}

void CsvReader::detectSeparator()
{
    const QByteArray head = m_device->read(kChunk);
    qsizetype semicolons = 0;
    qsizetype commas = 0;
    bool quoted = false;
    for (const char c : head) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == ',')
            ++commas;
    }
    m_separator = commas > semicolons ? ',' : ';';
}

int CsvReader::peekByte()
{
    if (m_pos >= m_buffer.size()) {
        m_buffer = m_device->read(kChunk);
        m_pos = 0;
        if (m_buffer.isEmpty())
            return -1;
    }
    return static_cast<unsigned char>(m_buffer.at(m_pos));
}

int CsvReader::takeByte()
{
    const int c = peekByte();
    if (c >= 0)
        ++m_pos;
    return c;
}

void CsvReader::takeLineBreak(int c)
{
    // \r\n, \n and a lone \r each end one line.
    if (c == '\r' && peekByte() == '\n')
        takeByte();
    ++m_line;
}

bool CsvReader::readQuoted(QByteArray& field)
{
    const qint64 startLine = m_line;
    for (;;) {
        const int c = takeByte();
        if (c < 0)
            return fail(Reason::DamagedFile, QString::number(startLine));
        if (c == '"') {
            if (peekByte() != '"')
                return true;
            takeByte();
        } else if (c == '\r' || c == '\n') {
            takeLineBreak(c);
            field.append('\n');
            continue;
        }
        field.append(static_cast<char>(c));
        if (field.size() > kMaxCellBytes)
            return fail(Reason::DamagedFile, QString::number(startLine));
    }
}

bool CsvReader::readField(QByteArray& field, bool& endOfRow)
{
    field.clear();
    endOfRow = false;
    if (peekByte() == '"') {
        takeByte();
        if (!readQuoted(field))
            return false;
    }
    // Text after a closing quote is kept as it is, as spreadsheets do.
    for (;;) {
        const int c = takeByte();
        if (c < 0) {
            endOfRow = true;
            return true;
        }
        if (c == m_separator)
            return true;
        if (c == '\r' || c == '\n') {
            takeLineBreak(c);
            endOfRow = true;
            return true;
        }
        field.append(static_cast<char>(c));
        if (field.size() > kMaxCellBytes)
            return fail(Reason::DamagedFile, QString::number(m_line));
    }
}

Cell CsvReader::makeCell(const QByteArray& field) const
{
    Cell cell;
    cell.text = unguardCsvText(decodeText(field, m_encoding));
    cell.kind = cell.text.isEmpty() ? CellKind::Empty : CellKind::Text;
    return cell;
}

bool CsvReader::next(Row& row)
{
    if (!m_prepared && !prepare())
        return false;
    if (failed())
        return false;
    // Blank lines are not rows.
    for (int c = peekByte(); c == '\r' || c == '\n'; c = peekByte())
        takeLineBreak(takeByte());
    if (peekByte() < 0)
        return false;
    row.line = m_line;
    row.cells.clear();
    QByteArray field;
    bool endOfRow = false;
    while (!endOfRow) {
        if (!readField(field, endOfRow))
            return false;
        row.cells.append(makeCell(field));
    }
    return true;
}

} // namespace sheet
