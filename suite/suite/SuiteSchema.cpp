/*
 * Builds the suite's database from SQL scripts in the program's resources. Tables come first,
 * triggers only after the data is loaded, and sequences are started at values the caller derives
 * from that data. Plain scripts run on the raw SQLite handle, while CREATE SEQUENCE needs the
 * connection, whose Oracle built-ins understand it.
 */
#include "suite/SuiteSchema.h"

#include "suite/RawQuery.h"

#include "db/DbError.h"
#include "db/sqlite/SqliteColumnRules.h"
#include "db/sqlite/SqliteConnection.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace suite {

QString SuiteSchema::script(const QString& name)
{
    QFile file(QStringLiteral(":/suite/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Script do banco da suíte não encontrado: %1").arg(name),
                          db::ErrorCategory::NotFound);
    return QString::fromUtf8(file.readAll());
}

// The column rules come last because they are installed for the tables that the scripts have just
// made.
void SuiteSchema::createTables(sqlite3* handle)
{
    RawQuery::execScript(handle, script(QStringLiteral("schema")));
    RawQuery::execScript(handle, script(QStringLiteral("lot_index")));
    RawQuery::execScript(handle, script(QStringLiteral("schema_version")));
    RawQuery::execScript(handle, script(QStringLiteral("views")));
    db::SqliteColumnRules::installAll(handle);  // the declared sizes hold, as in Oracle
}

void SuiteSchema::createTriggers(sqlite3* handle)
{
    RawQuery::execScript(handle, script(QStringLiteral("triggers")));
    RawQuery::execScript(handle, script(QStringLiteral("request_key")));
}

// Recognizes the older form by the trigger's own text in sqlite_master: instr gives 0 when
// oracle_nextval does not occur in it. A database without this trigger counts 0 rows and so
// answers false.
bool SuiteSchema::hasRequestKeyWithoutSequence(sqlite3* handle)
{
    return RawQuery::scalar(handle, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                                   "name = 'talvo_mat__solicitacao_compra_bi' AND "
                                                   "instr(sql, 'oracle_nextval') = 0"))
               .toInt()
        > 0;
}

// With 41 as the highest key the sequence starts at 42; in an empty table ifnull turns NULL into 0
// and it starts at 1. The key must be read before the sequence is made, and the old trigger
// dropped before the script adds its successor. The connection is told of the change at the end,
// when all of it is in place.
void SuiteSchema::moveRequestKeyToSequence(db::SqliteConnection& connection)
{
    const qint64 next = RawQuery::scalar(connection.raw(), QStringLiteral(
        "SELECT ifnull(max(id_solicitacao_compra), 0) + 1 FROM talvo_mat__solicitacao_compra")).toLongLong();
    connection.exec(QStringLiteral("CREATE SEQUENCE talvo_mat.SQ_ID_SOLICITACAO_COMPRA START WITH %1").arg(next));
    RawQuery::execScript(connection.raw(), QStringLiteral("DROP TRIGGER talvo_mat__solicitacao_compra_bi"));
    RawQuery::execScript(connection.raw(), script(QStringLiteral("request_key")));
    connection.schemaChanged();
}

// TEMP tables vanish with their connection, so each new connection needs this call; IF NOT EXISTS
// makes repeating it harmless.
void SuiteSchema::createSessionTables(sqlite3* handle)
{
    // Oracle keeps these as global temporary tables: each session sees only its own
    // rows, so the host's hand-over rows and a failed accounting's list never leak
    // into another user's session.
    RawQuery::execScript(handle, QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS talvo__talvo_session ("
        "  name VARCHAR2(100) NOT NULL,"
        "  c_value VARCHAR2(4000),"
        "  n_value NUMBER);"
        "CREATE TEMP TABLE IF NOT EXISTS talvo_fis__inconsistencia_contabilizacao ("
        "  codigo_empresa NUMBER(10),"
        "  data DATE,"
        "  chave NUMBER(10),"
        "  especie VARCHAR2(60),"
        "  documento VARCHAR2(60),"
        "  descricao_erro VARCHAR2(4000));"));
}

// The sequences are written once for both backends (common/sequences.sql); the
// embedded file creates them through the engine's Oracle built-ins, each from its start.
void SuiteSchema::createSequences(db::SqliteConnection& connection, const SequenceStarts& starts)
{
    // Keys are in upper case because the lookup below uses name.toUpper(). A sequence that the
    // script has but this map lacks starts at 1.
    const QMap<QString, qint64> startOf{
        {QStringLiteral("TALVO_MAT.SQ_SOLICITACAO_LOTE"), starts.lot},
        {QStringLiteral("TALVO_MAT.SQ_SOLICITACAO_COMPRA"), starts.request},
        {QStringLiteral("TALVO_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS"), starts.attachment},
        {QStringLiteral("TALVO_MAT.SQ_ID_SOLICITACAO_COMPRA"), starts.requestKey},
    };
    // Multiline mode makes ^ and $ match at each line, so a statement must fill one line and end
    // in its semicolon; other lines are skipped silently. The script's start number is dropped,
    // and any options after it are captured and put back behind the new start.
    static const QRegularExpression sequence(QStringLiteral("^CREATE SEQUENCE (\\S+) START WITH \\d+(.*);$"),
                                             QRegularExpression::MultilineOption);
    auto each = sequence.globalMatch(script(QStringLiteral("common/sequences")));
    while (each.hasNext()) {
        const auto found = each.next();
        const QString name = found.captured(1);
        connection.exec(QStringLiteral("CREATE SEQUENCE %1 START WITH %2%3")
                            .arg(name)
                            .arg(startOf.value(name.toUpper(), 1))
                            .arg(found.captured(2)));
    }
}

} // namespace suite
