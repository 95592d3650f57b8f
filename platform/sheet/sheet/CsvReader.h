#pragma once

#include "sheet/SheetReader.h"
#include "sheet/TextEncoding.h"

#include <QIODevice>

namespace sheet {

// CSV as Brazilian spreadsheets save it.
// - Encoding: UTF-8 (a BOM is skipped) when the whole file is valid UTF-8, else
//   Windows-1252. Deciding needs one streamed pass over the file before the first row.
// - Separator: ';' or ',', whichever the header line holds more of outside quotes
//   (';' on a tie, and for a one-column file).
// - Quoted fields with doubled quotes and line breaks inside; a row's line is the line
//   it starts on. Blank lines are skipped (their line numbers still count).
// - Cells are Text or Empty; a formula guard written by CsvWriter is removed.
class CsvReader : public SheetReader {
public:
    // Cells larger than this are taken for a file that is not CSV (a quote never
    // closed would otherwise swallow the rest of the file).
    static constexpr qsizetype kMaxCellBytes = 64 * 1024 * 1024;

    explicit CsvReader(std::unique_ptr<QIODevice> device);

    bool next(Row& row) override;

    TextEncoding encoding() const { return m_encoding; }
    char separator() const { return m_separator; }

private:
    bool prepare();
    bool detectEncoding();
    void detectSeparator();
    int peekByte();
    int takeByte();
    bool readField(QByteArray& field, bool& endOfRow);
    bool readQuoted(QByteArray& field);
    void appendSpan(QByteArray& field, const char* stops);
    void takeLineBreak(int c);
    Cell makeCell(const QByteArray& field) const;

    std::unique_ptr<QIODevice> m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_line = 1;
    qint64 m_dataStart = 0;
    TextEncoding m_encoding = TextEncoding::Utf8;
    char m_separator = ';';
    bool m_prepared = false;
};

} // namespace sheet
