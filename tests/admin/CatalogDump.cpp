/*
 * Turns a scratch database's catalog into sorted text lines that can be compared with a stored
 * dump. The public entry asks the target for its backend and takes one of two paths: SQLite's
 * schema table and the sequence table, or a list of catalog queries on the server. Object texts
 * have their line breaks and runs of spaces flattened on the way, so that a change of layout alone
 * doesn't show as a difference.
 */
#include "CatalogDump.h"

#include "ScratchTarget.h"

#include <QRegularExpression>

namespace {

// Put in place of %1 after IN in the server queries, so the parentheses and quotes are part of the
// SQL.
const QString kSchemas = QStringLiteral("('talvo','talvo_fis','talvo_ger','talvo_rh','talvo_man','talvo_mat')");

// One statement's text without its comments and with every run of spaces as one, so
// that only what SQLite acts on counts. The scripts' quoted texts hold no "--".
QString withoutLayout(QString sql)
{
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Comments must go before the spaces, because a line break is what ends a comment. "a INT, --
    // key\n b INT" becomes "a INT, b INT"; with the spaces joined first, all after "--" would be
    // lost.
    return sql.remove(comment).replace(spaces, QStringLiteral(" ")).trimmed();
}

} // namespace

QStringList CatalogDump::of(const ScratchTarget& target)
{
    QStringList lines = target.onServer() ? ofServer(target) : ofFile(target);
    lines.sort();  // not in the server's collation, which another server may not share
    return lines;
}

QStringList CatalogDump::ofFile(const ScratchTarget& file)
{
    QStringList lines;
    // Names that begin with sqlite are SQLite's own tables and automatic indexes, which no script
    // declares.
    for (const QString& row : file.nativeColumn(QStringLiteral(
             "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite%' ORDER BY type, name")))
        lines << withoutLayout(row);
    // The star takes in every column of the table, so a change in any of them changes its line.
    return lines + file.nativeColumn(QStringLiteral("SELECT 'sequence', * FROM oracle_sequences ORDER BY 2"));
}

QStringList CatalogDump::ofServer(const ScratchTarget& server)
{
    // Each query yields one text per row, with the kind of object first. concat_ws skips nulls, so
    // a policy without a check expression simply ends after its filter.
    const QStringList queries{
        QStringLiteral("SELECT concat_ws('|', 'column', table_schema, table_name, ordinal_position, column_name, data_type,"
                       " character_maximum_length, numeric_precision, numeric_scale, datetime_precision, is_nullable,"
                       " column_default) FROM information_schema.columns WHERE table_schema IN %1 ORDER BY 1"),
        QStringLiteral("SELECT concat_ws('|', 'index', schemaname, indexname, indexdef) FROM pg_indexes"
                       " WHERE schemaname IN %1 ORDER BY 1"),
        QStringLiteral("SELECT concat_ws('|', 'constraint', n.nspname, c.conrelid::regclass, c.conname, pg_get_constraintdef(c.oid))"
                       " FROM pg_constraint c JOIN pg_namespace n ON n.oid = c.connamespace WHERE n.nspname IN %1 ORDER BY 1"),
        QStringLiteral("SELECT concat_ws('|', 'view', schemaname, viewname, regexp_replace(definition, '\\s+', ' ', 'g'),"
                       " (SELECT c.reloptions::text FROM pg_class c WHERE c.oid = (schemaname || '.' || viewname)::regclass))"
                       " FROM pg_views WHERE schemaname IN %1 ORDER BY 1"),
        QStringLiteral("SELECT concat_ws('|', 'sequence', schemaname, sequencename, data_type, start_value, min_value, max_value,"
                       " increment_by, cycle, cache_size) FROM pg_sequences WHERE schemaname IN %1 ORDER BY 1"),
        QStringLiteral("SELECT concat_ws('|', 'trigger', event_object_schema, event_object_table, trigger_name, event_manipulation,"
                       " action_timing, action_orientation, action_statement) FROM information_schema.triggers"
                       " WHERE event_object_schema IN %1 ORDER BY 1"),
        QStringLiteral("SELECT concat_ws('|', 'policy', schemaname, tablename, policyname, permissive, roles::text, cmd, qual, with_check)"
                       " FROM pg_policies WHERE schemaname IN %1 ORDER BY 1"),
        QStringLiteral("SELECT concat_ws('|', 'grant', table_schema, table_name, grantee, privilege_type)"
                       " FROM information_schema.role_table_grants WHERE table_schema IN %1 AND grantee = 'talvo_usuarios'"
                       " ORDER BY 1"),
    };
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList lines;
    for (const QString& query : queries)
        for (QString line : server.nativeColumn(query.arg(kSchemas)))
            lines << line.replace(spaces, QStringLiteral(" "));  // a policy or a view is deparsed over lines
    return lines;
}
