#include "suite/SuiteSchema.h"

#include "suite/RawQuery.h"

#include "db/DbError.h"
#include "db/sqlite/SqliteColumnRules.h"
#include "db/sqlite/SqliteConnection.h"

#include <QFile>

namespace suite {

QString SuiteSchema::script(const QString& name)
{
    QFile file(QStringLiteral(":/suite/sql/%1.sql").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Script do banco da suíte não encontrado: %1").arg(name),
                          db::ErrorCategory::NotFound);
    return QString::fromUtf8(file.readAll());
}

void SuiteSchema::createTables(sqlite3* handle)
{
    RawQuery::execScript(handle, script(QStringLiteral("schema")));
    RawQuery::execScript(handle, script(QStringLiteral("schema_version")));
    RawQuery::execScript(handle, script(QStringLiteral("views")));
    db::SqliteColumnRules::installAll(handle);  // the declared sizes hold, as in Oracle
}

void SuiteSchema::createTriggers(sqlite3* handle)
{
    RawQuery::execScript(handle, script(QStringLiteral("triggers")));
    RawQuery::execScript(handle, script(QStringLiteral("request_key")));
}

namespace {

bool hasOldRequestKeyTrigger(sqlite3* handle)
{
    return RawQuery::scalar(handle, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                                   "name = 'talvo_mat__solicitacao_compra_bi' AND "
                                                   "instr(sql, 'oracle_nextval') = 0"))
               .toInt()
        > 0;
}

} // namespace

void SuiteSchema::upgradeRequestKey(db::SqliteConnection& connection)
{
    if (!hasOldRequestKeyTrigger(connection.raw()))
        return;
    connection.begin();
    try {
        // Another workstation may have upgraded the file while this one waited.
        if (hasOldRequestKeyTrigger(connection.raw())) {
            const qint64 next = RawQuery::scalar(connection.raw(), QStringLiteral(
                "SELECT ifnull(max(id_solicitacao_compra), 0) + 1 FROM talvo_mat__solicitacao_compra")).toLongLong();
            connection.exec(QStringLiteral("CREATE SEQUENCE talvo_mat.SQ_ID_SOLICITACAO_COMPRA START WITH %1").arg(next));
            RawQuery::execScript(connection.raw(), QStringLiteral("DROP TRIGGER talvo_mat__solicitacao_compra_bi"));
            RawQuery::execScript(connection.raw(), script(QStringLiteral("request_key")));
            connection.schemaChanged();
        }
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
}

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

void SuiteSchema::createSequences(db::SqliteConnection& connection, const SequenceStarts& starts)
{
    const struct {
        const char* name;
        qint64 start;
    } sequences[] = {
        {"talvo_mat.SQ_SOLICITACAO_LOTE", starts.lot},
        {"talvo_mat.SQ_SOLICITACAO_COMPRA", starts.request},
        {"talvo_mat.SQ_SOLICITACAO_COMPRA_ANEXOS", starts.attachment},
        {"talvo_mat.SQ_ID_SOLICITACAO_COMPRA", starts.requestKey},
    };
    for (const auto& sequence : sequences) {
        connection.exec(QStringLiteral("CREATE SEQUENCE %1 START WITH %2 INCREMENT BY 1")
                            .arg(QLatin1String(sequence.name))
                            .arg(sequence.start));
    }
}

} // namespace suite
