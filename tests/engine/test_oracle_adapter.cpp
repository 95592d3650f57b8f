// The Oracle-dialect adapter on a real SQLite connection: the statements the module
// sends, the Oracle constructs they use, and the ones it refuses by name.
#include "db/DbError.h"
#include "db/Julian.h"
#include "db/oracle/OracleToSqlite.h"
#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/sqlite/SqliteStatement.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace db;

namespace {

// A statement and the text its first value must give once asText has written it, so one table of
// cases can mix numbers, dates, text and nulls.
struct Case {
    const char* sql;
    const char* expected;  // first column of the first row as text; "<null>" for null
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.sql;
}

// Turns a result into comparable text by its type. A date is written with its time even at
// midnight, so a TRUNC that left hours behind would show.
QString asText(const QVariant& v)
{
    // Tested before the types, because a null may still carry one and would otherwise come out as
    // empty text or 0.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Twelve significant digits write 7.0 as "7" and 1.5 as "1.5", and hide noise in the last
    // binary digits.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 12);
    return v.toString();
}

// A small suite database written in Oracle DDL, with stub server functions.
class OracleAdapter : public ::testing::Test {
protected:
    // Builds a fresh in-memory database for each test: connection, schemas, tables and rows, then
    // the stub functions. The order matters, since each step uses names made by the one before.
    void SetUp() override
    {
        SqliteDriver driver;
        // The database lives in memory and lasts as long as this connection, which is kept in c.
        // The user name given here is what USER returns, in capitals, as ANA.
        c = std::static_pointer_cast<SqliteConnection>(
            driver.connect({QStringLiteral("SERVER NAME=:memory:"), QStringLiteral("USER NAME=ana")}));
        // The schemas have to be known to the catalog before the DDL below creates tables in them.
        for (const char* schema : {"talvo", "talvo_fis", "talvo_mat"})
            c->catalog().addSchema(QLatin1String(schema));
        // The statements run in this order, so a table comes before the index, view, reference and
        // rows that need it. Later tests count on these rows: materials 10 and 11 in group 1 and
        // 12 in group 2, two history rows for material 11, the later one of type D, and three
        // session rows, two of which begin with *BDE*.
        for (const char* ddl : {
                 "CREATE TABLE talvo_fis.empresa (codigo_empresa NUMBER(4) NOT NULL, razao_social VARCHAR2(60 BYTE),"
                 " logotipo BLOB, CONSTRAINT pk_empresa PRIMARY KEY (codigo_empresa))",
                 "CREATE TABLE talvo.config_talvo (utiliza_baixa_solicit_compra NUMBER(1) DEFAULT 0 NOT NULL)",
                 "CREATE TABLE talvo.talvo_session (name VARCHAR2(100), c_value VARCHAR2(4000), n_value NUMBER)",
                 "CREATE TABLE talvo_mat.material (codigo_material NUMBER(10) PRIMARY KEY, nome VARCHAR2(80),"
                 " situacao CHAR(1), data_cadastro DATE DEFAULT SYSDATE, grupo NUMBER(4))",
                 "CREATE TABLE talvo_mat.historico_bloqueio_material (id_historico_bloqueio_material NUMBER(10),"
                 " codigo_material NUMBER(10) REFERENCES talvo_mat.material (codigo_material), tipo CHAR(1))",
                 "CREATE TABLE talvo_fis.inconsistencia_contabilizacao (codigo_empresa NUMBER(4), data DATE,"
                 " chave NUMBER(10), especie VARCHAR2(30), documento VARCHAR2(30), descricao_erro CLOB)",
                 "CREATE SEQUENCE talvo_mat.sq_solicitacao_lote START WITH 1 INCREMENT BY 1 NOCACHE",
                 "CREATE INDEX talvo_mat.ix_material_nome ON talvo_mat.material (nome)",
                 "CREATE OR REPLACE VIEW talvo_mat.v_material AS SELECT m.codigo_material, m.nome FROM talvo_mat.material m",
                 "INSERT INTO talvo_fis.empresa VALUES (1, 'Empresa Ação', NULL)",
                 "INSERT INTO talvo.config_talvo (utiliza_baixa_solicit_compra) VALUES (1)",
                 "INSERT INTO talvo_mat.material (codigo_material, nome, situacao, grupo) VALUES (10, 'Parafuso', 'B', 1)",
                 "INSERT INTO talvo_mat.material (codigo_material, nome, situacao, grupo) VALUES (11, 'Porca', 'A', 1)",
                 "INSERT INTO talvo_mat.material (codigo_material, nome, situacao, grupo) VALUES (12, 'Arruela', 'A', 2)",
                 "INSERT INTO talvo_mat.historico_bloqueio_material VALUES (1, 11, 'B')",
                 "INSERT INTO talvo_mat.historico_bloqueio_material VALUES (2, 11, 'D')",
                 "INSERT INTO talvo.talvo_session VALUES ('*BDE*LANGUAGE', '2', 2)",
                 "INSERT INTO talvo.talvo_session VALUES ('*BDE*USER NAME', 'ana', 1)",
                 "INSERT INTO talvo.talvo_session VALUES ('OTHER', 'x', 3)"})
            c->exec(QString::fromUtf8(ddl));
        registerStubs();
    }

    // Stands in for the server's packages. get_empresa and set_empresa share the session value
    // "empresa", which starts at 1, so a block that sets it can be checked by a later select.
    void registerStubs()
    {
        c->setSessionValue(QStringLiteral("empresa"), 1);
        c->registerFunction(QStringLiteral("talvo.pkg_talvo.get_empresa"), 0,
                            [](SqliteConnection& s, const QVariantList&) { return s.sessionValue(QStringLiteral("empresa")); });
        c->registerFunction(QStringLiteral("talvo.pkg_talvo.set_empresa"), 1, [](SqliteConnection& s, const QVariantList& a) {
            s.setSessionValue(QStringLiteral("empresa"), a.value(0));
            return QVariant();
        });
        c->registerFunction(QStringLiteral("talvo.set_nls_parameters"), 0, [](SqliteConnection&, const QVariantList&) { return QVariant(); });
        // These return null, so a statement that wraps them in NVL(..., 0) must give 0.
        for (const char* right : {"talvo.pkg_talvo.get_no_insert", "talvo.pkg_talvo.get_no_update", "talvo.pkg_talvo.get_no_delete"})
            c->registerFunction(QLatin1String(right), 0, [](SqliteConnection&, const QVariantList&) { return QVariant(); });
        c->registerFunction(QStringLiteral("talvo.pkg_erro.mensagem_erro"), 1, [](SqliteConnection&, const QVariantList& a) {
            return QVariant(QStringLiteral("Erro: ") + a.value(0).toString());
        });
        // Permits company 1 and no other, which is what a row filter in a where clause needs to be
        // tested.
        c->registerFunction(QStringLiteral("talvo.permissao_empresa"), 1,
                            [](SqliteConnection&, const QVariantList& a) { return QVariant(a.value(0).toInt() == 1 ? 1 : 0); });
        // Writes two rows through the connection that is running the call, so they belong to the
        // calling block and go away if a later call in it fails.
        c->registerFunction(QStringLiteral("talvo_fis.pkg_inconsistencia_contabil.grava_inconsistencia"), 0,
                            [](SqliteConnection& s, const QVariantList&) {
                                // RPAD makes a description of 300 characters, longer than the 250
                                // that the error list cuts it to.
                                s.exec(QStringLiteral("INSERT INTO talvo_fis.inconsistencia_contabilizacao VALUES "
                                                      "(1, TO_DATE('05/03/2025','DD/MM/YYYY'), 7, 'NF', '123', RPAD('x', 300, 'y'))"));
                                s.exec(QStringLiteral("INSERT INTO talvo_fis.inconsistencia_contabilizacao VALUES "
                                                      "(1, TO_DATE('05/03/2025','DD/MM/YYYY'), 8, 'CT', '124', 'curta')"));
                                return QVariant();
                            });
        // Does nothing, so when the table is empty afterwards it was the DELETE in the same block
        // that emptied it.
        c->registerFunction(QStringLiteral("talvo_fis.pkg_inconsistencia_contabil.zera_inconsistencia"), 0,
                            [](SqliteConnection&, const QVariantList&) { return QVariant(); });
        // The return type is written out because the body only throws, and a lambda without a
        // return statement would otherwise be deduced to return void.
        c->registerFunction(QStringLiteral("talvo_fis.pkg_contabil.falha"), 0, [](SqliteConnection&, const QVariantList&) -> QVariant {
            throw DbError(QStringLiteral("ORA-20001: CTB_ONLINE documento sem conta"));
        });
    }

    // Prepares the statement and binds the values, but does not step it; the caller does. The
    // statement refers to the connection, so it must not outlive c.
    std::unique_ptr<SqliteStatement> run(const QString& sql, const QVariantMap& params = {})
    {
        auto s = std::make_unique<SqliteStatement>(*c, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            s->bindValue(it.key(), it.value(), FieldType::Unknown);
        return s;
    }

    // Gives the first column of the first row. Without a row it returns the text "<no row>", which
    // toInt turns into 0, so a test that expects 0 through toInt cannot tell the two apart.
    QVariant first(const QString& sql, const QVariantMap& params = {})
    {
        auto s = run(sql, params);
        if (!s->step())
            return QStringLiteral("<no row>");
        return s->value(0, s->columnType(0));
    }

    // Returns the error's message, or "<no error>" if the statement ran. The category is written
    // just when an error is caught, so callers start it at a value other than the one they expect,
    // and a missing error cannot pass.
    QString errorOf(const QString& sql, const QVariantMap& params = {}, ErrorCategory* category = nullptr)
    {
        try {
            // Preparing is inside the try as well as executing, because a statement may be refused
            // as early as its translation.
            auto s = run(sql, params);
            s->execute();
        } catch (const DbError& e) {
            if (category)
                *category = e.category();
            return e.message();
        }
        return QStringLiteral("<no error>");
    }

    std::shared_ptr<SqliteConnection> c;
};

// Pairs the shared database with one Case for each run, so each statement starts from the same
// rows.
class ModuleStatements : public OracleAdapter, public ::testing::WithParamInterface<Case> {};

// The statements the shared routines, the data module and the error window send.
TEST_P(ModuleStatements, runOnSqliteWithTheOracleResult)
{
    // All three values are bound to each statement, though most use one or none, so binding a name
    // the statement lacks must do no harm. The numbers are doubles, and 11.0 must still match the
    // integer key 11.
    const QVariantMap params{{QStringLiteral("empresa"), 1.0},
                             {QStringLiteral("1"), QStringLiteral("msg")},
                             {QStringLiteral("CODIGO_MATERIAL"), 11.0}};
    auto s = run(QString::fromUtf8(GetParam().sql), params);
    ASSERT_TRUE(s->step());
    EXPECT_EQ(asText(s->value(0, s->columnType(0))), QString::fromUtf8(GetParam().expected));
}

// A function without arguments may be called without parentheses. TO_CHAR with '09' keeps a place
// for the sign, hence "( 01)". Ordered by n_value, the USER NAME row (1) comes before LANGUAGE
// (2). For material 11 the latest history row has id 2 and type D; the second half of the union
// adds nothing, as it serves materials without history. Among the names in capitals just PORCA
// contains OR, so the filtered list starts with 11.
INSTANTIATE_TEST_SUITE_P(
    Oracle, ModuleStatements,
    ::testing::Values(
        Case{"select user \"USER\" from dual", "ANA"},
        Case{"select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual", "1"},
        Case{"SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, "
             "NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL",
             "0"},
        Case{"select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa", "Empresa Ação"},
        Case{"SELECT RAZAO_SOCIAL FROM TALVO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA", "Empresa Ação"},
        Case{"SELECT utiliza_baixa_solicit_compra FROM TALVO.CONFIG_TALVO", "1"},
        Case{"select * from talvo.talvo_session where name like '*BDE*%' order by n_value", "*BDE*USER NAME"},
        Case{"select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual", "Erro: msg"},
        Case{"select '('||to_char(codigo_empresa,'09')||') '||razao_social x from talvo_fis.empresa "
             "where talvo.permissao_empresa(empresa.codigo_empresa) = 1",
             "( 01) Empresa Ação"},
        Case{"SELECT TIPO FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H WHERE H.CODIGO_MATERIAL = :CODIGO_MATERIAL "
             "AND H.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(ID_HISTORICO_BLOQUEIO_MATERIAL) FROM "
             "TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL) UNION ALL "
             "SELECT SITUACAO TIPO FROM TALVO_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL AND NOT EXISTS "
             "(SELECT 1 FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL X WHERE X.CODIGO_MATERIAL = M.CODIGO_MATERIAL)",
             "D"},
        Case{"SELECT /*PRG #1598*/ COUNT(*) CONTADOR FROM talvo_mat.material WHERE grupo = 1", "2"},
        Case{"SELECT * FROM (\nselect m.codigo_material \"Código\", m.nome \"Descrição\" from talvo_mat.material m\n) \n"
             "/* Clausula WHERE */\nWHERE Upper(\"Descrição\") LIKE '%OR%'\n/* Clausula ORDER BY */\nORDER BY \"Descrição\"",
             "11"},
        Case{"SELECT T.*  FROM (select codigo_material, nome from talvo_mat.v_material) T \n/* Clausula WHERE */\n"
             "/* Clausula ORDER BY */",
             "10"},
        Case{"select rpad(' ',2) conector, rpad(' ',30) campo from dual where 1 = 1", "  "},
        Case{"select nvl(m.situacao,'I') from talvo_mat.material m where m.codigo_material = 12", "A"}));

// An expression alone; the test puts it in a select from DUAL, so its result does not depend on
// the stored rows.
struct Construct {
    const char* expression;
    const char* expected;
};

void PrintTo(const Construct& c, std::ostream* os)
{
    *os << c.expression;
}

class OracleConstructs : public OracleAdapter, public ::testing::WithParamInterface<Construct> {};

TEST_P(OracleConstructs, giveOraclesResult)
{
    // One arg call fills in the expression, so a percent sign inside it, as in LIKE 'A%', is not
    // taken for another marker.
    const QString sql = QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(GetParam().expression));
    EXPECT_EQ(asText(first(sql)), QString::fromUtf8(GetParam().expected)) << sql.toStdString();
}

// ADD_MONTHS maps the last day of a month to the last day of the target, so 28/02/2023 gives
// 31/03, and cuts a day that does not exist, so 30/01 gives 28/02. LAST_DAY keeps the time. Adding
// 0.99999 stops about a second short of midnight, so TRUNC must stay on the 15th. Empty text is
// null, yet null joined to text vanishes: 'a' || NULL || 'b' is ab. SUBSTR treats position 0 as 1
// and counts a negative one from the end. LIKE respects case, which SQLite's own does not by
// default.
INSTANTIATE_TEST_SUITE_P(
    Oracle, OracleConstructs,
    ::testing::Values(
        // dates are Julian days: arithmetic in days, month ends kept by ADD_MONTHS
        Construct{"TO_DATE('05/03/2025 10:30','DD/MM/YYYY HH24:MI') + 1", "06/03/2025 10:30:00"},
        Construct{"TO_DATE('05/03/2025 12:00','DD/MM/YYYY HH24:MI') - TO_DATE('04/03/2025','DD/MM/YYYY')", "1.5"},
        Construct{"ADD_MONTHS(TO_DATE('31/01/2024','DD/MM/YYYY'), 1)", "29/02/2024 00:00:00"},
        Construct{"ADD_MONTHS(TO_DATE('28/02/2023','DD/MM/YYYY'), 1)", "31/03/2023 00:00:00"},
        Construct{"ADD_MONTHS(TO_DATE('30/01/2023','DD/MM/YYYY'), 1)", "28/02/2023 00:00:00"},
        Construct{"ADD_MONTHS(TO_DATE('31/03/2024','DD/MM/YYYY'), -1)", "29/02/2024 00:00:00"},
        Construct{"LAST_DAY(TO_DATE('15/02/2023 08:00','DD/MM/YYYY HH24:MI'))", "28/02/2023 08:00:00"},
        Construct{"TRUNC(TO_DATE('15/02/2023 13:45','DD/MM/YYYY HH24:MI'),'MM')", "01/02/2023 00:00:00"},
        Construct{"TRUNC(TO_DATE('15/02/2023 13:45','DD/MM/YYYY HH24:MI'))", "15/02/2023 00:00:00"},
        Construct{"TRUNC(TO_DATE('15/02/2023','DD/MM/YYYY') + 0.99999)", "15/02/2023 00:00:00"},
        Construct{"TO_CHAR(TO_DATE('05/03/2025 14:07:09','DD/MM/YYYY HH24:MI:SS'),'DD/MM/YYYY HH24:MI:SS')", "05/03/2025 14:07:09"},
        Construct{"TO_CHAR(TO_DATE('05/03/2025','DD/MM/YYYY'),'YYYY')", "2025"},
        Construct{"TRUNC(12.78)", "12"},
        Construct{"TRUNC(-12.78)", "-12"},
        Construct{"TRUNC(12.789, 2)", "12.78"},
        Construct{"TO_CHAR(1,'09')", " 01"},
        Construct{"TO_CHAR(1234.5,'FM999G990D00')", "1,234.50"},
        Construct{"TO_CHAR(0.5)", ".5"},
        // null handling as in Oracle
        Construct{"DECODE(NULL, NULL, 'nulo', 'outro')", "nulo"},
        Construct{"DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
        Construct{"DECODE(3, 1, 'um', 'outro')", "outro"},
        Construct{"NVL(NULL, 'x')", "x"},
        Construct{"NVL2(1, 'tem', 'nao')", "tem"},
        Construct{"'a' || NULL || 'b'", "ab"},
        Construct{"NULL || ''", "<null>"},
        Construct{"'Ano ' || 2025 || '/' || 1.5", "Ano 2025/1.5"},
        Construct{"LENGTH('')", "<null>"},
        // text
        Construct{"RPAD('ab', 5, '*')", "ab***"},
        Construct{"RPAD('abcdef', 3)", "abc"},
        Construct{"LPAD('7', 3, '0')", "007"},
        Construct{"SUBSTR('abcdef', 0, 2)", "ab"},
        Construct{"SUBSTR('abcdef', -3)", "def"},
        Construct{"SUBSTR('abc', 5)", "<null>"},
        Construct{"UPPER('ação')", "AÇÃO"},
        Construct{"CASE WHEN 'abc' LIKE 'A%' THEN 'sim' ELSE 'nao' END", "nao"},
        Construct{"MOD(7, 3)", "1"},
        Construct{"TO_NUMBER('12.5') * 2", "25"}));

TEST_F(OracleAdapter, sysdateIsTheLocalClockAsADateColumn)
{
    auto s = run(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    ASSERT_TRUE(s->step());
    // A quoted alias keeps its case, where an unquoted one would be put in capitals.
    EXPECT_EQ(s->columnName(0), QStringLiteral("Data"));
    ASSERT_EQ(s->columnType(0), FieldType::DateTime);
    const QDateTime now = QDateTime::currentDateTime();
    // The difference is in days, so it is multiplied by 86400 to allow five seconds between the
    // statement and this reading of the clock. A result in UTC would fail wherever the local zone
    // differs from it.
    EXPECT_LT(std::abs(daysBetween(s->value(0, FieldType::DateTime).toDateTime(), now)) * 86400, 5);
}

// Types and names are checked before the first step, so they have to come from the statement and
// the catalog and not from the values of a row.
TEST_F(OracleAdapter, resultColumnsAreTypedAndNamedAsOracleDoes)
{
    // Covers the ways a type is found: from a table column, through TRUNC of a date, from a window
    // count, from a date plus a number, which stays a date, and through NVL of two integers.
    auto s = run(QStringLiteral("select m.codigo_material \"Código\", m.nome, trunc(m.data_cadastro) dia, "
                                "count(*) over (partition by m.grupo) qtd, m.data_cadastro + 1 amanha, "
                                "nvl(m.grupo, 0) grupo from talvo_mat.material m"));
    ASSERT_EQ(s->columnCount(), 6);
    const QStringList names{"Código", "NOME", "DIA", "QTD", "AMANHA", "GRUPO"};
    const std::vector<FieldType> types{FieldType::Integer, FieldType::Text, FieldType::DateTime,
                                       FieldType::Integer, FieldType::DateTime, FieldType::Integer};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(s->columnName(i), names[i]);
        EXPECT_EQ(s->columnType(i), types[size_t(i)]) << i;
    }
    ASSERT_TRUE(s->step());
    EXPECT_EQ(s->value(2, FieldType::DateTime).toDateTime().time(), QTime(0, 0));  // DEFAULT SYSDATE, truncated
}

TEST_F(OracleAdapter, sequencesGiveNextValuesAndUnknownOnesFailAsInOracle)
{
    // Each NEXTVAL advances the sequence, from 1 to 2, and CURRVAL then repeats the 2 without
    // moving it. The names are found in either case.
    const QString next = QStringLiteral("SELECT TALVO_MAT.SQ_SOLICITACAO_LOTE.NEXTVAL SEQUENCIAL FROM DUAL");
    EXPECT_EQ(first(next).toInt(), 1);
    EXPECT_EQ(first(next).toInt(), 2);
    EXPECT_EQ(first(QStringLiteral("SELECT talvo_mat.sq_solicitacao_lote.CURRVAL FROM DUAL")).toInt(), 2);
    // Starts as a category that is not the expected one, so the check below proves that the error
    // set it.
    ErrorCategory category = ErrorCategory::Other;
    const QString message = errorOf(QStringLiteral("SELECT TALVO_MAT.SQ_NADA.NEXTVAL SEQUENCIAL FROM DUAL"), {}, &category);
    EXPECT_EQ(message, QStringLiteral("ORA-02289: sequence does not exist: TALVO_MAT.SQ_NADA"));
    EXPECT_EQ(category, ErrorCategory::NotFound);
}

TEST_F(OracleAdapter, anonymousBlocksRunEachCallAndDeleteWithoutFrom)
{
    // The parameter sits inside the block and must reach the call in it; the value is then read
    // back through get_empresa.
    c->exec(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"), {{QStringLiteral("empresa"), 7.0}});
    EXPECT_EQ(first(QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual")).toInt(), 7);
    c->exec(QStringLiteral("BEGIN TALVO.SET_NLS_PARAMETERS; END;"));
    // The pieces are joined without line breaks, giving "grava_inconsistencia;END;", so the block
    // has to be split at its semicolons and not at line ends.
    c->exec(QStringLiteral("BEGIN") + QStringLiteral("  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") + QStringLiteral("END;"));
    // i.* stands for the six columns of the table, and the shortened description makes seven.
    auto list = run(QStringLiteral("select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n"
                                   "  from talvo_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie"));
    ASSERT_TRUE(list->step());
    ASSERT_EQ(list->columnCount(), 7);
    EXPECT_EQ(list->columnName(6), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(list->columnType(1), FieldType::DateTime);
    // Both rows have the same date, so the second sort key decides and CT comes before NF.
    EXPECT_EQ(list->value(3, FieldType::Text).toString(), QStringLiteral("CT"));
    ASSERT_TRUE(list->step());
    // The second row has the long description: the SUBSTR column holds 250 characters and the CLOB
    // column still gives all 300.
    EXPECT_EQ(list->value(6, FieldType::Text).toString().size(), 250);
    EXPECT_EQ(list->value(5, FieldType::Memo).toString().size(), 300);
    // Ends the open select before the same connection deletes from the table it reads.
    list.reset();
    // DELETE without FROM is allowed in Oracle but not in SQLite, so the adapter must supply the
    // word; here inside a block, and below as a statement with a where clause.
    c->exec(QStringLiteral("BEGIN") + QStringLiteral("  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
            + QStringLiteral("  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    EXPECT_EQ(first(QStringLiteral("select count(*) from talvo_fis.inconsistencia_contabilizacao")).toInt(), 0);

    c->exec(QStringLiteral("delete talvo.talvo_session where name like '*BDE*%'"));
    // Of the three session rows the two with the *BDE* prefix are gone, and OTHER stays.
    EXPECT_EQ(first(QStringLiteral("select count(*) from talvo.talvo_session")).toInt(), 1);
}

// The first call inserts two rows and the second throws. The count of 0 shows that the block is
// undone as one unit, and the message must be the thrown text with nothing added.
TEST_F(OracleAdapter, aFailingCallUndoesTheWholeBlockAndKeepsTheServerText)
{
    // Set to Constraint so that finding Other afterwards proves the category came from the error.
    ErrorCategory category = ErrorCategory::Constraint;
    const QString message = errorOf(QStringLiteral("BEGIN\n  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;\n"
                                                   "  TALVO_FIS.PKG_CONTABIL.FALHA;\nEND;"),
                                    {}, &category);
    EXPECT_EQ(message, QStringLiteral("ORA-20001: CTB_ONLINE documento sem conta"));
    EXPECT_EQ(category, ErrorCategory::Other);
    EXPECT_EQ(first(QStringLiteral("select count(*) from talvo_fis.inconsistencia_contabilizacao")).toInt(), 0);
}

// Without a registered set_role function the role is refused with Oracle's message, which must not
// repeat the password. Once a function of two arguments is registered, the same statement succeeds
// by calling it.
TEST_F(OracleAdapter, setRoleFailsUnlessTheSuiteRegistersRoles)
{
    const QString setRole = QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY s3gr3d0");
    const QString message = errorOf(setRole);
    EXPECT_EQ(message, QStringLiteral("ORA-01924: role 'TALVO_USER' not granted or does not exist"));
    EXPECT_FALSE(message.contains(QStringLiteral("s3gr3d0")));
    // The lambda below holds this by reference and stays registered on the connection, so SET ROLE
    // must not run after this test body has ended.
    QVariantList received;
    c->registerFunction(QStringLiteral("set_role"), 2, [&](SqliteConnection&, const QVariantList& a) {
        received = a;
        return QVariant();
    });
    c->exec(setRole);
    // The role and the password arrive as two plain text values, with the password's case
    // unchanged.
    EXPECT_EQ(received, (QVariantList{QStringLiteral("TALVO_USER"), QStringLiteral("s3gr3d0")}));
}

// The value holds a quote, a semicolon and a comment mark. It is bound and not pasted into the
// text, so it is stored and found again as ordinary text, and the table has its three first rows
// plus this one, 4 in all.
TEST_F(OracleAdapter, parameterValuesNeverChangeTheStatement)
{
    const QString hostile = QStringLiteral("'; drop table x; --");
    c->exec(QStringLiteral("INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES (:name, :value, 9)"),
            {{QStringLiteral("name"), hostile}, {QStringLiteral("value"), QStringLiteral("v")}});
    EXPECT_EQ(first(QStringLiteral("select c_value from talvo.talvo_session where name = :name"), {{QStringLiteral("name"), hostile}}).toString(),
              QStringLiteral("v"));
    EXPECT_EQ(first(QStringLiteral("select count(*) from talvo.talvo_session")).toInt(), 4);
}

// TRUNC cuts a date to midnight and a number to its whole part, and for a bare parameter just the
// bound value tells which is meant. The choice therefore has to wait until a value is bound and be
// made again at each new binding.
TEST_F(OracleAdapter, truncOfAParameterFollowsTheBoundType)
{
    auto s = run(QStringLiteral("SELECT TRUNC(:valor) FROM DUAL"));
    EXPECT_EQ(s->columnCount(), 1);  // columns may be asked for before the values are bound
    s->bindValue(QStringLiteral("valor"), wallClock(QDate(2025, 3, 5), QTime(17, 30)), FieldType::DateTime);
    ASSERT_TRUE(s->step());
    EXPECT_EQ(s->columnType(0), FieldType::DateTime);
    EXPECT_EQ(s->value(0, FieldType::DateTime).toDateTime(), wallClock(QDate(2025, 3, 5), QTime(0, 0)));
    // The same statement, already stepped once as a date, must now work as a number: 7.9 gives 7.
    s->bindValue(QStringLiteral("valor"), 7.9, FieldType::Float);
    ASSERT_TRUE(s->step());
    EXPECT_EQ(s->value(0, FieldType::Float).toDouble(), 7.0);
    // A null without a type leaves nothing to choose by, so the step is refused instead of
    // guessing a date or a number.
    s->bindValue(QStringLiteral("valor"), QVariant(), FieldType::Unknown);
    EXPECT_THROW(s->step(), DbError);
}

TEST_F(OracleAdapter, aggregationWindowsAndMinus)
{
    // The order inside LISTAGG is by name, descending: Porca, Parafuso, Arruela. It is not the
    // order in which the rows are stored.
    EXPECT_EQ(first(QStringLiteral("select listagg(m.codigo_material || '-' || m.nome, ';') within group (order by m.nome desc) "
                                   "from talvo_mat.material m"))
                  .toString(),
              QStringLiteral("11-Porca;10-Parafuso;12-Arruela"));
    // In group 1 Parafuso comes before Porca, so row number 1 is material 10; group 2 has just 12,
    // which the condition removes.
    EXPECT_EQ(first(QStringLiteral("select x.codigo_material from (select m.codigo_material, row_number() over "
                                   "(partition by m.grupo order by m.nome) rn from talvo_mat.material m) x "
                                   "where x.rn = 1 and x.codigo_material <> 12"))
                  .toInt(),
              10);
    // The first select gives 10, 11 and 12 and the second 10 and 11, so MINUS leaves 12.
    EXPECT_EQ(first(QStringLiteral("select codigo_material from talvo_mat.material minus "
                                   "select codigo_material from talvo_mat.material where codigo_material <> 12"))
                  .toInt(),
              12);
    // Oracle puts nulls first in a descending order and SQLite puts them last, so with the group
    // of material 10 set to null the adapter must see to it that 10 comes first. The update also
    // uses the table's alias in its set list.
    c->exec(QStringLiteral("update talvo_mat.material m set m.grupo = NULL where m.codigo_material = 10"));
    EXPECT_EQ(first(QStringLiteral("select codigo_material from talvo_mat.material order by grupo desc")).toInt(), 10);
}

// Later steps may look for the clause markers in a statement's text, so translation has to pass
// comments through unchanged.
TEST(OracleTranslation, keepsCommentsAndClauseMarkers)
{
    // An empty catalog is enough, since the statement reads DUAL and no table.
    SqliteCatalog catalog;
    const SqlTranslation t = OracleToSqlite(catalog).translate(
        QStringLiteral("SELECT /*PRG #1598*/ COUNT(*) CONTADOR FROM DUAL\n/* Clausula WHERE */\n-- fim\n/* Clausula ORDER BY */"));
    ASSERT_EQ(t.statements.size(), 1);
    // The line comment is looked for with its line break: without that break the marker after it
    // would become part of the comment.
    for (const char* kept : {"/*PRG #1598*/", "/* Clausula WHERE */", "-- fim\n", "/* Clausula ORDER BY */"})
        EXPECT_TRUE(t.statements[0].contains(QLatin1String(kept))) << kept;
}

// A statement the adapter must refuse, and the words its message must contain so that a user can
// find the cause.
struct Refusal {
    const char* sql;
    const char* named;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.sql;
}

class Untranslatable : public OracleAdapter, public ::testing::WithParamInterface<Refusal> {};

// Naming the construct is the point of the test: SQLite's own message for such a statement could
// be a bare syntax error near some word.
TEST_P(Untranslatable, failsNamingTheConstruct)
{
    // Starts as Other, so Syntax below can come from the caught error alone.
    ErrorCategory category = ErrorCategory::Other;
    const QString message = errorOf(QString::fromUtf8(GetParam().sql), {}, &category);
    EXPECT_TRUE(message.contains(QLatin1String(GetParam().named))) << message.toStdString();
    EXPECT_EQ(category, ErrorCategory::Syntax);
}

// The TRUNC case is refused for want of a type: x.v comes from a registered function, whose result
// may be a number or a date, and there is no bound value to decide by. ROWNUM is tried with > 1
// and the outer join in its old (+) form. The block cases cover a condition, a declaration and an
// assignment, while plain calls and deletes in a block do run.
INSTANTIATE_TEST_SUITE_P(
    Oracle, Untranslatable,
    ::testing::Values(Refusal{"SELECT nome FROM talvo_mat.material WHERE ROWNUM > 1", "ROWNUM"},
                      Refusal{"select a.nome from talvo_mat.material a, talvo_mat.material b where a.grupo = b.grupo(+)", "(+)"},
                      Refusal{"BEGIN IF 1 = 1 THEN NULL; END IF; END;", "PL/SQL IF"},
                      Refusal{"DECLARE x NUMBER; BEGIN NULL; END;", "DECLARE"},
                      Refusal{"BEGIN x := 1; END;", "assignment"},
                      Refusal{"MERGE INTO talvo_mat.material m USING dual ON (1 = 1)", "MERGE"},
                      Refusal{"SELECT nome FROM talvo_mat.material CONNECT BY PRIOR grupo = codigo_material", "CONNECT BY"},
                      Refusal{"select soundex('a') from dual", "function SOUNDEX"},
                      Refusal{"select trunc(x.v) from (select talvo.pkg_talvo.get_empresa v from dual) x", "TRUNC of x.v"},
                      Refusal{"select nome from talvo_mat.material for update", "FOR UPDATE"},
                      Refusal{"CREATE TABLE talvo.t (a NUMBER) TABLESPACE users", "TABLESPACE"}));

} // namespace

namespace {

// The suite fills key columns from sequences as Oracle 12 does with DEFAULT seq.NEXTVAL.
TEST_F(OracleAdapter, aColumnDefaultMayTakeTheNextValueOfASequence)
{
    // The inserts leave id out, so the default draws from the sequence once for each row: 100 for
    // a, 101 for b. A maximum of 101 shows that it starts at 100 and moves by one.
    c->exec(QStringLiteral("CREATE SEQUENCE talvo_mat.sq_id START WITH 100"));
    c->exec(QStringLiteral("CREATE TABLE talvo_mat.pedido (id NUMBER(10) DEFAULT talvo_mat.sq_id.NEXTVAL, nome VARCHAR2(10))"));
    c->exec(QStringLiteral("INSERT INTO talvo_mat.pedido (nome) VALUES ('a')"));
    c->exec(QStringLiteral("INSERT INTO talvo_mat.pedido (nome) VALUES ('b')"));
    EXPECT_EQ(first(QStringLiteral("SELECT MAX(id) FROM talvo_mat.pedido")).toInt(), 101);
}

} // namespace

namespace {

// A computed date column of a view keeps its type, so TRUNC over the view works.
TEST_F(OracleAdapter, computedViewColumnsKeepTheirTypes)
{
    // The view's date column is an NVL of a date column and SYSDATE, so its type has to be worked
    // out when the view is created or read; TRUNC in the query below could not choose its date
    // form without it.
    c->exec(QStringLiteral("CREATE OR REPLACE VIEW talvo_mat.v_cadastro AS SELECT m.codigo_material, "
                           "NVL(m.data_cadastro, SYSDATE) data, m.nome || '!' nome FROM talvo_mat.material m"));
    // The materials took their date from DEFAULT SYSDATE during SetUp, so their day is not later
    // than the moment bound here and the condition lets them through.
    auto s = run(QStringLiteral("select trunc(v.data) dia, v.data from talvo_mat.v_cadastro v where trunc(v.data) <= :base"),
                 {{QStringLiteral("base"), QDateTime::currentDateTime()}});
    ASSERT_TRUE(s->step());
    EXPECT_EQ(s->columnType(0), FieldType::DateTime);
    EXPECT_EQ(s->columnType(1), FieldType::DateTime);
}

} // namespace
