/*
 * Runs SQL statements one at a time on a given database and prints their rows separated by tabs,
 * or the number of rows they changed. run() chooses the way to execute from the statement's
 * leading keyword. A failure is reported with the statement's number, counted and returned as
 * false, so the caller decides whether to go on.
 */
#include "SqlConsole.h"

#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Exception.h"
#include "db/Query.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

SqlConsole::SqlConsole(db::Database& database, QTextStream& out, QTextStream& err)
    : m_database(database), m_out(out), m_err(err)
{
}

bool SqlConsole::returnsRows(const QString& statement)
{
    static const QRegularExpression query(QStringLiteral("^\\s*(/\\*.*?\\*/\\s*)*\\(*\\s*(SELECT|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    return query.match(statement).hasMatch();
}

bool SqlConsole::changesRows(const QString& statement)
{
    static const QRegularExpression dml(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return dml.match(statement).hasMatch();
}

QString SqlConsole::cellText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // A plain date is given a midnight time, so that it has the same shape as a date with time.
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy 00:00:00"));
    case QMetaType::Double: return db::Decimal::fromDouble(value.toDouble()).oracleText();  // as SQL*Plus shows it: .5
    case QMetaType::QByteArray: return QStringLiteral("<BLOB %1 bytes>").arg(value.toByteArray().size());
    default: return value.toString();
    }
}

void SqlConsole::printRows(db::Query& query)
{
    // The header line is printed even when the query returns no rows.
    m_out << query.fieldNames().join(QLatin1Char('\t')) << '\n';
    for (query.first(); !query.eof(); query.next()) {
        QStringList cells;
        for (int i = 0; i < query.fieldCount(); ++i)
            cells << cellText(query.field(i).value());
        m_out << cells.join(QLatin1Char('\t')) << '\n';
    }
}

bool SqlConsole::run(const QString& statement)
{
    // Counted before the attempt, so that a failing statement is numbered too.
    ++m_count;
    try {
        db::Query query;
        query.setDatabaseName(m_database.connectionName());
        query.sql().setText(statement);
        if (returnsRows(statement)) {
            query.open();
            printRows(query);
        } else {
            query.execSql();
            // Other statements, such as CREATE TABLE, succeed without a line of output.
            if (changesRows(statement))
                m_out << query.rowsAffected() << " linha(s) afetada(s).\n";
        }
        m_out.flush();
        return true;
    } catch (const std::exception& e) {
        // One handler serves both cases: a db::Exception gives its own message, any other
        // exception its what() read as UTF-8.
        const auto* known = dynamic_cast<const db::Exception*>(&e);
        m_err << "Erro na instrução " << m_count << ": "
              << (known ? known->message() : QString::fromUtf8(e.what())) << '\n';
        m_err.flush();
        ++m_failures;
        return false;
    }
}
