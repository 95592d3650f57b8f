// The two backends' catalogs of a new suite, column by column (name, type and size,
// nullability, default) and index by index (table, columns, uniqueness), in one
// vocabulary: Oracle's types as the scripts declare them. A difference fails the test
// unless it is one the design names below.
#include "CatalogDump.h"
#include "ScratchTarget.h"

#include "suite/DemoTransfer.h"
#include "suite/EmptySuite.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Limits the server queries to these schemas. The file's tables are limited another way, by what
// targetName answers for them.
const QString kSchemas = QStringLiteral("('talvo','talvo_fis','talvo_ger','talvo_rh','talvo_man','talvo_mat')");

// Differences the design names (suite/README.md, "Schema versions"): the embedded
// lot index carries the key, so that SQLite reads a period's lots in key order within
// each day and company without sorting; the server's planner sorts them.
const QStringList kNamedDifferences{
    QStringLiteral("index talvo_mat.solicitacao_lote (data_solicitacao,codigo_empresa,id_solicitacao_lote)"),
    QStringLiteral("index talvo_mat.solicitacao_lote (data_solicitacao,codigo_empresa)"),
};

// Brings a type declared in the file to the form serverType gives. NUMBER(10) becomes
// number(10,0), because the server reports the scale even when it is zero; VARCHAR2(120) becomes
// varchar(120), and NUMBER(15, 4) loses its space.
QString oracleType(QString type)
{
    type = type.trimmed().toLower();
    // Anchored at both ends, so that a bare number and one that already has a scale fall through
    // to the last line unchanged.
    static const QRegularExpression wholeNumber(QStringLiteral("^number\\((\\d+)\\)$"));
    const auto whole = wholeNumber.match(type);
    if (whole.hasMatch())
        return QStringLiteral("number(%1,0)").arg(whole.captured(1));
    return type.replace(QStringLiteral("varchar2"), QStringLiteral("varchar")).remove(QLatin1Char(' '));
}

// Gives the server's type in Oracle's words. The sizes arrive as texts, empty where the catalog
// holds null. A type without a case here keeps its own name, and so shows as a difference unless
// the file declares the same word.
QString serverType(const QString& dataType, const QString& length, const QString& precision, const QString& scale)
{
    // A numeric without a precision is Oracle's bare NUMBER; without this case it would read
    // "number(,)".
    if (dataType == QLatin1String("numeric"))
        return precision.isEmpty() ? QStringLiteral("number") : QStringLiteral("number(%1,%2)").arg(precision, scale);
    if (dataType == QLatin1String("character varying"))
        return QStringLiteral("varchar(%1)").arg(length);
    if (dataType == QLatin1String("character"))
        return QStringLiteral("char(%1)").arg(length);
    // The catalog spells the type out, as in "timestamp without time zone", hence the test of the
    // prefix. Oracle's DATE also holds a time of day.
    if (dataType.startsWith(QLatin1String("timestamp")))
        return QStringLiteral("date");
    if (dataType == QLatin1String("bytea"))
        return QStringLiteral("blob");
    if (dataType == QLatin1String("text"))
        return QStringLiteral("clob");
    return dataType;
}

// Strips what PostgreSQL adds when it prints a default: 'N'::character varying becomes 'N', and
// (0)::numeric becomes 0. The cast goes first because its pattern is tied to the end of the text.
// The file's defaults pass through here too, so that both sides lose the same parentheses.
QString plainDefault(QString value)
{
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+$"));
    value.remove(cast);
    value.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    return value.trimmed();
}

QStringList fileCatalog(const ScratchTarget& file)
{
    QStringList lines;
    // SQLite doesn't mark a primary key column as notnull unless it is declared so, while the
    // server does; the test of pk makes the two agree.
    for (const QString& row : file.nativeColumn(QStringLiteral(
             "SELECT m.name, p.name, p.type, p.\"notnull\" OR p.pk > 0, ifnull(p.dflt_value, '') FROM sqlite_master m,"
             " pragma_table_info(m.name) p WHERE m.type = 'table'"))) {
        const QStringList c = row.split(QLatin1Char('|'));
        // Both sides must name a table alike for their lines to match. A table for which
        // targetName gives an empty name is not compared.
        const QString table = suite::DemoTransfer::targetName(c.at(0));
        if (table.isEmpty())
            continue;
        lines << QStringLiteral("%1.%2 %3 %4 default %5")
                     .arg(table, c.at(1).toLower(), oracleType(c.at(2)), c.at(3) == QLatin1String("1") ? "not null" : "null",
                          plainDefault(c.at(4)));
    }
    // Origin 'c' keeps the indexes made by CREATE INDEX and leaves out those SQLite makes for a
    // primary key or a UNIQUE constraint. The inner query puts the columns in index order before
    // they are joined, since (a,b) and (b,a) are different indexes. An indexed expression has no
    // name.
    for (const QString& row : file.nativeColumn(QStringLiteral(
             "SELECT m.name, l.\"unique\", (SELECT group_concat(n, ',') FROM (SELECT ifnull(name, '<expr>') n"
             " FROM pragma_index_info(l.name) ORDER BY seqno)) FROM sqlite_master m, pragma_index_list(m.name) l WHERE m.type = 'table' AND l.origin = 'c'"))) {
        const QStringList c = row.split(QLatin1Char('|'));
        const QString table = suite::DemoTransfer::targetName(c.at(0));
        if (!table.isEmpty())
            lines << QStringLiteral("index %1 (%2)%3").arg(table, c.at(2).toLower(), c.at(1) == QLatin1String("1") ? " unique" : "");
    }
    lines.sort();
    return lines;
}

QStringList serverCatalog(const ScratchTarget& server)
{
    QStringList lines;
    // Skipped in both loops below, for columns and for indexes. The names must be written
    // schema.table, as the queries print them.
    const QStringList sessionTables{QStringLiteral("talvo.sessao"), QStringLiteral("talvo.talvo_session_linha"),
                                    QStringLiteral("talvo_fis.inconsistencia_contabilizacao_linha")};
    // The coalesce calls keep eight fields in every row. concat_ws drops nulls, so a timestamp
    // without length, precision and scale would otherwise have is_nullable at position 3, not 6.
    // The join leaves out the columns of views.
    for (const QString& row : server.nativeColumn(QStringLiteral(
             "SELECT concat_ws('|', c.table_schema || '.' || c.table_name, c.column_name, c.data_type,"
             " coalesce(c.character_maximum_length::text, ''), coalesce(c.numeric_precision::text, ''),"
             " coalesce(c.numeric_scale::text, ''), c.is_nullable, coalesce(c.column_default, ''))"
             " FROM information_schema.columns c JOIN information_schema.tables t ON t.table_schema = c.table_schema"
             " AND t.table_name = c.table_name WHERE t.table_type = 'BASE TABLE' AND c.table_schema IN %1").arg(kSchemas))) {
        const QStringList c = row.split(QLatin1Char('|'));
        if (sessionTables.contains(c.at(0)))
            continue;
        lines << QStringLiteral("%1.%2 %3 %4 default %5")
                     .arg(c.at(0), c.at(1), serverType(c.at(2), c.at(3), c.at(4), c.at(5)),
                          c.at(6) == QLatin1String("NO") ? "not null" : "null", plainDefault(c.at(7)));
    }
    // The NOT EXISTS leaves out indexes that stand behind a constraint, as origin 'c' does for the
    // file. An expression has number 0 in indkey, which no column has, so the left join finds
    // nothing and '<expr>' is written.
    for (const QString& row : server.nativeColumn(QStringLiteral(
             "SELECT concat_ws('|', n.nspname || '.' || t.relname, i.indisunique::int,"
             " (SELECT string_agg(coalesce(a.attname, '<expr>'), ',' ORDER BY k.ord) FROM unnest(i.indkey) WITH ORDINALITY"
             " k(attnum, ord) LEFT JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum))"
             " FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace"
             " WHERE n.nspname IN %1 AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)")
                                                       .arg(kSchemas))) {
        const QStringList c = row.split(QLatin1Char('|'));
        if (!sessionTables.contains(c.at(0)))
            lines << QStringLiteral("index %1 (%2)%3").arg(c.at(0), c.at(2), c.at(1) == QLatin1String("1") ? " unique" : "");
    }
    lines.sort();
    return lines;
}

TEST(CatalogParity, BothBackendsHoldTheSameColumnsAndIndexes)
{
    if (!ScratchTarget::forServer() || !ScratchTarget::unavailable().isEmpty())
        GTEST_SKIP() << "compares the file with the test server (postgresql.*)";
    // One description makes both suites, so that the catalogs can differ only by backend.
    const suite::EmptySuite suite({.companyCode = 1, .companyName = QStringLiteral("X"), .adminUser = QStringLiteral("TALVO"), .rolePassword = {}});
    ScratchTarget server;
    suite.createOnServer(server.target());
    ScratchTarget file(ScratchTarget::Backend::File);
    suite.createFile(file.name());

    const QStringList onFile = fileCatalog(file);
    const QStringList onServer = serverCatalog(server);
    QStringList differences;
    // The lines are compared as whole texts in both directions. One changed column therefore
    // appears twice, as "file only" and as "server only", which shows both forms. A named
    // difference needs an entry for each side's form.
    for (const QString& line : onFile)
        if (!onServer.contains(line) && !kNamedDifferences.contains(line))
            differences << QStringLiteral("file only:   ") + line;
    for (const QString& line : onServer)
        if (!onFile.contains(line) && !kNamedDifferences.contains(line))
            differences << QStringLiteral("server only: ") + line;
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
    // Two empty catalogs would also show no difference, so the size proves that the queries found
    // something.
    EXPECT_GT(onFile.size(), 250);
}

// A file that can't be opened gives an empty list, which the caller's check of the size turns into
// a failure.
QStringList keptCatalog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// FAIL returns from this function only and needs it to be void; the calling test goes on. The line
// break written last gives an empty part on reading, which keptCatalog drops.
void keepCatalog(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        FAIL() << "cannot write " << path.toStdString();
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// Version 1 never changes (a change is a numbered step), so what the scripts make of
// it stays the catalog kept in fixtures/, dumped from the scripts of the time each
// backend's tables were still written by hand. TALVO_KEEP_CATALOG=1 writes the dump
// of this run there instead, for a deliberate change of the dump itself.
TEST(CatalogParity, VersionOneIsTheCatalogKeptInTheFixture)
{
    if (!ScratchTarget::unavailable().isEmpty())
        GTEST_SKIP() << ScratchTarget::unavailable().toStdString();
    suite::EmptySuite suite({.companyCode = 1, .companyName = QStringLiteral("X"), .adminUser = QStringLiteral("TALVO"), .rolePassword = {}});
    // Has to come before the create calls, which build the tables.
    suite.setSchema(suite::SchemaSteps{});
    ScratchTarget target;
    if (target.onServer())
        suite.createOnServer(target.target());
    else
        suite.createFile(target.name());

    // The two backends' dumps have different lines, so each has its own file. The macro must be a
    // string literal, since it is joined to the next one at compile time.
    const QString fixture = QStringLiteral(TALVO_ADMIN_FIXTURES "/catalog-v1-%1.txt")
                                .arg(target.onServer() ? QLatin1String("server") : QLatin1String("embedded"));
    const QStringList made = CatalogDump::of(target);
    // The dump is written before it is read back, so a run that keeps it then compares the lines
    // with themselves.
    if (qEnvironmentVariable("TALVO_KEEP_CATALOG") == QLatin1String("1"))
        keepCatalog(fixture, made);
    const QStringList kept = keptCatalog(fixture);
    QStringList differences;
    for (const QString& line : made)
        if (!kept.contains(line))
            differences << QStringLiteral("made only: ") + line;
    for (const QString& line : kept)
        if (!made.contains(line))
            differences << QStringLiteral("kept only: ") + line;
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(kept.size(), 200);
}

} // namespace
