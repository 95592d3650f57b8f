/*
 * Turns a table's declared column types into SQLite triggers that refuse oversized values and
 * round numbers to their scale. install() drops the table's old triggers, has sizedColumns() read
 * the declared types, and passes the resulting SQL fragments to createChecks() and
 * createRounding(). Checks run before a row is written, rounding after it. The trigger names come
 * from columnRuleTriggers() and are used by position: insert check, update check, insert rounding,
 * update rounding.
 */
#include "db/sqlite/SqliteColumnRules.h"

#include "db/DbError.h"
#include "db/oracle/OracleToSqlite.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <vector>
#include <sqlite3.h>

namespace db {

namespace {

// SQL fragments for one column. An empty check or rounding means that the column takes no part in
// that kind of trigger.
struct Sized {
    QString column;  // quoted
    QString check;   // an oracle_fit_* call on NEW
    QString rounding;  // an oracle_round_number call on the stored value; empty for text
    // Condition on NEW for the rounding trigger; empty for text. With NUMBER(5,-2), 1250 differs
    // from its rounded 1300 and is rewritten. A NULL never makes the condition true, so it is left
    // alone.
    QString needsRounding;
};

void run(sqlite3* handle, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return;
    // The message is copied before it is freed, as the exception outlives SQLite's buffer.
    const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(handle));
    sqlite3_free(message);
    throw DbError(text, ErrorCategory::Other);
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString textLiteral(const QString& text)
{
    // Trigger bodies cannot hold bound parameters, so text goes in as a literal with its quotes
    // doubled: O'B becomes 'O''B'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// "talvo_mat__material" -> "TALVO_MAT"."MATERIAL", as Oracle names it in ORA-12899.
QString oracleColumnName(const QString& table, const QString& column)
{
    QStringList parts;
    for (const QString& part : table.split(QLatin1String("__")))
        parts << QLatin1Char('"') + part.toUpper() + QLatin1Char('"');
    return parts.join(QLatin1Char('.')) + QStringLiteral(".\"%1\"").arg(column.toUpper());
}

// Gives nullopt for a type without a size, such as DATE or a bare NUMBER; those columns get no
// rule.
std::optional<Sized> sizedColumn(const QString& table, const QString& column, const QString& declared)
{
    static const QRegularExpression text(QStringLiteral("^\\s*(N?VARCHAR2|VARCHAR|N?CHAR)\\s*\\(\\s*(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(
        QStringLiteral("^\\s*(NUMBER|NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+|\\*)\\s*(?:,\\s*(-?\\d+)\\s*)?\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString name = quoted(column);
    if (const QRegularExpressionMatch m = text.match(declared); m.hasMatch()) {
        return Sized{name,
                     QStringLiteral("oracle_fit_text(NEW.%1, %2, %3)")
                         .arg(name, m.captured(2), textLiteral(oracleColumnName(table, column))),
                     {}, {}};
    }
    const QRegularExpressionMatch m = number.match(declared);
    if (!m.hasMatch())
        return std::nullopt;
    const int scale = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    Sized sized{name, {}, QStringLiteral("oracle_round_number(%1, %2)").arg(name).arg(scale), {}};
    // A * sets no precision to exceed, so NUMBER(*,2) is rounded but not checked. NUMBER(5,2) gets
    // both, and its check allows for rounding: 999.996 would become 1000.00 and is refused.
    if (m.captured(2) != QLatin1String("*"))
        sized.check = QStringLiteral("oracle_fit_number(NEW.%1, %2, %3)").arg(name, m.captured(2)).arg(scale);
    // A whole number in a NUMBER(p) column never needs rounding: only a REAL is looked at.
    sized.needsRounding = scale == 0 ? QStringLiteral("typeof(NEW.%1) = 'real'").arg(name)
                                     : QStringLiteral("NEW.%1 <> oracle_round_number(NEW.%1, %2)").arg(name).arg(scale);
    return sized;
}

std::vector<Sized> sizedColumns(sqlite3* handle, const QString& table)
{
    std::vector<Sized> columns;
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QStringLiteral("SELECT name, type FROM pragma_table_info(%1)").arg(textLiteral(table)).toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        if (auto sized = sizedColumn(table, column, declared))
            columns.push_back(*sized);
    }
    sqlite3_finalize(stmt);
    return columns;
}

void createChecks(sqlite3* handle, const QString& table, const QStringList& names, const std::vector<Sized>& columns)
{
    QStringList checks;
    QStringList checked;
    for (const Sized& c : columns) {
        if (!c.check.isEmpty()) {
            checks << c.check;
            checked << c.column;
        }
    }
    // Without this return the trigger body would be a SELECT with no expressions, which is a
    // syntax error.
    if (checks.isEmpty())
        return;
    // The SELECT's result is discarded; it is there so that a failing oracle_fit_* call aborts the
    // write before the row is stored.
    const QString body = QStringLiteral(" BEGIN SELECT %1; END").arg(checks.join(QLatin1String(", ")));
    run(handle, QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2%3").arg(quoted(names[0]), quoted(table), body));
    run(handle, QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3%4")
                    .arg(quoted(names[1]), checked.join(QLatin1String(", ")), quoted(table), body));
}

void createRounding(sqlite3* handle, const QString& table, const QStringList& names, const std::vector<Sized>& columns)
{
    QStringList sets;
    QStringList needed;
    QStringList rounded;
    for (const Sized& c : columns) {
        if (c.rounding.isEmpty())
            continue;
        sets << QStringLiteral("%1 = %2").arg(c.column, c.rounding);
        needed << c.needsRounding;
        rounded << c.column;
    }
    if (sets.isEmpty())
        return;
    // SQLite cannot assign to NEW, so the stored row is updated afterwards, found by its rowid.
    // One column in need is enough to set them all; WHEN spares rows that need nothing a second
    // write.
    const QString body = QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(needed.join(QLatin1String(" OR ")), quoted(table), sets.join(QLatin1String(", ")));
    run(handle, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2%3").arg(quoted(names[2]), quoted(table), body));
    run(handle, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3%4")
                    .arg(quoted(names[3]), rounded.join(QLatin1String(", ")), quoted(table), body));
}

bool hasRowid(sqlite3* handle, const QString& table)
{
    // Preparing is the whole test: it fails on a WITHOUT ROWID table, and as the statement is
    // never stepped, no row is read.
    const QByteArray sql = QStringLiteral("SELECT rowid FROM %1 LIMIT 0").arg(quoted(table)).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const bool ok = sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return ok;
}

} // namespace

void SqliteColumnRules::install(sqlite3* handle, const QString& table)
{
    const QStringList names = columnRuleTriggers(table);
    // Dropping first lets install() run again after a column's type has changed, since CREATE
    // TRIGGER fails on a name already taken. It also removes triggers from a table that no longer
    // has sized columns.
    for (const QString& name : names)
        run(handle, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoted(name)));
    const std::vector<Sized> columns = sizedColumns(handle, table);
    createChecks(handle, table, names, columns);
    // Only the rounding triggers refer to rowid; the checks are made for a table without one too.
    if (hasRowid(handle, table))
        createRounding(handle, table, names, columns);
}

void SqliteColumnRules::installAll(sqlite3* handle)
{
    QStringList tables;
    sqlite3_stmt* stmt = nullptr;
    // The underscore is a LIKE wildcard, hence the escape: unescaped, 'oracle_%' would also skip a
    // table named oracles. Tables such as oracle_sequences are left out, and so are views.
    const char* sql = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                      "AND name NOT LIKE 'oracle\\_%' ESCAPE '\\'";
    if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The names are collected and the query closed before installing, because each install()
    // changes sqlite_master, the table being read here.
    sqlite3_finalize(stmt);
    for (const QString& table : tables)
        install(handle, table);
}

} // namespace db
