// The server routines on a fresh suite database, over the connection "Data_Base".

#include "support/SuiteFixture.h"

#include "db/DbError.h"
#include "db/Database.h"
#include "db/Exception.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "shared/U_TALVO.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// googletest builds a new fixture object for each test, so each one starts with its own suite
// database and rows added by one test do not reach the next.
class ServerRoutines : public ::testing::Test {
protected:
    // Relies on m_suite being declared before m_database: the suite is then ready when open()
    // runs, and on destruction the connection goes before the suite it belongs to.
    ServerRoutines() : m_database(m_suite.open()) {}

    // Native statements write a table as schema__table, as in talvo_fis__empresa, while statements
    // sent through db::Query use schema.table.
    void run(const QString& sql) { m_suite.execNative(sql); }

    // A material of the first group, with its own situation and blocking history.
    void addMaterial(int code, const QString& situation, const QStringList& history = {})
    {
        // Family and group are copied from an existing group row, so the material refers to a real
        // group; with no group there, nothing would be inserted. The placeholders are numbered, so
        // ?3, the name, may stand before ?2, the situation.
        m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__material (codigo_material, nome, codigo_familia, "
                                          "codigo_grupo, situacao) SELECT ?1, ?3, codigo_familia, "
                                          "codigo_grupo, ?2 FROM talvo_mat__grupo LIMIT 1"),
                           {code, situation, QStringLiteral("MATERIAL %1").arg(code)});
        // Each row takes the highest id plus one, starting at 1 in an empty table, so ids rise in
        // the order of the list even when two rows get the same time. The last entry of the list
        // is therefore the latest row.
        for (const QString& kind : history)
            m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__historico_bloqueio_material "
                                              "(id_historico_bloqueio_material, codigo_material, data, tipo) VALUES "
                                              "((SELECT COALESCE(MAX(id_historico_bloqueio_material), 0) + 1 FROM "
                                              "talvo_mat__historico_bloqueio_material), ?1, julianday('now'), ?2)"),
                               {code, kind});
    }

    SuiteFixture m_suite;
    // Held only to keep the database open during the test; the queries reach it by its connection
    // name.
    std::unique_ptr<db::Database> m_database;
};

} // namespace

// A plain TEST under its own suite name, because googletest does not allow TEST and TEST_F in one
// suite and the fixture would open the connection.
TEST(ServerRoutinesOffline, AllCompaniesNeedNoServer)
{
    // No connection named Data_Base exists here: asking the server would fail.
    EXPECT_EQ(GetNomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(GetNomeEmpresa(-3), QStringLiteral("<Todas>"));
}

TEST_F(ServerRoutines, CompanyNameInUpperCaseOrEmpty)
{
    run(QStringLiteral("UPDATE talvo_fis__empresa SET razao_social = 'Indústria Talvo Ltda' WHERE codigo_empresa = 1"));
    // The accented letter must change too, "ú" to "Ú", which an upper-casing limited to ASCII
    // would leave alone.
    EXPECT_EQ(GetNomeEmpresa(1), QStringLiteral("INDÚSTRIA TALVO LTDA"));
    EXPECT_EQ(GetNomeEmpresa(9999), QString());
}

TEST_F(ServerRoutines, SequenceNamesAreTrimmedAndUnknownOnesNamed)
{
    const double first = GetProximoSequencial(QStringLiteral("  TALVO_MAT.SQ_SOLICITACAO_LOTE "));
    // The same sequence without the spaces must go on from the first number, which shows that both
    // spellings reach one sequence.
    EXPECT_EQ(GetProximoSequencial(QStringLiteral("TALVO_MAT.SQ_SOLICITACAO_LOTE")), first + 1);
    try {
        GetProximoSequencial(QStringLiteral(" TALVO_MAT.SQ_NAO_EXISTE  "));
        // FAIL() returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "an unknown sequence gave a number";
    } catch (const db::Exception& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Sequence TALVO_MAT.SQ_NAO_EXISTE não existe!"));
    }
}

TEST_F(ServerRoutines, ValueOfAFieldWithAndWithoutCondition)
{
    addMaterial(900001, QStringLiteral("B"));
    const QString table = QStringLiteral("TALVO_MAT.MATERIAL");
    EXPECT_EQ(GetValorCampo(table, QStringLiteral("NOME"), QStringLiteral("CODIGO_MATERIAL"), {}, 900001).toString(),
              QStringLiteral("MATERIAL 900001"));
    // The row exists with situation B, so the extra condition alone rules it out. An invalid
    // QVariant means no row was found, the same answer as for an unknown key.
    EXPECT_FALSE(GetValorCampo(table, QStringLiteral("NOME"), QStringLiteral("CODIGO_MATERIAL"),
                               QStringLiteral("SITUACAO = 'L'"), 900001).isValid());
    EXPECT_FALSE(GetValorCampo(table, QStringLiteral("NOME"), QStringLiteral("CODIGO_MATERIAL"), {}, 123456789).isValid());
    // The key travels bound: a hostile key is only a value that matches nothing,
    // or that a server refuses as no number, as Oracle does (ORA-01722).
    try {
        EXPECT_FALSE(GetValorCampo(table, QStringLiteral("NOME"), QStringLiteral("CODIGO_MATERIAL"), {},
                                   QStringLiteral("1 OR 1=1")).isValid());
    } catch (const db::DbError& refused) {
        // Only a real server may refuse the key; the local database has to take the path above and
        // find nothing.
        EXPECT_TRUE(SuiteFixture::onServer()) << refused.message().toStdString();
        EXPECT_EQ(refused.nativeCode(), 1722);
    }
}

TEST_F(ServerRoutines, ConfigurationIsNullWhenTheTableIsEmpty)
{
    run(QStringLiteral("UPDATE talvo__config_talvo SET plano_contas_unificado = 1"));
    EXPECT_EQ(GetConfiguracao(QStringLiteral("plano_contas_unificado")).toInt(), 1);
    run(QStringLiteral("DELETE FROM talvo__config_talvo"));
    // With no row left the result is an invalid QVariant, which a caller can tell from a setting
    // stored as 0.
    EXPECT_FALSE(GetConfiguracao(QStringLiteral("plano_contas_unificado")).isValid());
}

TEST_F(ServerRoutines, CurrentCompanyUserAndServerClock)
{
    db::Query block(QStringLiteral("Data_Base"));
    // The company is session state, so it is set over the same connection that GetEmpresaAtual
    // then asks. It goes in as a float and must come back as a 64-bit integer.
    block.sql().setText(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"));
    block.paramByName(QStringLiteral("empresa")).setAsFloat(2);
    block.execSql();
    EXPECT_EQ(GetEmpresaAtual(), QVariant(qint64(2)));
    EXPECT_EQ(GetUsuarioBanco(), QStringLiteral("TALVO"));
    // The difference is in days, and 86400 turns it into seconds: a clock 30 seconds off gives
    // about 0.00035 days, back to 30. qAbs allows the server to be ahead or behind by less than a
    // minute.
    EXPECT_LT(qAbs(db::daysBetween(GetDataHoraServidor(), QDateTime::currentDateTime())) * 86400, 60);
}

TEST_F(ServerRoutines, SessionParametersAreReadInOrderAndDeleted)
{
    db::Query insert(QStringLiteral("Data_Base"));
    insert.sql().setText(QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values (:n, :v, :o)"));
    // Inserted against their n_value order, so the expected text can only come from sorting by it.
    // The third row lacks the *BDE* prefix and must be neither read nor deleted.
    const QList<std::tuple<QString, QString, int>> rows{
        {QStringLiteral("*BDE*USER NAME"), QStringLiteral("TALVO"), 2},
        {QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1},
        {QStringLiteral("OUTRO"), QStringLiteral("fica"), 3},
    };
    for (const auto& [name, value, order] : rows) {
        insert.paramByName(QStringLiteral("n")).setAsString(name);
        insert.paramByName(QStringLiteral("v")).setAsString(value);
        insert.paramByName(QStringLiteral("o")).setAsFloat(order);
        insert.execSql();
    }
    // LANGUAGE (1) comes before USER NAME (2), the prefix is gone, and every line ends in CR LF,
    // the last one too.
    EXPECT_EQ(LeParametrosSessao(), QStringLiteral("LANGUAGE=2\r\nUSER NAME=TALVO\r\n"));
    // Reading consumes the rows, so a second call finds nothing.
    EXPECT_EQ(LeParametrosSessao(), QString());
    db::Query rest(QStringLiteral("Data_Base"));
    rest.sql().setText(QStringLiteral("select name from talvo.talvo_session"));
    rest.open();
    EXPECT_EQ(rest.recordCount(), 1);
}

namespace {

// A material with its situation and blocking history; no situation: the material
// does not exist.
struct BlockingCase {
    const char* name;
    QString situation;
    // Oldest first; "B" blocks and "L" releases.
    QStringList history;
    bool blocked;
};

void PrintTo(const BlockingCase& c, std::ostream* out)
{
    *out << c.name;
}

// Takes WithParamInterface and not TestWithParam, since the fixture already derives from
// ::testing::Test and a second such base would make the class ambiguous.
class MaterialBlocking : public ServerRoutines, public ::testing::WithParamInterface<BlockingCase> {};

} // namespace

TEST_P(MaterialBlocking, FollowsTheLastHistoryRowElseItsSituation)
{
    const BlockingCase& c = GetParam();
    const int code = 900010;
    if (!c.situation.isEmpty())
        addMaterial(code, c.situation, c.history);
    EXPECT_EQ(IsMaterialBloqueado(code), c.blocked);
}

// In the first two cases the last history row contradicts the situation: B with history B, L gives
// not blocked, and L with history L, B gives blocked. Only without history does the situation
// decide, and an unknown material counts as not blocked.
INSTANTIATE_TEST_SUITE_P(
    ServerRoutines, MaterialBlocking,
    ::testing::Values(BlockingCase{"ReleasedAfterABlock", QStringLiteral("B"), {QStringLiteral("B"), QStringLiteral("L")}, false},
                      BlockingCase{"BlockedAfterARelease", QStringLiteral("L"), {QStringLiteral("L"), QStringLiteral("B")}, true},
                      BlockingCase{"NoHistoryBlocked", QStringLiteral("B"), {}, true},
                      BlockingCase{"NoHistoryReleased", QStringLiteral("L"), {}, false},
                      BlockingCase{"UnknownMaterial", QString(), {}, false}),
    [](const ::testing::TestParamInfo<BlockingCase>& info) { return std::string(info.param.name); });

TEST_F(ServerRoutines, RecordChangedByStateAndValues)
{
    EXPECT_FALSE(IsRegistroAlterado(nullptr));
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(QStringLiteral("select codigo_empresa, razao_social from talvo_fis.empresa order by codigo_empresa"));
    query.setCachedUpdates(true);
    query.open();
    EXPECT_FALSE(IsRegistroAlterado(&query));
    query.edit();
    // Writing back the same text leaves the record in edit state with equal values, so the state
    // alone must not count as a change.
    query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setAsString(query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
    EXPECT_FALSE(IsRegistroAlterado(&query));
    query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setAsString(QStringLiteral("OUTRA"));
    EXPECT_TRUE(IsRegistroAlterado(&query));
    // Drops the edit, so that the append below starts from an unchanged record.
    query.cancel();
    query.append();
    // A new record counts as changed only once a field has a value; the key set below is enough.
    EXPECT_FALSE(IsRegistroAlterado(&query));
    query.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(77);
    EXPECT_TRUE(IsRegistroAlterado(&query));
    query.cancel();
}

TEST(Iif, ChoosesByTheConditionAsBoolean)
{
    EXPECT_EQ(IIf(true, 1, 2), QVariant(1));
    // The integer 0 converts to false, so the second value is chosen.
    EXPECT_EQ(IIf(0, QStringLiteral("a"), QStringLiteral("b")), QVariant(QStringLiteral("b")));
}
