// Views, sequences, the database-filled request key, lot deletion and the online
// accounting check, on the scale-1 demo database.
#include "SuiteSql.h"
#include "support/SuiteFixture.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

namespace {

// The connection name the SuiteSql calls use to reach the database opened in SetUp.
const QString kDb = QStringLiteral("Data_Base");

// One demo database serves all tests of a suite, while each test gets a fresh connection to it.
// Rows a test leaves behind are therefore seen by the ones after it, which is why the tests that
// insert also delete.
class SchemaTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of a suite. OnlineAccountingTest inherits
    // it but counts as a suite of its own, so it builds and deletes a separate fixture.
    static void SetUpTestSuite() { s_suite = new SuiteFixture(); }
    static void TearDownTestSuite() { delete s_suite; }

    void SetUp() override { m_database = s_suite->open(); }

    // Returns the engine's message when the statement is refused and an empty string when it
    // succeeds, so a test can check either outcome without a try block.
    static QString failureOf(const QString& sql, const QVariantMap& params = {})
    {
        try {
            SuiteSql::exec(kDb, sql, params);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }

    static SuiteFixture* s_suite;
    std::unique_ptr<db::Database> m_database;
};

SuiteFixture* SchemaTest::s_suite = nullptr;

// The views must carry whatever columns the table has, read from the table itself, so a column
// added there is demanded here without a change to the test.
TEST_F(SchemaTest, RequestViewsCarryTableColumnsAndTheirAdditions)
{
    // The condition is false for every row: the query brings back the column names and no data.
    const QStringList tableColumns = SuiteSql::columns(kDb, QStringLiteral("select * from talvo_mat.solicitacao_compra where 1 = 0"));
    const QStringList additions{"ORIGEM", "MATERIAL", "UNIDADE_MEDIDA", "DESCRICAO_ORDEM_SERVICO", "ORDEM_COMPRA",
                                "DATA_BAIXA", "CODIGO_FAMILIA", "FAMILIA", "CODIGO_GRUPO", "GRUPO", "ID_ITEM_COMPRA"};
    for (const char* view : {"talvo_mat.v_solicitacao_compra_usuario", "talvo_mat.v_solicitacao_compra_aberto"}) {
        const QStringList columns = SuiteSql::columns(kDb, QStringLiteral("select * from %1 where 1 = 0").arg(QLatin1String(view)));
        // Extra columns and a different order are accepted for the request views. The warehouse
        // view below is compared as a whole list, so there both count.
        for (const QString& column : tableColumns + additions)
            EXPECT_TRUE(columns.contains(column)) << view << " lacks " << column.toStdString();
    }
    EXPECT_EQ(SuiteSql::columns(kDb, QStringLiteral("select * from talvo_mat.v_almoxarifado where 1 = 0")),
              (QStringList{"CODIGO_ALMOXARIFADO", "NOME", "CODIGO_EMPRESA", "CODIGO_OBJETO_CUSTO"}));
}

TEST_F(SchemaTest, UserViewShowsOnlyTheUsersCompanies)
{
    const QString perCompany = QStringLiteral("select count(*) n from talvo_mat.v_solicitacao_compra_usuario where codigo_empresa = 3");
    // Shows first that company 3 has requests to see. Without this, the zero for the restricted
    // user could just mean there is no data.
    EXPECT_GT(SuiteSql::value(kDb, perCompany).toInt(), 0);
    // The second connection has its own name, so both users are connected at once. The variable
    // must live until the query below has run.
    auto restricted = s_suite->open(QStringLiteral("SEM_ALTERAR"), QStringLiteral("restricted"));
    EXPECT_EQ(SuiteSql::value(QStringLiteral("restricted"), perCompany).toInt(), 0);
}

TEST_F(SchemaTest, OpenViewLeavesOutRequestsTakenByPurchasingOrWrittenOff)
{
    const QString taken = QStringLiteral(
        "select count(*) n from talvo_mat.v_solicitacao_compra_aberto "
        "where nvl(numero_processo, 0) <> 0 or data_baixa is not null or id_item_compra is not null");
    EXPECT_EQ(SuiteSql::value(kDb, taken).toInt(), 0);
    // An empty view would also pass the check above, so it must be shown to hold some requests.
    EXPECT_GT(SuiteSql::value(kDb, QStringLiteral("select count(*) n from talvo_mat.v_solicitacao_compra_aberto")).toInt(), 0);
}

// Checks two rules: each call gives a higher number than the one before, and the numbers start
// above the keys the demo data already uses.
TEST_F(SchemaTest, SequencesGiveNewKeysAfterTheDemoData)
{
    for (const char* name : {"SQ_SOLICITACAO_LOTE", "SQ_SOLICITACAO_COMPRA", "SQ_SOLICITACAO_COMPRA_ANEXOS"}) {
        const QString next = QStringLiteral("SELECT TALVO_MAT.%1.NEXTVAL SEQUENCIAL FROM DUAL").arg(QLatin1String(name));
        const qint64 first = SuiteSql::value(kDb, next).toLongLong();
        const qint64 second = SuiteSql::value(kDb, next).toLongLong();
        // Only growth is required, not steps of one, since sequences may leave gaps.
        EXPECT_GT(second, first) << name;
    }
    const qint64 request = SuiteSql::value(kDb, QStringLiteral("SELECT TALVO_MAT.SQ_SOLICITACAO_COMPRA.NEXTVAL S FROM DUAL")).toLongLong();
    // A sequence that started below the highest number in use would hand out numbers that existing
    // requests already have.
    EXPECT_GT(request, SuiteSql::value(kDb, QStringLiteral("select max(numero_solicitacao) m from talvo_mat.solicitacao_compra")).toLongLong());
    const qint64 lot = SuiteSql::value(kDb, QStringLiteral("SELECT TALVO_MAT.SQ_SOLICITACAO_LOTE.NEXTVAL S FROM DUAL")).toLongLong();
    EXPECT_GT(lot, SuiteSql::value(kDb, QStringLiteral("select max(id_solicitacao_lote) m from talvo_mat.solicitacao_lote")).toLongLong());
}

// A misspelt sequence must end in an error from the engine, not in an empty or zero key that a
// caller would then store.
TEST_F(SchemaTest, UnknownSequenceFailsAsTheEngineReportsIt)
{
    const QString message = failureOf(QStringLiteral("SELECT TALVO_MAT.SQ_NAO_EXISTE.NEXTVAL S FROM DUAL"));
    EXPECT_FALSE(message.isEmpty());
}

TEST_F(SchemaTest, DatabaseFillsTheRequestSurrogateKey)
{
    // The statement leaves out id_solicitacao_compra, so whatever key the rows have was filled in
    // by the database.
    const QString insert = QStringLiteral(
        "insert into talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, "
        "codigo_material, quantidade) values (2099, :n, 1, sysdate, 1, 1)");
    SuiteSql::exec(kDb, insert, {{QStringLiteral("n"), 1.0}});
    SuiteSql::exec(kDb, insert, {{QStringLiteral("n"), 2.0}});
    auto rows = SuiteSql::open(kDb, QStringLiteral("select id_solicitacao_compra from talvo_mat.solicitacao_compra "
                                                   "where ano_solicitacao = 2099 order by numero_solicitacao"));
    // Stops here if a row is missing, as the lines below read two rows without checking for the
    // end.
    ASSERT_EQ(rows->recordCount(), 2);
    rows->first();
    const qint64 first = rows->field(0).value().toLongLong();
    rows->next();
    EXPECT_GT(first, 0);
    // The two inserts follow each other with nothing else taking a key between them, so the keys
    // must be neighbours.
    EXPECT_EQ(rows->field(0).value().toLongLong(), first + 1);
    SuiteSql::exec(kDb, QStringLiteral("delete talvo_mat.solicitacao_compra where ano_solicitacao = 2099"));
}

// The key used to be the highest one in use plus one: deleting the newest request
// gave its key to the next one, which the screens would then show as the old one.
TEST_F(SchemaTest, TheRequestKeyIsNeverGivenAgainAfterADeletionOrARollback)
{
    const QString insert = QStringLiteral(
        "insert into talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, "
        "codigo_material, quantidade) values (2098, :n, 1, sysdate, 1, 1)");
    const QString keyOf = QStringLiteral(
        "select id_solicitacao_compra from talvo_mat.solicitacao_compra where ano_solicitacao = 2098 and numero_solicitacao = :n");
    // Looks a key up by the request's number, which the test chooses itself, as the insert doesn't
    // return the key it was given.
    auto key = [&](double n) { return SuiteSql::value(kDb, keyOf, {{QStringLiteral("n"), n}}).toLongLong(); };

    SuiteSql::exec(kDb, insert, {{QStringLiteral("n"), 1.0}});
    const qint64 deleted = key(1);
    // Removes the newest request, so the highest key in use drops back. If its key was 501, a rule
    // of highest plus one would give 501 again; the sequence must give 502 or more.
    SuiteSql::exec(kDb, QStringLiteral("delete talvo_mat.solicitacao_compra where ano_solicitacao = 2098"));
    SuiteSql::exec(kDb, insert, {{QStringLiteral("n"), 2.0}});
    EXPECT_GT(key(2), deleted);

    m_database->startTransaction();
    SuiteSql::exec(kDb, insert, {{QStringLiteral("n"), 3.0}});
    // Read inside the transaction, because the row is gone after the rollback.
    const qint64 rolledBack = key(3);
    m_database->rollback();
    SuiteSql::exec(kDb, insert, {{QStringLiteral("n"), 4.0}});
    // The rollback takes back the row but must not take back the sequence number. Otherwise
    // request 4 would get the key request 3 held for a moment.
    EXPECT_GT(key(4), rolledBack);
    SuiteSql::exec(kDb, QStringLiteral("delete talvo_mat.solicitacao_compra where ano_solicitacao = 2098"));
}

// A file made before the request key came from its sequence keeps its schema when a
// workstation connects: a program never changes it, talvo-admin upgrade does
// (tests/admin/SchemaUpgradeTest.cpp).
TEST_F(SchemaTest, AnOlderFileIsLeftAsItIsOnConnecting)
{
    if (SuiteFixture::onServer())
        GTEST_SKIP() << "an older file is the embedded database's; a server's suite is installed whole";
    // Keeps the trigger's own CREATE text, from which it is made again at the end.
    const QString trigger = s_suite->nativeValue(QStringLiteral(
        "select sql from sqlite_master where name = 'talvo_mat__solicitacao_compra_bi'")).toString();
    s_suite->execNative(QStringLiteral("DROP TRIGGER talvo_mat__solicitacao_compra_bi"));
    // Puts the older rule in place under the same name: after the insert, the row gets the highest
    // key plus one. With no keys yet, ifnull makes that 0 + 1 = 1.
    s_suite->execNative(QStringLiteral(
        "CREATE TRIGGER talvo_mat__solicitacao_compra_bi AFTER INSERT ON talvo_mat__solicitacao_compra "
        "WHEN NEW.id_solicitacao_compra IS NULL BEGIN UPDATE talvo_mat__solicitacao_compra SET id_solicitacao_compra = "
        "(SELECT ifnull(max(id_solicitacao_compra), 0) + 1 FROM talvo_mat__solicitacao_compra) WHERE rowid = NEW.rowid; END"));
    // A temporary table is listed in SQLite's separate temporary schema, not in sqlite_master, so
    // it doesn't disturb the schema comparison below. It exists only on the connection that made
    // it.
    s_suite->execNative(QStringLiteral("CREATE TEMP TABLE kept_sequence AS SELECT * FROM oracle_sequences"
                                       " WHERE name = 'talvo_mat__sq_id_solicitacao_compra'"));
    s_suite->execNative(QStringLiteral("DELETE FROM oracle_sequences WHERE name = 'talvo_mat__sq_id_solicitacao_compra'"));
    // Joins the text of all schema entries into one string. The inner query sorts by name, so the
    // string doesn't depend on the order in which entries were created; dropping and making a
    // trigger again changes that order.
    const QString schema = QStringLiteral("select group_concat(sql, ';') from (select sql from sqlite_master order by name)");
    // Taken after the file has been put into its older state, because that is the state connecting
    // has to leave alone.
    const QString before = s_suite->nativeValue(schema).toString();

    auto opened = s_suite->open(QLatin1String(suite::DemoGenerator::kUserAll), QStringLiteral("older"));
    // The trigger is part of the compared text. The sequence is a row and not part of the schema,
    // so the next check looks for it separately.
    EXPECT_EQ(s_suite->nativeValue(schema).toString(), before);
    EXPECT_EQ(s_suite->nativeValue(QStringLiteral("select count(*) from oracle_sequences where name = 'talvo_mat__sq_id_solicitacao_compra'"))
                  .toInt(), 0);

    // The other cases share this file: it gets its key rule back.
    s_suite->execNative(QStringLiteral("DROP TRIGGER talvo_mat__solicitacao_compra_bi"));
    // The older trigger has to be dropped before this, as both have the same name.
    s_suite->execNative(trigger);
    // Copies whole rows, so the kept table must have the same columns as oracle_sequences. It can
    // be dropped only after this step.
    s_suite->execNative(QStringLiteral("INSERT INTO oracle_sequences SELECT * FROM kept_sequence"));
    s_suite->execNative(QStringLiteral("DROP TABLE kept_sequence"));
}

TEST_F(SchemaTest, LotWithRequestsIsNotDeletedWithThem)
{
    // Takes the lot from the requests rather than from the lot table, so it is certain to have at
    // least one. min() passes over requests without a lot.
    const QVariant lot = SuiteSql::value(kDb, QStringLiteral("select min(id_solicitacao_lote) l from talvo_mat.solicitacao_compra"));
    const QString message = failureOf(QStringLiteral("delete talvo_mat.solicitacao_lote where id_solicitacao_lote = :l"),
                                      {{QStringLiteral("l"), lot}});
    // The message must name the constraint, which shows that the delete was stopped by the link to
    // the requests and not by some other error.
    EXPECT_TRUE(message.contains(QLatin1String("FK_SOLICITACAO_COMPRA_LOTE"))) << message.toStdString();
    EXPECT_EQ(SuiteSql::value(kDb, QStringLiteral("select count(*) n from talvo_mat.solicitacao_lote where id_solicitacao_lote = :l"),
                              {{QStringLiteral("l"), lot}}).toInt(), 1);
}

// A commitment number and the word expected in the stored description when it is refused.
struct OnlineCase {
    const char* name;
    int commitment;
    const char* inconsistency;  // nullptr: posted
};

// Shows a case by its name in GoogleTest's output instead of as raw bytes.
void PrintTo(const OnlineCase& c, std::ostream* os)
{
    *os << c.name;
}

// SchemaTest is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface. Deriving from TestWithParam as well would bring in the Test base class
// twice.
class OnlineAccountingTest : public SchemaTest, public ::testing::WithParamInterface<OnlineCase> {};

// Company 3 posts requests online; on its ledger 3119 is blocked, 3 is a branch
// account and 3123 has no account at all.
TEST_P(OnlineAccountingTest, RequestOfAnOnlineCompanyIsPostedOrRefusedWithCtbOnline)
{
    const QString message = failureOf(QStringLiteral(
        "insert into talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, "
        "codigo_material, quantidade, codigo_empenho) values (2098, 1, 3, sysdate, 1, 1, :empenho)"),
        {{QStringLiteral("empenho"), GetParam().commitment}});
    const QString count = QStringLiteral("select count(*) n from talvo_fis.inconsistencia_contabilizacao");
    if (!GetParam().inconsistency) {
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        // The cases insert the same year and number into one shared database, so an accepted row
        // is removed before the next case runs.
        SuiteSql::exec(kDb, QStringLiteral("delete talvo_mat.solicitacao_compra where ano_solicitacao = 2098"));
        return;
    }
    EXPECT_TRUE(message.contains(QLatin1String("CTB_ONLINE"))) << message.toStdString();
    // The refusal must undo the insert itself: a request left behind would exist without its
    // posting.
    EXPECT_EQ(SuiteSql::value(kDb, QStringLiteral("select count(*) n from talvo_mat.solicitacao_compra where ano_solicitacao = 2098")).toInt(), 0);

    // Brings the refusal's inconsistencies into the table, where the description can be read. The
    // failed insert reports its own error, and the details are fetched by this separate call.
    SuiteSql::exec(kDb, QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    const QString text = SuiteSql::value(kDb, QStringLiteral("select descricao_erro from talvo_fis.inconsistencia_contabilizacao")).toString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().inconsistency))) << text.toStdString();
    // Connects a second session as TALVO. The inconsistencies belong to the session whose insert
    // was refused, so this one must count none.
    auto other = s_suite->open(QStringLiteral("TALVO"), QStringLiteral("other"));
    EXPECT_EQ(SuiteSql::value(QStringLiteral("other"), count).toInt(), 0);

    // Clears both what the package holds for the session and what is already in the table.
    SuiteSql::exec(kDb, QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                                       "DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    EXPECT_EQ(SuiteSql::value(kDb, count).toInt(), 0);
    // If zera_inconsistencia had left something behind, this call would write it to the table
    // again and the count below would not be 0.
    SuiteSql::exec(kDb, QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
    EXPECT_EQ(SuiteSql::value(kDb, count).toInt(), 0);
}

// The last argument names each test after its case, so a failure shows as BlockedAccount and not
// as a number. Names must be unique within the list.
INSTANTIATE_TEST_SUITE_P(Company3, OnlineAccountingTest,
                         ::testing::Values(OnlineCase{"LeafAccount", 3101, nullptr},
                                           OnlineCase{"BlockedAccount", 3119, "bloqueada"},
                                           OnlineCase{"BranchAccount", 3, "sintética"},
                                           OnlineCase{"NoAccount", 3123, "não cadastrada"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
