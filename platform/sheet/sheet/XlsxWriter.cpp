/*
 * Writes rows of variants into an XLSX workbook through libxlsxwriter, building it under a
 * temporary name and renaming it to the target only when it is complete. The constructor reserves
 * the name and opens the workbook, addSheet starts a sheet, writeRow fills it from the top, and
 * commit closes and renames. cancel, also run by the destructor, discards what was not committed.
 * A null m_workbook means nothing is open, and a non-empty m_temporary names a file still to be
 * removed. addSheet, writeRow and commit test failed() first, so a recorded failure stops them.
 */
#include "sheet/XlsxWriter.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sheet {

namespace {

const QString kDateFormat = QStringLiteral("dd/mm/yyyy");
const QString kDateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");

} // namespace

XlsxWriter::XlsxWriter(const QString& path)
    : XlsxWriter(path, Options{})
{
}

XlsxWriter::XlsxWriter(const QString& path, Options options)
    : m_path(path)
{
    // The temporary name is taken in the target folder, so the final rename stays on
    // one file system and is atomic.
    const QFileInfo target(path);
    // For /data/out.xlsx the template is /data/.out.xlsx.XXXXXX, and Qt replaces the X's with
    // random characters.
    QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                           + QStringLiteral(".XXXXXX"));
    // The file must outlive this local object; from here on the rename in commit or
    // removeTemporary disposes of it.
    reserve.setAutoRemove(false);
    if (!reserve.open()) {
        fail(Reason::CannotWrite, reserve.errorString());
        return;
    }
    m_temporary = reserve.fileName();
    // Only the name is needed, since libxlsxwriter opens the path by itself.
    reserve.close();
    // A temporary file is private; the export is an ordinary file of the user's.
    QFile::setPermissions(m_temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                           | QFile::ReadOther);
    lxw_workbook_options opts{};
    opts.constant_memory = options.constantMemory ? LXW_TRUE : LXW_FALSE;
    m_workbook = workbook_new_opt(QFile::encodeName(m_temporary).constData(), &opts);
    if (!m_workbook) {
        fail(Reason::CannotWrite, QStringLiteral("libxlsxwriter: workbook_new"));
        removeTemporary();
    }
}

XlsxWriter::~XlsxWriter()
{
    // Does nothing after a successful commit, which leaves m_workbook null and m_temporary empty.
    cancel();
}

bool XlsxWriter::check(int error)
{
    if (error == LXW_NO_ERROR)
        return true;
    return fail(Reason::CannotWrite,
                QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error))));
}

bool XlsxWriter::addSheet(const QString& name)
{
    if (failed() || !m_workbook)
        return false;
    const QByteArray utf8 = name.toUtf8();
    // libxlsxwriter refuses names that are too long, hold characters Excel forbids or repeat an
    // earlier sheet's name.
    if (!check(workbook_validate_sheet_name(m_workbook, utf8.constData())))
        return false;
    m_sheet = workbook_add_worksheet(m_workbook, utf8.constData());
    // Rows count from 0 again on each sheet, while the column formats carry over from the sheet
    // before.
    m_row = 0;
    return m_sheet || fail(Reason::CannotWrite, QStringLiteral("libxlsxwriter: add_worksheet"));
}

void XlsxWriter::setNumberFormat(int column, const QString& format)
{
    // Affects only cells written afterwards; a second call for the same column replaces the first.
    m_columnFormats.insert(column, format);
}

lxw_format* XlsxWriter::format(const QString& code)
{
    // libxlsxwriter takes a null format as the default one.
    if (code.isEmpty())
        return nullptr;
    auto it = m_formats.constFind(code);
    if (it != m_formats.constEnd())
        return it.value();
    // The workbook owns its formats and frees them with itself, so m_formats holds plain pointers
    // that are not deleted here.
    lxw_format* made = workbook_add_format(m_workbook);
    if (made)
        format_set_num_format(made, code.toUtf8().constData());
    m_formats.insert(code, made);
    return made;
}

bool XlsxWriter::writeCell(int column, const QVariant& value)
{
    // A null leaves its cell unwritten but keeps its place: 1, null, 3 fills columns A and C.
    if (value.isNull())
        return true;
    const QString columnFormat = m_columnFormats.value(column);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return check(worksheet_write_boolean(m_sheet, m_row, column, value.toBool(), nullptr));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // XLSX numbers are doubles, so integers are exact up to 2 to the power of 53.
        return check(worksheet_write_number(m_sheet, m_row, column, value.toDouble(),
                                            format(columnFormat)));
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
        return check(worksheet_write_datetime(
            m_sheet, m_row, column, &dt,
            format(columnFormat.isEmpty() ? kDateFormat : columnFormat)));
    }
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        const QDate d = moment.date();
        const QTime t = moment.time();
        // The fraction of a second goes into the seconds field: 5 s and 250 ms become 5.25. Date
        // and time are taken as the QDateTime states them, without a zone conversion.
        lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        return check(worksheet_write_datetime(
            m_sheet, m_row, column, &dt,
            format(columnFormat.isEmpty() ? kDateTimeFormat : columnFormat)));
    }
    default:
        // A string cell is never evaluated, so "=1+1" stays a text.
        return check(worksheet_write_string(m_sheet, m_row, column,
                                            withLineFeeds(value.toString()).toUtf8().constData(), nullptr));
    }
}

// A spreadsheet breaks a cell's lines at LF; a CR would be written raw into the
// sheet's XML, where every reader takes it for a LF anyway (CR LF for one LF).
QString XlsxWriter::withLineFeeds(QString text)
{
    // The pair goes first; otherwise CR LF would turn into two line feeds.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool XlsxWriter::writeRow(const QList<QVariant>& values)
{
    if (failed() || !m_workbook)
        return false;
    if (!m_sheet && !addSheet(QStringLiteral("Sheet1")))
        return false;
    // Both limits are counts and m_row starts at 0, so the last usable row is LXW_ROW_MAX - 1. The
    // test comes before the first cell, so a row refused here leaves nothing half written.
    if (m_row >= LXW_ROW_MAX || values.size() > LXW_COL_MAX)
        return check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    for (qsizetype c = 0; c < values.size(); ++c) {
        if (!writeCell(static_cast<int>(c), values.at(c)))
            return false;
    }
    ++m_row;
    return true;
}

bool XlsxWriter::commit()
{
    if (!m_workbook || failed()) {
        cancel();
        return false;
    }
    // A workbook needs at least one sheet, so a commit without rows yields an empty Sheet1.
    if (!m_sheet && !addSheet(QStringLiteral("Sheet1"))) {
        cancel();
        return false;
    }
    // workbook_close writes the file and frees the workbook, whatever it returns.
    const lxw_error closed = workbook_close(m_workbook);
    // Cleared before the result is looked at, so that a later cancel does not free the workbook a
    // second time.
    m_workbook = nullptr;
    if (!check(closed)) {
        removeTemporary();
        return false;
    }
    if (std::rename(QFile::encodeName(m_temporary).constData(),
                    QFile::encodeName(m_path).constData()) != 0) {
        fail(Reason::CannotWrite, QString::fromLocal8Bit(std::strerror(errno)));
        removeTemporary();
        return false;
    }
    // The file now bears the target's name; with this empty, the destructor has nothing to remove.
    m_temporary.clear();
    return true;
}

void XlsxWriter::cancel()
{
    // Frees the workbook without writing it out. Both members are reset afterwards, so cancel may
    // be called repeatedly.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
    removeTemporary();
}

void XlsxWriter::removeTemporary()
{
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
    m_temporary.clear();
}

} // namespace sheet
