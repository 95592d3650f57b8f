/*
 * Reads CSV rows from a device in chunks of bytes. The first call to next runs prepare, which
 * finds the encoding and the separator in passes of their own and rewinds after each. From then on
 * all reading goes through peekByte and takeByte over m_buffer and m_pos; readField and readQuoted
 * collect a field's bytes, and makeCell decodes them once the field is complete. m_line advances
 * only in takeLineBreak, so every line break taken has to pass through it.
 */
#include "sheet/CsvReader.h"

#include "sheet/FormulaText.h"

#include <cstring>

namespace sheet {

namespace {

constexpr qint64 kChunk = 64 * 1024;

// Whether `chunk` goes on a valid UTF-8 text; `pending` carries a character cut by
// the chunk's end. Windows-1252 text almost never passes: an accented letter is a lone
// byte above 0x7F followed by a plain one.
bool continuesUtf8(const QByteArray& chunk, int& pending)
{
    for (const char ch : chunk) {
        const auto b = static_cast<unsigned char>(ch);
        // In UTF-8 "é" is C3 A9: C3 sets pending to 1 and A9 clears it. The Windows-1252 byte E9
        // followed by "s" sets 2 and then fails, as "s" is no continuation byte.
        if (pending > 0) {
            if ((b & 0xC0) != 0x80)
                return false;
            --pending;
        } else if (b >= 0xC2 && b <= 0xDF) {
            pending = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            pending = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            pending = 3;
        } else if (b >= 0x80) {
            return false;
        }
    }
    return true;
}

// How many bytes from `from` come before the first of `stops` or the buffer's end.
qsizetype spanUntil(const QByteArray& buffer, qsizetype from, const char* stops)
{
    const char* begin = buffer.constData() + from;
    const char* end = buffer.constData() + buffer.size();
    const char* p = begin;
    // strchr also matches the terminating zero of stops, so a NUL byte in the data ends the span
    // too.
    while (p < end && !std::strchr(stops, *p))
        ++p;
    return p - begin;
}

} // namespace

CsvReader::CsvReader(std::unique_ptr<QIODevice> device)
    : m_device(std::move(device))
{
}

bool CsvReader::prepare()
{
    // Set before the work starts, so a failed preparation is not tried again on the next call.
    m_prepared = true;
    if (!detectEncoding())
        return false;
    // Both detection steps consume the device, so it must be seekable. They bypass m_buffer, which
    // is therefore still empty when the first row is read.
    if (!m_device->seek(m_dataStart))
        return fail(Reason::CannotOpen);
    detectSeparator();
    return m_device->seek(m_dataStart) || fail(Reason::CannotOpen);
}

bool CsvReader::detectEncoding()
{
    // peek leaves the position alone, so the validation pass below still begins at the first byte.
    const QByteArray head = m_device->peek(kChunk);
    // NUL bytes never occur in a text file of either encoding.
    if (head.contains('\0'))
        return fail(Reason::NotASpreadsheet);
    if (head.startsWith("\xEF\xBB\xBF"))
        m_dataStart = 3;
    int pending = 0;   // continuation bytes still owed, carried across chunks
    while (!m_device->atEnd()) {
        const QByteArray chunk = m_device->read(kChunk);
        if (chunk.isEmpty())
            break;
        if (!continuesUtf8(chunk, pending)) {
            m_encoding = TextEncoding::Windows1252;
            return true;
        }
    }
    // A file that ends inside a multi-byte character is not valid UTF-8.
    m_encoding = pending == 0 ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    return true;
}

void CsvReader::detectSeparator()
{
    const QByteArray head = m_device->read(kChunk);
    qsizetype semicolons = 0;
    qsizetype commas = 0;
    bool quoted = false;
    for (const char c : head) {
        // A doubled quote toggles twice and changes nothing. The header "a,b";c;d counts two
        // semicolons and no comma, since the comma lies inside quotes.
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
    // The unsigned cast keeps bytes above 0x7F positive, so that none is mistaken for the -1 that
    // marks the end.
    return static_cast<unsigned char>(m_buffer.at(m_pos));
}

int CsvReader::takeByte()
{
    const int c = peekByte();
    if (c >= 0)
        ++m_pos;
    return c;
}

void CsvReader::appendSpan(QByteArray& field, const char* stops)
{
    if (peekByte() < 0)
        return;
    // Covers only what is left in the current chunk; the callers loop to go on into the next one.
    const qsizetype n = spanUntil(m_buffer, m_pos, stops);
    field.append(m_buffer.constData() + m_pos, n);
    m_pos += n;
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
    // Errors name the line where the quote opened; by the time the end is reached, m_line may be
    // far beyond it.
    const qint64 startLine = m_line;
    const char stops[] = {'"', '\r', '\n', '\0'};
    for (;;) {
        appendSpan(field, stops);
        const int c = takeByte();
        if (c < 0)
            return fail(Reason::DamagedFile, QString::number(startLine));
        if (c == '"') {
            // A quote followed by another is a literal one, so "a""b" yields a"b; a quote followed
            // by anything else closes the field.
            if (peekByte() != '"')
                return true;
            takeByte();
        } else if (c == '\r' || c == '\n') {
            takeLineBreak(c);
            // Line breaks of any style inside a cell are stored as \n.
            field.append('\n');
            continue;
        }
        // Reached by the second of two doubled quotes, a NUL byte or the first byte of a newly
        // read chunk.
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
    const char stops[] = {m_separator, '\r', '\n', '\0'};
    for (;;) {
        appendSpan(field, stops);
        const int c = takeByte();
        if (c < 0) {
            endOfRow = true;
            return true;
        }
        // endOfRow stays false here, so a line ending in a separator gets one more, empty cell:
        // "a;" gives two cells.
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
    // Decoding waits for the whole field, so a character split between two chunks is intact again.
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
    // Recorded after the blank lines are skipped and before quoted breaks can advance m_line.
    row.line = m_line;
    row.cells.clear();
    QByteArray field;
    bool endOfRow = false;
    while (!endOfRow) {
        // On failure the row may already hold some cells; callers should not use it.
        if (!readField(field, endOfRow))
            return false;
        row.cells.append(makeCell(field));
    }
    return true;
}

} // namespace sheet
