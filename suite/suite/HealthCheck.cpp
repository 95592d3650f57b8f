/*
 * Runs a fixed row of checks on the suite database and gathers, for each, the list of problem
 * texts it returned. Checks that need a backend's own catalog or byte functions carry two
 * statements, one for SQLite and one for PostgreSQL, and nativeColumn picks by the type of the
 * native connection. The sequence check mixes both ways: the highest key comes through the engine,
 * the next value from the backend itself. The checks share only the database and the schema steps
 * given to the constructor, so none depends on another having run.
 */
#include "suite/HealthCheck.h"

#include "suite/EngineSql.h"
#include "suite/RawQuery.h"
#include "suite/SchemaCatalog.h"
#include "suite/SchemaVersion.h"
#include "suite/SuiteTexts.h"

#include "db/Database.h"
#include "db/Exception.h"
#include "db/postgresql/PostgresConnection.h"
#include "db/sqlite/SqliteConnection.h"

namespace suite {

namespace {

// A PostgreSQL array literal, sent as the single text parameter $1 and cast there with ::text[].
const QString kSuiteSchemas = QStringLiteral("{talvo,talvo_fis,talvo_ger,talvo_rh,talvo_man,talvo_mat}");

// The keys the module takes from sequences, and the highest key in use of each.
struct KeySequence {
    // Qualified with a dot: nextValue uses it as it stands on the server, and with "__" for the
    // dot in the SQLite file.
    const char* sequence;
    // Goes through EngineSql on both backends, so it keeps the dotted table name.
    const char* highestKey;
};
// solicitacao_compra appears twice because its numero_solicitacao and its id_solicitacao_compra
// come from different sequences. A sequence is checked only if it has a row here.
const KeySequence kKeySequences[] = {
    {"talvo_mat.sq_solicitacao_lote", "select max(id_solicitacao_lote) from talvo_mat.solicitacao_lote"},
    {"talvo_mat.sq_solicitacao_compra", "select max(numero_solicitacao) from talvo_mat.solicitacao_compra"},
    {"talvo_mat.sq_solicitacao_compra_anexos",
     "select max(id_solicitacao_compra_anexos) from talvo_mat.solicitacao_compra_anexos"},
    {"talvo_mat.sq_id_solicitacao_compra", "select max(id_solicitacao_compra) from talvo_mat.solicitacao_compra"},
};

} // namespace

// Progress is called before each check with the number already done, then once more at the end
// with an empty name: 0 of 5 up to 4 of 5, then 5 of 5.
QList<HealthCheck::Item> HealthCheck::run(const Progress& progress)
{
    // The order of the rows is the order of the checks and of the returned items. The total is
    // taken from the array's size, so a new check needs only its row.
    const struct {
        QString name;
        QStringList (HealthCheck::*check)();
    } checks[] = {
        {SuiteTexts::pick("integridade", "integridad", "integrity"), &HealthCheck::integrity},
        {SuiteTexts::pick("chaves estrangeiras", "claves foráneas", "foreign keys"), &HealthCheck::foreignKeys},
        {SuiteTexts::pick("versão do esquema", "versión del esquema", "schema version"), &HealthCheck::schemaVersion},
        {SuiteTexts::pick("sequências", "secuencias", "sequences"), &HealthCheck::sequences},
        {SuiteTexts::pick("anexos e relatórios", "adjuntos e informes", "attachments and reports"),
         &HealthCheck::attachmentsAndReports},
    };
    QList<Item> items;
    int done = 0;
    for (const auto& check : checks) {
        if (progress)
            progress(done++, int(std::size(checks)), check.name);
        items.append({check.name, (this->*check.check)()});
    }
    if (progress)
        progress(done, int(std::size(checks)), QString());
    return items;
}

// An empty list counts as healthy too, so the answer means something only for a list that run
// returned.
bool HealthCheck::healthy(const QList<Item>& items)
{
    for (const Item& item : items)
        if (!item.problems.isEmpty())
            return false;
    return true;
}

// The first column of every row of a backend's own catalog statement (no value of
// any user in it).
QStringList HealthCheck::nativeColumn(const QString& sqliteSql, const QString& serverSql)
{
    QStringList values;
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&m_database.native())) {
        RawQuery query(file->raw(), sqliteSql);
        while (query.next()) {
            // All columns go into the text, joined by spaces: a foreign key row with table "a",
            // rowid 12 and parent "b" becomes "a 12 b".
            QStringList row;
            for (int i = 0; i < query.columnCount(); ++i)
                row << query.value(i).toString();
            values << row.join(QLatin1Char(' '));
        }
    } else {
        // A cast to a reference, so a connection that is neither SQLite nor PostgreSQL throws
        // std::bad_cast instead of giving an empty, healthy-looking list.
        auto& server = dynamic_cast<db::PostgresConnection&>(m_database.native());
        // The schema list is passed only to a statement that has $1, to keep the parameter count
        // equal to what the statement expects. The attachment statements name their tables in full
        // and take none.
        const QStringList params = serverSql.contains(QLatin1String("$1")) ? QStringList{kSuiteSchemas} : QStringList{};
        for (const QStringList& row : server.selectText(serverSql.toUtf8().constData(), params))
            values << row.join(QLatin1Char(' '));
    }
    return values;
}

QStringList HealthCheck::integrity()
{
    QStringList problems = nativeColumn(
        QStringLiteral("PRAGMA integrity_check"),
        QStringLiteral("SELECT 'index ' || i.indexrelid::regclass::text || ' invalid' FROM pg_index i"
                       " JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
                       " WHERE n.nspname = ANY ($1::text[]) AND NOT (i.indisvalid AND i.indisready)"));
    // SQLite answers a sound file with the single row "ok", which must go or it would count as a
    // problem. The server statement returns only the faulty indexes, so nothing is removed there.
    problems.removeAll(QStringLiteral("ok"));
    return problems;
}

// The two backends answer different questions: SQLite lists each row whose parent is missing,
// while the server lists constraints not marked as validated, without reading the tables' rows.
QStringList HealthCheck::foreignKeys()
{
    return nativeColumn(
        QStringLiteral("SELECT \"table\", rowid, parent FROM pragma_foreign_key_check"),
        QStringLiteral("SELECT c.conrelid::regclass::text || ' ' || c.conname || ' not validated' FROM pg_constraint c"
                       " JOIN pg_namespace n ON n.oid = c.connamespace"
                       " WHERE n.nspname = ANY ($1::text[]) AND NOT c.convalidated"));
}

QStringList HealthCheck::schemaVersion()
{
    const QString target = m_database.paramValue(QStringLiteral("SERVER NAME"));
    const auto version = SchemaVersion::recorded(m_database);
    // With no recorded version there is no number to compare, so the columns found are compared
    // with the base columns and the differences follow the message.
    if (!version) {
        QStringList problems{SuiteTexts::pick("o banco não registra sua versão (talvo-admin upgrade a registra)",
                                              "la base no registra su versión (talvo-admin upgrade la registra)",
                                              "the database records no version (talvo-admin upgrade records it)")};
        problems << SchemaCatalog::differences(SchemaCatalog::columns(m_database), SchemaCatalog::baseColumns());
        return problems;
    }
    // Any difference is reported, whether the database is behind the latest step or ahead of it.
    if (*version != m_steps.latest())
        return {SchemaVersion::refusal(*version, m_steps.latest(), target)};
    return {};
}

// Reads the value the sequence would give next without taking it. On the server, last_value 41
// already handed out gives 42, while a fresh sequence at 1 with is_called false gives 1.
qint64 HealthCheck::nextValue(const QString& sequence)
{
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&m_database.native()))
        return RawQuery::scalar(file->raw(), QStringLiteral("SELECT next_value FROM oracle_sequences WHERE lower(name) = ?1"),
                                {QString(sequence).replace(QLatin1Char('.'), QStringLiteral("__"))})
            .toLongLong();
    auto& server = dynamic_cast<db::PostgresConnection&>(m_database.native());
    // The name comes from the fixed list above, never from a user.
    const QByteArray sql = "SELECT last_value + CASE WHEN is_called THEN 1 ELSE 0 END FROM " + sequence.toUtf8();
    return server.selectText(sql.constData(), {}).value(0).value(0).toLongLong();
}

QStringList HealthCheck::sequences()
{
    QStringList problems;
    for (const KeySequence& key : kKeySequences) {
        const qint64 highest = EngineSql::value(m_database, QLatin1String(key.highestKey)).toLongLong();
        const qint64 next = nextValue(QLatin1String(key.sequence));
        // Equality is a collision too: with 42 as the highest key, a next value of 42 is reported
        // and 43 is not. A null maximum, from an empty table, converts to 0, so a next value of 1
        // passes.
        if (next <= highest)
            problems << SuiteTexts::pick("%1 daria %2, e a maior chave em uso é %3",
                                         "%1 daría %2, y la mayor clave en uso es %3",
                                         "%1 would give %2, and the highest key in use is %3")
                            .arg(QLatin1String(key.sequence))
                            .arg(next)
                            .arg(highest);
    }
    return problems;
}

QStringList HealthCheck::attachmentsAndReports()
{
    QStringList problems;
    // Year/number and file name arrive as one text, such as "2024/15 a.pdf", and fill the single
    // %1.
    for (const QString& attachment : nativeColumn(
             QStringLiteral("SELECT ano_solicitacao || '/' || numero_solicitacao, nome_arquivo"
                            " FROM talvo_mat__solicitacao_compra_anexos WHERE anexo IS NULL OR length(anexo) = 0"),
             QStringLiteral("SELECT ano_solicitacao || '/' || numero_solicitacao, nome_arquivo"
                            " FROM talvo_mat.solicitacao_compra_anexos WHERE anexo IS NULL OR octet_length(anexo) = 0")))
        problems << SuiteTexts::pick("anexo vazio: solicitação %1", "adjunto vacío: solicitud %1",
                                     "empty attachment: request %1")
                        .arg(attachment);
    // Lots without a report are skipped; for the others only the first five bytes are compared.
    // SQLite never treats a BLOB as equal to a text, so without the CAST every BLOB report would
    // be listed.
    for (const QString& lot : nativeColumn(
             QStringLiteral("SELECT id_solicitacao_lote FROM talvo_mat__solicitacao_lote WHERE relatorio_aprovacao IS NOT NULL"
                            " AND substr(relatorio_aprovacao, 1, 5) <> CAST('%PDF-' AS BLOB)"),
             QStringLiteral("SELECT id_solicitacao_lote FROM talvo_mat.solicitacao_lote WHERE relatorio_aprovacao IS NOT NULL"
                            " AND substring(relatorio_aprovacao FROM 1 FOR 5) <> '\\x255044462d'::bytea")))
        problems << SuiteTexts::pick("relatório de fechamento ilegível (não é um PDF): lote %1",
                                     "informe de cierre ilegible (no es un PDF): lote %1",
                                     "unreadable closing report (not a PDF): lot %1")
                        .arg(lot);
    return problems;
}

} // namespace suite
