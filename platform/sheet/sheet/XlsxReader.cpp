/*
 * Reads the first sheet of a workbook in two stages. The constructor loads what the cells depend
 * on, in a fixed order: the workbook gives the sheet's relationship id, the relationships turn
 * that into a path, then come the date styles, the shared strings and a first pass over the sheet
 * for merged ranges. next() then opens the sheet again and streams it, building one row per call
 * through readCell and typedCell and flagging merged cells last. A failure at any step is recorded
 * in the base class, and next() returns false from then on.
 */
#include "sheet/XlsxReader.h"

#include "sheet/ZipXmlPart.h"

#include <QFile>
#include <QRegularExpression>

#include <unzip.h>

#include <cmath>

namespace sheet {

namespace {

// Gives an empty string when the attribute is absent, so callers cannot tell absent from empty.
// "id" matches "r:id" but not "sheetId", whose local name differs.
QString attribute(const QXmlStreamReader& xml, QStringView name)
{
    // By local name: workbooks use several prefixes for the same namespaces.
    for (const auto& a : xml.attributes()) {
        if (a.name() == name)
            return a.value().toString();
    }
    return {};
}

// Built-in number formats that show a date: 14-22 and 45-47.
bool builtInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

// A custom format shows a date when, outside quoted text, escapes and [..] sections
// (colours, conditions, locales), it has a day or year code. Month alone is also a
// minute ("mm:ss"), so it does not decide.
bool customDateFormat(QString code)
{
    // Without this, "[Red]0.00" would count as a date because of the "d" in the colour's name.
    static const QRegularExpression noise(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]"));
    code.remove(noise);
    return code.contains(u'd', Qt::CaseInsensitive) || code.contains(u'y', Qt::CaseInsensitive);
}

// "BC12" -> column 54 (zero-based) and row 12; -1 when there are no letters.
int columnOfReference(QStringView ref)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        // Base 26 with digits 1 to 26: "B" gives 2, "BC" gives 2 * 26 + 3 = 55, and the return
        // takes off one for 54.
        column = column * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        // Stops before a long run of letters can overflow the int. The value returned is one past
        // the last valid index, so readCell refuses it; "XFD" comes to exactly 16384 and still
        // passes as 16383.
        if (column > XlsxReader::kMaxColumns)
            return XlsxReader::kMaxColumns;
    }
    return i == 0 ? -1 : column - 1;
}

int rowOfReference(QStringView ref)
{
    qsizetype i = 0;
    while (i < ref.size() && ref.at(i).isLetter())
        ++i;
    return ref.mid(i).toInt();
}

} // namespace

XlsxReader::XlsxReader(const QString& path)
{
    m_zip = unzOpen64(QFile::encodeName(path).constData());
    if (!m_zip) {
        fail(Reason::NotASpreadsheet, path);
        return;
    }
    QString firstSheetId;
    // Each step runs only if the one before succeeded, since the path needs the id and the merged
    // ranges need the path. The last result can be dropped because fail() has already recorded any
    // error.
    if (readWorkbook(firstSheetId) && readSheetPath(firstSheetId) && readStyles()
        && readSharedStrings())
        readMergedRanges();
}

XlsxReader::~XlsxReader()
{
    // The open part was given the archive handle, so it goes first; left to the member's own
    // destruction it would outlive the handle.
    m_sheet.reset();
    if (m_zip)
        unzClose(m_zip);
}

bool XlsxReader::readWorkbook(QString& firstSheetId)
{
    const QString name = QStringLiteral("xl/workbook.xml");
    ZipXmlPart part(m_zip, name);
    if (!part.isOpen())
        return fail(Reason::NotASpreadsheet, name);
    for (auto t = part.readNext(); t == QXmlStreamReader::StartElement
                                   || t == QXmlStreamReader::EndElement
                                   || t == QXmlStreamReader::Characters;
         t = part.readNext()) {
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (part.xml().name() == u"workbookPr") {
            const QString d1904 = attribute(part.xml(), u"date1904");
            // An XML boolean may be written either way. The epoch is the date of serial number 0,
            // which typedCell counts days from.
            if (d1904 == u"1" || d1904 == u"true")
                m_epoch = QDate(1904, 1, 1);
        } else if (part.xml().name() == u"sheet") {
            // Counts all the sheets but keeps the id of the first alone.
            if (m_sheetCount++ == 0)
                firstSheetId = attribute(part.xml(), u"id");
        }
    }
    if (part.hasError() || m_sheetCount == 0)
        return fail(Reason::DamagedFile, name);
    return true;
}

bool XlsxReader::readSheetPath(const QString& firstSheetId)
{
    const QString name = QStringLiteral("xl/_rels/workbook.xml.rels");
    ZipXmlPart part(m_zip, name);
    while (part.readToStart(u"Relationship")) {
        if (attribute(part.xml(), u"Id") != firstSheetId)
            continue;
        const QString target = attribute(part.xml(), u"Target");
        // A target starting with "/" counts from the archive's root, where entry names have no
        // leading slash; any other is relative to "xl/", so "worksheets/sheet1.xml" becomes
        // "xl/worksheets/sheet1.xml".
        m_sheetPath = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
        return true;
    }
    return fail(Reason::DamagedFile, name);
}

// Fills m_dateStyles with one entry per cell format, in file order, because a cell's "s" attribute
// is an index into that list. Custom formats are gathered on the way; the format's schema puts
// them ahead of cellXfs, so they are known when its entries are judged.
bool XlsxReader::readStyles()
{
    // A workbook without styles has only general-format cells.
    ZipXmlPart part(m_zip, QStringLiteral("xl/styles.xml"));
    if (!part.isOpen())
        return true;
    QSet<int> customDates;
    bool inCellXfs = false;
    for (auto t = part.readNext(); t != QXmlStreamReader::EndDocument && t != QXmlStreamReader::Invalid;
         t = part.readNext()) {
        const auto name = part.xml().name();
        // "xf" elements also occur in cellStyleXfs; counting those would shift every index.
        if (t == QXmlStreamReader::EndElement && name == u"cellXfs")
            inCellXfs = false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (name == u"numFmt" && customDateFormat(attribute(part.xml(), u"formatCode")))
            customDates.insert(attribute(part.xml(), u"numFmtId").toInt());
        else if (name == u"cellXfs")
            inCellXfs = true;
        else if (inCellXfs && name == u"xf") {
            const int id = attribute(part.xml(), u"numFmtId").toInt();
            m_dateStyles.append(builtInDateFormat(id) || customDates.contains(id));
        }
    }
    return !part.hasError() || fail(Reason::DamagedFile, QStringLiteral("xl/styles.xml"));
}

bool XlsxReader::readSharedStrings()
{
    // Workbooks written with inline strings have no table.
    ZipXmlPart part(m_zip, QStringLiteral("xl/sharedStrings.xml"));
    if (!part.isOpen())
        return true;
    // Appended in file order, one entry for each "si", since cells refer to a string by its
    // position.
    while (part.readToStart(u"si"))
        m_sharedStrings.append(part.readText());
    return !part.hasError() || fail(Reason::DamagedFile, QStringLiteral("xl/sharedStrings.xml"));
}

bool XlsxReader::readMergedRanges()
{
    ZipXmlPart part(m_zip, m_sheetPath);
    if (!part.isOpen())
        return fail(Reason::DamagedFile, m_sheetPath);
    while (part.readToStart(u"mergeCell")) {
        const QStringList corners = attribute(part.xml(), u"ref").split(u':');
        // A merged range has two corners: "A1:C2" is stored as rows 1 to 2 and columns 0 to 2.
        // Rows stay one-based to compare with row.line, while columns are zero-based to index the
        // cells.
        if (corners.size() != 2)
            continue;
        m_merged.append({rowOfReference(corners[0]), columnOfReference(corners[0]),
                         rowOfReference(corners[1]), columnOfReference(corners[1])});
    }
    return !part.hasError() || fail(Reason::DamagedFile, m_sheetPath);
}

bool XlsxReader::next(Row& row)
{
    if (failed())
        return false;
    // The sheet is opened for streaming on the first call, and the position in it is kept between
    // calls.
    if (!m_started) {
        m_started = true;
        m_sheet = std::make_unique<ZipXmlPart>(m_zip, m_sheetPath);
        if (!m_sheet->readToStart(u"sheetData"))
            return fail(Reason::DamagedFile, m_sheetPath);
    }
    for (;;) {
        const auto t = m_sheet->readNext();
        // The regular end of the rows: false with no failure recorded. Running out of document
        // before this tag means the sheet is cut short, which is a failure.
        if (t == QXmlStreamReader::EndElement && m_sheet->xml().name() == u"sheetData")
            return false;
        if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
            return fail(Reason::DamagedFile, m_sheetPath);
        if (t == QXmlStreamReader::StartElement && m_sheet->xml().name() == u"row")
            break;
    }
    const QString r = attribute(m_sheet->xml(), u"r");
    // The row number is optional in the file; without it the row follows the previous one,
    // starting at 1. Rows the file leaves out are not made up, so line can jump from 3 to 7.
    row.line = r.isEmpty() ? m_lastRow + 1 : r.toLongLong();
    m_lastRow = row.line;
    // Callers pass the same Row again and again, and readCell takes the number of cells as the
    // next free column.
    row.cells.clear();
    for (;;) {
        const auto t = m_sheet->readNext();
        if (t == QXmlStreamReader::EndElement && m_sheet->xml().name() == u"row")
            break;
        if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
            return fail(Reason::DamagedFile, m_sheetPath);
        if (t == QXmlStreamReader::StartElement && m_sheet->xml().name() == u"c" && !readCell(row))
            return false;
    }
    // Only after the last cell, because this can lengthen the row, and readCell would then refuse
    // the cells still to come.
    flagMerged(row);
    return true;
}

bool XlsxReader::readCell(Row& row)
{
    auto& xml = m_sheet->xml();
    int column = columnOfReference(attribute(xml, u"r"));
    // A cell without a reference sits right after the previous one.
    if (column < 0)
        column = row.cells.size();
    // Columns must rise within a row. After A1 and C1 the row has three cells, so a B1 (column 1)
    // or a second C1 is refused, under the same reason as a column past the limit.
    if (column >= kMaxColumns || column < row.cells.size())
        return fail(Reason::TooManyColumns, QString::number(row.line));
    const QString type = attribute(xml, u"t");
    const int style = attribute(xml, u"s").toInt();
    QString value;
    bool formula = false;
    bool inlineText = false;
    for (auto t = m_sheet->readNext(); !(t == QXmlStreamReader::EndElement && xml.name() == u"c");
         t = m_sheet->readNext()) {
        if (t == QXmlStreamReader::Invalid || t == QXmlStreamReader::EndDocument)
            return fail(Reason::DamagedFile, m_sheetPath);
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"f") {
            // The formula's own text is read past and dropped; the cell's value comes from "v".
            formula = true;
            m_sheet->readText();
        } else if (xml.name() == u"v" || xml.name() == u"is") {
            inlineText = xml.name() == u"is";
            value = m_sheet->readText();
        }
    }
    Cell cell = typedCell(type, style, value, inlineText);
    // Error is also the proper kind of a "#N/A" cell (type "e"), so the type is tested too: only a
    // bad string number refuses the file.
    if (type == u"s" && cell.kind == CellKind::Error)
        return fail(Reason::DamagedFile, QString::number(row.line));
    cell.formula = formula;
    // Fills the columns the file skipped with empty cells, so that index and column agree: for D1
    // after A1, the row grows to three cells and D1 lands at index 3.
    row.cells.resize(column);
    row.cells.append(cell);
    return true;
}

// The "t" attribute decides the kind; when it is missing the cell is a number, or a date if its
// style says so. A cell with no value returns early as a default Cell holding an empty text,
// whatever its type.
Cell XlsxReader::typedCell(const QString& type, int style, const QString& value,
                           bool inlineText) const
{
    Cell cell;
    cell.text = value;
    if (value.isEmpty())
        return cell;
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size()) {
            // A reference to no string: marked so readCell refuses the file.
            cell.kind = CellKind::Error;
            cell.text.clear();
            return cell;
        }
        cell.text = m_sharedStrings.at(index);
        // For a shared string the value was only an index; the text just looked up replaces it.
        cell.kind = CellKind::Text;
    } else if (type == u"inlineStr" || type == u"str" || inlineText) {
        cell.kind = CellKind::Text;
    } else if (type == u"e") {
        cell.kind = CellKind::Error;
    } else if (type == u"b") {
        cell.kind = CellKind::Boolean;
        cell.number = value == u"1" ? 1 : 0;
    } else {
        cell.number = value.toDouble();
        // A style number outside the list makes the cell a plain number instead of reading out of
        // bounds.
        const bool isDate = style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style);
        cell.kind = isDate ? CellKind::Date : CellKind::Number;
        // The whole part counts days and the fraction is the time of day, which the date drops:
        // 45292.75 in the 1900 system is 2024-01-01. cell.number keeps the fraction.
        if (isDate)
            cell.date = m_epoch.addDays(static_cast<qint64>(std::floor(cell.number)));
    }
    // Happens when a shared string is itself empty: the index was valid, but the cell has nothing
    // in it.
    if (cell.text.isEmpty())
        cell.kind = CellKind::Empty;
    return cell;
}

void XlsxReader::flagMerged(Row& row) const
{
    for (const auto& range : m_merged) {
        if (row.line < range.firstRow || row.line > range.lastRow)
            continue;
        // The file may leave out covered cells, so the row is lengthened first: in A1:C2, a row 2
        // with one cell grows to three and all three are flagged.
        if (row.cells.size() <= range.lastColumn)
            row.cells.resize(range.lastColumn + 1);
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            row.cells[c].merged = true;
    }
}

} // namespace sheet
