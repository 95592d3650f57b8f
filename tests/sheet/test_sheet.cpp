// The spreadsheet reader, its value parsers and the two writers, through files in a
// temporary folder.

#include "sheet/CsvReader.h"
#include "sheet/CsvWriter.h"
#include "sheet/SheetReader.h"
#include "sheet/ValueParser.h"
#include "sheet/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace sheet;

namespace {

// Replaces a file of the same name, so one folder can serve a whole table of cases. The QFile goes
// out of scope on return, which flushes and closes it before a reader opens the path.
QString writeBytes(const QTemporaryDir& dir, const QByteArray& bytes, const QString& name = "in.csv")
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

// next() returns false both at the end and on an error, so the caller has to ask failed() or
// reason() to tell a complete list from one cut short.
QList<Row> readAll(SheetReader& reader)
{
    QList<Row> rows;
    Row row;
    while (reader.next(row))
        rows.append(row);
    return rows;
}

// "line:a|b|c" per row, to compare a whole file in one line.
QStringList describe(const QList<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows) {
        QStringList cells;
        for (const Cell& c : r.cells)
            cells << c.text;
        // The number is the line in the file, not the position in the list, so skipped lines show
        // up as gaps. The kind of a cell is not part of this text.
        out << QString::number(r.line) + u':' + cells.join(u'|');
    }
    return out;
}

// The bytes go to disk as they are. Encoding and separator are what the reader is expected to
// detect by itself, and rows is in the form describe() gives.
struct CsvCase {
    const char* name;
    QByteArray bytes;
    TextEncoding encoding;
    char separator;
    QStringList rows;
};

} // namespace

// Literals are split after some hex escapes because a following C or d would be read as another
// hex digit.
TEST(SheetCsv, TokenizesAsBrazilianSpreadsheetsWrite)
{
    const QList<CsvCase> cases{
        {"utf8 with BOM, semicolons", "\xEF\xBB\xBF" "C\xC3\xB3" "digo;Pre\xC3\xA7o\n1;1.000,5\n",
         TextEncoding::Utf8, ';', {u"1:Código|Preço"_qs, "2:1|1.000,5"}},
        {"utf8 without BOM, commas", "a,b\n\"1,5\",x\n", TextEncoding::Utf8, ',', {"1:a|b", "2:1,5|x"}},
        {"windows-1252", "Descri\xE7\xE3o;Obs\n\x80 5;caf\xE9\n", TextEncoding::Windows1252, ';',
         {u"1:Descrição|Obs"_qs, u"2:€ 5|café"_qs}},
        {"quoted separator in the header decides nothing", "\"a,b,c\";d\n1;2\n", TextEncoding::Utf8,
         ';', {"1:a,b,c|d", "2:1|2"}},
        {"doubled quotes", "a;b\n\"say \"\"hi\"\"\";x\n", TextEncoding::Utf8, ';',
         {"1:a|b", "2:say \"hi\"|x"}},
        {"quoted line break keeps the starting line", "a;b\n\"one\r\ntwo\";x\n3;y\n",
         TextEncoding::Utf8, ';', {"1:a|b", "2:one\ntwo|x", "4:3|y"}},
        {"CRLF, blank lines skipped but counted, last line unterminated", "a;b\r\n\r\n1;2\r\n\n3;4",
         TextEncoding::Utf8, ';', {"1:a|b", "3:1|2", "5:3|4"}},
        {"empty fields", "a;b;c\n;;\n", TextEncoding::Utf8, ';', {"1:a|b|c", "2:||"}},
        {"formula guard removed, user's apostrophe kept", "a;b;c\n'=1+1;'abc;''-x\n",
         TextEncoding::Utf8, ';', {"1:a|b|c", "2:=1+1|'abc|'-x"}},
        {"utf8 character split between two read chunks", "a\n" + QString(70000, u'ç').toUtf8() + '\n',
         TextEncoding::Utf8, ';', {"1:a", "2:" + QString(70000, u'ç')}},
        {"empty file", "", TextEncoding::Utf8, ';', {}},
        {"BOM only", "\xEF\xBB\xBF", TextEncoding::Utf8, ';', {}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = SheetReader::open(writeBytes(dir, c.bytes));
        EXPECT_EQ(describe(readAll(*reader)), c.rows);
        EXPECT_FALSE(reader->failed()) << reader->errorText(3).toStdString();
        // The encoding and separator are asked of CsvReader, so the cast also proves that open()
        // chose the CSV reader for these bytes. It is asserted before the pointer is used.
        auto* csv = dynamic_cast<CsvReader*>(reader.get());
        ASSERT_NE(csv, nullptr);
        EXPECT_EQ(csv->encoding(), c.encoding);
        EXPECT_EQ(csv->separator(), c.separator);
    }
}

TEST(SheetCsv, ReadsATenMegabyteCell)
{
    QTemporaryDir dir;
    // 10485760 bytes inside quotes. They are ASCII, so the number of UTF-16 units in the cell read
    // back equals the number of bytes written.
    const QByteArray big(10 * 1024 * 1024, 'x');
    auto reader = SheetReader::open(writeBytes(dir, "a;b\n\"" + big + "\";2\n"));
    const auto rows = readAll(*reader);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].cell(0).text.size(), big.size());
    EXPECT_EQ(rows[1].cell(1).text, "2");
}

// open() hands back a reader even for a file it cannot use; the failure is found by asking that
// reader after trying to read.
TEST(SheetCsv, RefusesWhatIsNotACsvFile)
{
    QTemporaryDir dir;
    // where holds the place of the fault: the path when the file as a whole is refused, a line
    // number when its content is damaged, and nothing in the binary case.
    struct Bad {
        const char* name;
        QString path;
        Reason reason;
        QString where;
    };
    const QList<Bad> cases{
        {"missing file", dir.filePath("none.csv"), Reason::CannotOpen, dir.filePath("none.csv")},
        {"binary", writeBytes(dir, QByteArray("%PDF-1.4\n\0\0\x01", 12), "a.pdf"),
         Reason::NotASpreadsheet, {}},
        {"old binary workbook", writeBytes(dir, "\xD0\xCF\x11\xE0\xA1\xB1", "a.xls"),
         Reason::NotASpreadsheet, dir.filePath("a.xls")},
        {"quote never closed", writeBytes(dir, "a;b\n1;2\n\"3;4\n5;6\n", "q.csv"),
         Reason::DamagedFile, "3"},
        {"damaged zip", writeBytes(dir, "PK\x03\x04garbage", "d.xlsx"), Reason::NotASpreadsheet,
         dir.filePath("d.xlsx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = SheetReader::open(c.path);
        // The rows are dropped on purpose: some faults, such as the quote that never closes, come
        // to light just by reading on.
        readAll(*reader);
        EXPECT_EQ(reader->reason(), c.reason);
        EXPECT_EQ(reader->where(), c.where);
        EXPECT_FALSE(reader->errorText(1).isEmpty());
    }
}

namespace {

// Sets Empty for a text of no characters and Text otherwise. A single space is therefore a Text
// cell, and it is left to the parser to call it empty.
Cell textCell(const char* text)
{
    Cell c;
    c.text = QString::fromUtf8(text);
    c.kind = c.text.isEmpty() ? CellKind::Empty : CellKind::Text;
    return c;
}

} // namespace

TEST(SheetValues, Decimals)
{
    struct Case {
        const char* text;
        double value;
        Reason reason;
    };
    // The comma marks decimals and dots may group thousands, in threes: 1.234.567 is accepted,
    // while 1.00,5 has a group of two and is refused. 1.5 could be a decimal written the other
    // way, so it is reported as ambiguous and not guessed. The forms nan, inf and 1e5, which C's
    // own number parsing accepts, are not numbers here.
    const QList<Case> cases{
        {"1.000,5", 1000.5, Reason::None},
        {" -2,75 ", -2.75, Reason::None},
        {"1000", 1000, Reason::None},
        {"1.234.567", 1234567, Reason::None},
        {"0,001", 0.001, Reason::None},
        {"1.5", 0, Reason::AmbiguousNumber},
        {"1,000.5", 0, Reason::AmbiguousNumber},
        {"1.00,5", 0, Reason::AmbiguousNumber},
        {"1,5,5", 0, Reason::AmbiguousNumber},
        {"abc", 0, Reason::NotANumber},
        {"nan", 0, Reason::NotANumber},
        {"inf", 0, Reason::NotANumber},
        {"1e5", 0, Reason::NotANumber},
        {"", 0, Reason::EmptyValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ValueParser::decimal(textCell(c.text));
        EXPECT_EQ(parsed.reason, c.reason);
        // The value counts just for a successful parse; the zeros in the refused rows are
        // placeholders.
        if (parsed.ok()) {
            EXPECT_DOUBLE_EQ(parsed.value, c.value);
        }
    }
    // As a Text cell, 1.25 would have the same shape as 1.5, refused above. The Number kind makes
    // the parser use the number field instead.
    Cell number;
    number.kind = CellKind::Number;
    number.number = 1.25;
    number.text = "1.25";   // the file's own text; a number cell is taken as it is
    EXPECT_DOUBLE_EQ(ValueParser::decimal(number).value, 1.25);
}

TEST(SheetValues, Codes)
{
    struct Case {
        const char* text;
        qint64 value;
        Reason reason;
    };
    // A code is a whole number that is not negative. Zeros after a separator are dropped, so 1.0
    // and 1,00 both give 1, but 1.000 is ambiguous because three digits might be a thousands
    // group. Leading zeros vanish: 0001 gives 1. Twenty nines exceed a 64-bit integer and are out
    // of range rather than cut off.
    const QList<Case> cases{
        {"0001", 1, Reason::None},
        {"1.0", 1, Reason::None},
        {"1,00", 1, Reason::None},
        {"42", 42, Reason::None},
        {"1,5", 0, Reason::NotWhole},
        {"-3", 0, Reason::NotWhole},
        {"1.000", 0, Reason::AmbiguousNumber},
        {"abc", 0, Reason::NotANumber},
        {"12a", 0, Reason::NotANumber},
        {"99999999999999999999", 0, Reason::OutOfRange},
        {" ", 0, Reason::EmptyValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ValueParser::code(textCell(c.text));
        EXPECT_EQ(parsed.reason, c.reason);
        // Unlike the decimals test, this compares the value after a failure too, so a refused code
        // must carry 0.
        EXPECT_EQ(parsed.value, c.value);
    }
    Cell number;
    number.kind = CellKind::Number;
    // Number cells follow the same rule as text: 7 passes though it is stored as a double, and -1
    // is refused with the same reason as the text -3.
    for (const auto& [v, reason] : QList<std::pair<double, Reason>>{
             {7, Reason::None}, {7.5, Reason::NotWhole}, {-1, Reason::NotWhole}}) {
        number.number = v;
        EXPECT_EQ(ValueParser::code(number).reason, reason) << v;
    }
}

TEST(SheetValues, Dates)
{
    struct Case {
        const char* text;
        QDate value;
        Reason reason;
    };
    // Day comes first, so 1/2/2026 is 1 February. The reasons tell apart three faults: the right
    // shape with a day that does not exist, as 29/02/2026 outside a leap year; something like a
    // date in another shape, as 2026-12-31 or a two-digit year; and no date at all.
    const QList<Case> cases{
        {"31/12/2026", QDate(2026, 12, 31), Reason::None},
        {"1/2/2026", QDate(2026, 2, 1), Reason::None},
        {"29/02/2028", QDate(2028, 2, 29), Reason::None},
        {"31/02/2026", {}, Reason::NoSuchDate},
        {"29/02/2026", {}, Reason::NoSuchDate},
        {"2026-12-31", {}, Reason::DateFormat},
        {"12/31/26", {}, Reason::DateFormat},
        {"abc", {}, Reason::NotADate},
        {"", {}, Reason::EmptyValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = ValueParser::date(textCell(c.text));
        EXPECT_EQ(parsed.reason, c.reason);
        // Refused rows expect a default QDate, which is invalid and equal to any other invalid
        // one, so a failed parse must not leave a partial date.
        EXPECT_EQ(parsed.value, c.value);
    }
    // The same text is refused as DateFormat in the table above when it comes in a Text cell.
    Cell dateCell;
    dateCell.kind = CellKind::Date;
    dateCell.text = "2026-12-31";   // what a date cell's text may say; the kind decides
    dateCell.date = QDate(2026, 12, 31);
    EXPECT_EQ(ValueParser::date(dateCell).value, QDate(2026, 12, 31));
}

TEST(SheetValues, EveryReasonHasATextInEachLanguage)
{
    // Walks the enumeration by number, so a new reason is covered when it is placed between
    // EmptyValue and CannotWrite, and the numbers between those two must have no gaps.
    for (int r = static_cast<int>(Reason::EmptyValue); r <= static_cast<int>(Reason::CannotWrite); ++r) {
        QSet<QString> texts;
        for (int language : {1, 2, 3}) {
            const QString text = reasonText(static_cast<Reason>(r), language);
            EXPECT_FALSE(text.isEmpty()) << r << " " << language;
            texts.insert(text);
        }
        // The set merges equal texts, so a reason whose text is the same in two languages leaves
        // two entries and fails.
        EXPECT_EQ(texts.size(), 3) << "reason " << r << " is not translated";
    }
}

namespace {

// A row with every kind of value, the formula-looking texts among them.
const QList<QVariant> kValues{
    1000.5, 42, QDate(2026, 12, 31), true, QVariant(), QStringLiteral("=SUM(A1:A2)"),
    QStringLiteral("+55 11"), QStringLiteral("-x"), QStringLiteral("@cmd"), QStringLiteral("'=x"),
    QStringLiteral("a;b \"c\"\nd"), QStringLiteral("Ação ç €"),
};

void writeFile(SheetWriter& writer, const QStringList& sheets)
{
    for (const QString& sheet : sheets) {
        ASSERT_TRUE(writer.addSheet(sheet));
        // The sheet's name goes into the heading so that a test can tell which sheet it has read.
        ASSERT_TRUE(writer.writeRow({QStringLiteral("Coluna"), sheet}));
        ASSERT_TRUE(writer.writeRow(kValues));
    }
    ASSERT_TRUE(writer.commit()) << writer.errorText(3).toStdString();
}

// Column numbers here are positions in kValues, so the two must change together. typed is false
// for CSV, whose cells have no kind beyond text and empty; the checks after the early return apply
// to a workbook.
void expectValuesBack(const Row& row, bool typed)
{
    ASSERT_EQ(row.line, 2);
    // Going through the parsers lets one check serve both formats: in CSV the cell is the text
    // 1000,5, in a workbook it is a number.
    EXPECT_DOUBLE_EQ(ValueParser::decimal(row.cell(0)).value, 1000.5);
    EXPECT_EQ(ValueParser::code(row.cell(1)).value, 42);
    EXPECT_EQ(ValueParser::date(row.cell(2)).value, QDate(2026, 12, 31));
    EXPECT_EQ(row.cell(4).kind, CellKind::Empty);
    // From column 5 on the values are texts, among them several that look like formulas. They must
    // return character for character and not be flagged as formulas, whatever the writer added to
    // protect them.
    for (int c = 5; c < kValues.size(); ++c) {
        EXPECT_EQ(row.cell(c).text, kValues.at(c).toString()) << c;
        EXPECT_EQ(row.cell(c).kind, CellKind::Text) << c;
        EXPECT_FALSE(row.cell(c).formula) << c;
    }
    if (!typed)
        return;
    EXPECT_EQ(row.cell(0).kind, CellKind::Number);
    EXPECT_EQ(row.cell(1).kind, CellKind::Number);
    EXPECT_EQ(row.cell(2).kind, CellKind::Date);
    EXPECT_EQ(row.cell(3).kind, CellKind::Boolean);
    EXPECT_EQ(row.cell(3).number, 1);
}

} // namespace

TEST(SheetRoundTrip, Csv)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    CsvWriter writer(path);
    writeFile(writer, {"Itens"});
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Fixes the exact bytes: a BOM, semicolons, CR LF, a decimal comma, day-first dates, true as 1
    // and nothing for a null. Texts starting with =, +, - or @ get an apostrophe in front, and '=x
    // gets a second one, so that the reader, which removes one, returns it unchanged.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Coluna;Itens\r\n1000,5;42;31/12/2026;1;;'=SUM(A1:A2);'+55 11;'-x;'@cmd;''=x;"));
    auto reader = SheetReader::open(path);
    const auto rows = readAll(*reader);
    ASSERT_EQ(rows.size(), 2);
    expectValuesBack(rows[1], false);
    // The boolean is checked here because expectValuesBack() passes over column 3 for untyped
    // files.
    EXPECT_EQ(rows[1].cell(3).text, "1");
}

// Large and small amounts used to be written in exponent form ("1e+06"), which the
// reader rightly refuses: every number is written in plain digits and reads back.
TEST(SheetRoundTrip, CsvNumbersInPlainDigits)
{
    // Covers both ends where short formatting switches to an exponent, 1e6 and 1e-7, and
    // 123456789012.25, which has more digits than a default of six would keep.
    const QList<double> numbers{1e6, 1500000.5, 123456789012.25, 0.0001, -2.75, 1e-7};
    for (const double number : numbers) {
        const QString text = CsvWriter::fieldText(number);
        EXPECT_FALSE(text.contains(u'e')) << text.toStdString();
        // The text is put in a Text cell, so the parser has to read the digits and the comma; a
        // Number cell would bypass them.
        Cell cell;
        cell.kind = CellKind::Text;
        cell.text = text;
        EXPECT_DOUBLE_EQ(ValueParser::decimal(cell).value, number) << text.toStdString();
    }
    EXPECT_EQ(CsvWriter::fieldText(1e6), "1000000");
    EXPECT_EQ(CsvWriter::fieldText(1500000.5), "1500000,5");
}

TEST(SheetRoundTrip, Xlsx)
{
    // The two modes store strings differently in the file, and the reader has to return the same
    // rows from either.
    for (bool constantMemory : {true, false}) {
        SCOPED_TRACE(constantMemory ? "constant memory, inline strings" : "shared strings");
        QTemporaryDir dir;
        const QString path = dir.filePath("out.xlsx");
        XlsxWriter writer(path, {constantMemory});
        writeFile(writer, {"Itens", "Outra", "Terceira"});
        auto reader = SheetReader::open(path);
        const auto rows = readAll(*reader);
        EXPECT_FALSE(reader->failed()) << reader->errorText(3).toStdString();
        // All three sheets are counted, yet just two rows are read: the reader goes through the
        // first sheet, as the heading Itens confirms.
        EXPECT_EQ(reader->sheetCount(), 3);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].cell(1).text, "Itens");
        expectValuesBack(rows[1], true);
        // Hidden files are listed too, so a temporary file left beside the workbook after commit
        // fails this.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.xlsx"});
    }
}

// A text's line breaks come back as the LF a spreadsheet breaks a cell at, whether
// the text had LF, CR LF or a lone CR.
TEST(SheetXlsx, LineBreaksAreWrittenAsLineFeeds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("breaks.xlsx");
    XlsxWriter writer(path);
    // No addSheet() comes first, so the writer has to supply a sheet by itself. In the last text
    // each CR LF pair counts as one break, giving two line feeds; replacing CR and LF separately
    // would give four.
    ASSERT_TRUE(writer.writeRow({QStringLiteral("a\nb"), QStringLiteral("a\r\nb"), QStringLiteral("a\rb"), QStringLiteral("a\r\n\r\nb")}));
    ASSERT_TRUE(writer.commit());
    auto reader = SheetReader::open(path);
    const auto rows = readAll(*reader);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].cell(0).text, "a\nb");
    EXPECT_EQ(rows[0].cell(1).text, "a\nb");
    EXPECT_EQ(rows[0].cell(2).text, "a\nb");
    EXPECT_EQ(rows[0].cell(3).text, "a\n\nb");
}

TEST(SheetXlsx, FlagsFormulasAndMergedCellsAndReadsCustomDates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("made.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Dados");
    workbook_add_worksheet(wb, "Mais");
    lxw_format* custom = workbook_add_format(wb);
    // A date in a workbook is a number whose format says so. This format has a locale in brackets
    // and quoted words containing a d, which the reader must not confuse with date codes, while
    // the money format below has to remain a number.
    format_set_num_format(custom, "[$-416]d \"de\" mmmm \"de\" yyyy");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    worksheet_write_string(ws, 0, 0, "Material", nullptr);
    worksheet_write_number(ws, 1, 0, 3, money);
    // The library does not calculate formulas; the last argument is stored as the result. 6 is
    // twice the 3 in A2, and the reader is expected to return it together with the formula flag.
    worksheet_write_formula_num(ws, 1, 1, "=A2*2", nullptr, 6);
    worksheet_write_formula_str(ws, 1, 2, "=\"a\"&\"b\"", nullptr, "ab");
    // Day number 46022 is 31 December 2025, the date expected below.
    worksheet_write_number(ws, 1, 3, 46022, custom);
    // Covers A3 to B4. The text belongs to the top left cell, but all four cells must come back
    // marked as merged.
    worksheet_merge_range(ws, 2, 0, 3, 1, "Junto", bold);
    // Written in column C with A and B left out, to see that a cell keeps its column when those
    // before it are absent.
    worksheet_write_string(ws, 4, 2, "sozinho", nullptr);
    // Writes the file and frees the workbook with its sheets and formats, so none of the pointers
    // above may be used after it.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    auto reader = SheetReader::open(path);
    const auto rows = readAll(*reader);
    EXPECT_FALSE(reader->failed()) << reader->errorText(3).toStdString();
    EXPECT_EQ(reader->sheetCount(), 2);
    ASSERT_EQ(rows.size(), 5);
    const Row& r2 = rows[1];
    EXPECT_EQ(r2.cell(0).kind, CellKind::Number);
    EXPECT_FALSE(r2.cell(0).formula);
    EXPECT_EQ(r2.cell(1).kind, CellKind::Number);
    EXPECT_EQ(r2.cell(1).number, 6);
    EXPECT_TRUE(r2.cell(1).formula);
    EXPECT_EQ(r2.cell(2).text, "ab");
    EXPECT_TRUE(r2.cell(2).formula);
    EXPECT_EQ(r2.cell(3).kind, CellKind::Date);
    EXPECT_EQ(r2.cell(3).date, QDate(2025, 12, 31));
    EXPECT_EQ(rows[2].line, 3);
    EXPECT_EQ(rows[2].cell(0).text, "Junto");
    for (int line : {2, 3}) {
        EXPECT_TRUE(rows[line].cell(0).merged) << line;
        EXPECT_TRUE(rows[line].cell(1).merged) << line;
        EXPECT_FALSE(rows[line].cell(2).merged) << line;
    }
    EXPECT_EQ(rows[4].line, 5);
    EXPECT_EQ(rows[4].cell(0).kind, CellKind::Empty);
    EXPECT_EQ(rows[4].cell(2).text, "sozinho");
}

TEST(SheetWriters, AFailureOrACancelLeavesNoFileUnderTheTargetName)
{
    QTemporaryDir dir;
    // Both writers in the block below aim at this existing file, and its old content must survive
    // them.
    const QString existing = writeBytes(dir, "old", "kept.csv");
    {
        // The block forces the destructors to run before the checks: one writer is cancelled, the
        // other simply destroyed without commit. Neither may touch the target or leave a temporary
        // file.
        CsvWriter csv(existing);
        ASSERT_TRUE(csv.writeRow({1, 2}));
        csv.cancel();
        XlsxWriter xlsx(existing);
        ASSERT_TRUE(xlsx.writeRow({1, 2}));
    }   // destroyed without commit
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.csv"});

    // The parent folders do not exist, so no file can be created there. Construction reports
    // nothing; the failure appears at the first writeRow(), and commit() must refuse as well.
    const QString nowhere = dir.filePath("missing/folder/out");
    CsvWriter csv(nowhere + ".csv");
    XlsxWriter xlsx(nowhere + ".xlsx");
    // The casts give both pointers the common base type that the braced list needs to be iterated.
    for (SheetWriter* w : {static_cast<SheetWriter*>(&csv), static_cast<SheetWriter*>(&xlsx)}) {
        EXPECT_FALSE(w->writeRow({1}));
        EXPECT_FALSE(w->commit());
        EXPECT_EQ(w->reason(), Reason::CannotWrite);
        EXPECT_FALSE(w->detail().isEmpty());
    }
    XlsxWriter badSheet(dir.filePath("bad.xlsx"));
    // A slash is not allowed in a sheet name. The failure has to stick, so that the commit() after
    // it returns false and no bad.xlsx appears.
    EXPECT_FALSE(badSheet.addSheet("a/b"));
    EXPECT_FALSE(badSheet.commit());
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.xlsx")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.csv"});
}
