// The Oracle adapter's PostgreSQL target, statement by statement: the text each
// Oracle construct the module sends becomes (each one run on PostgreSQL 15 with
// orafce and checked against Oracle's result when it was written), and the
// constructs it refuses by name. No server is needed: a small catalog stands in.
#include "db/DbError.h"
#include "db/oracle/OracleCatalog.h"
#include "db/oracle/OracleToPostgres.h"
#include "test_case_name.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace db;

namespace {

// The suite's schemas, a few of its tables and server functions, as a PostgreSQL
// catalog answers for them (names in their mapped form, see OracleCatalog).
class FakeCatalog : public OracleCatalog {
public:
    // Compares whole names without regard to case: the entries are in lower case and the argument
    // is lowered first, so both TALVO_FIS and talvo_fis match. A schema added here must be written
    // in lower case or it can never be found.
    bool isSchema(const QString& name) const override
    {
        return QStringList{"talvo", "talvo_fis", "talvo_mat"}.contains(name.toLower());
    }
    // Matches the name exactly, unlike the other lookups, which lower their argument first. The
    // key joins schema, package and function with double underscores, while the expected statement
    // keeps a dot after the schema: talvo__pkg_talvo__get_empresa here,
    // talvo.pkg_talvo__get_empresa() there. That function is written without parentheses in its
    // case, where it could pass for a column. The pkg_estoque.saldo case has an argument list and
    // translates as a call though it has no entry.
    bool isFunction(const QString& mappedName) const override
    {
        return QStringList{"talvo__pkg_talvo__get_empresa", "talvo__pkg_talvo__get_no_insert", "talvo__permissao_empresa"}
            .contains(mappedName);
    }
    // Gives the type by which the translation can tell a date from a number or text. An unknown
    // table or column yields nullopt, which is a different answer from any real FieldType.
    std::optional<FieldType> columnType(const QString& mappedTable, const QString& column) const override
    {
        const auto table = m_tables.find(mappedTable.toLower());
        // The order of the two tests matters: the end iterator must be ruled out before the inner
        // hash is reached through it. The contains test is needed as well, since value() on a
        // missing column would return a default-constructed FieldType that looks like a genuine
        // answer.
        if (table == m_tables.end() || !table->contains(column.toLower()))
            return std::nullopt;
        return table->value(column.toLower());
    }
    // An unknown table gives an empty list, because value() falls back to an empty inner hash.
    // QHash keeps its keys in no defined order, so no expected text may depend on the order of the
    // names returned here.
    QStringList columnNames(const QString& mappedTable) const override { return m_tables.value(mappedTable.toLower()).keys(); }
    // Says no for each table, so the insert, update and delete cases are translated as writes that
    // draw nothing from a sequence.
    bool writesTakeSequenceValues(const QString&) const override { return false; }

private:
    // Outer keys are schema and table joined by a double underscore, inner keys are columns, and
    // both must be in lower case because the lookups lower what they search for. The types decide
    // the expected texts: data_cadastro is DateTime, so adding 1.5 to it becomes interval
    // arithmetic and TRUNC goes to oracle.trunc, whereas valor is Float, so valor * 2 - 1 passes
    // unchanged and TRUNC becomes trunc of a numeric. Changing a type here therefore means going
    // through the rows that use the column.
    QHash<QString, QHash<QString, FieldType>> m_tables{
        {"talvo_mat__material",
         {{"codigo_material", FieldType::Integer}, {"nome", FieldType::Text}, {"data_cadastro", FieldType::DateTime},
          {"valor", FieldType::Float}, {"grupo", FieldType::Integer}}},
        {"talvo_fis__empresa", {{"codigo_empresa", FieldType::Integer}, {"razao_social", FieldType::Text}}},
        {"talvo__talvo_session", {{"name", FieldType::Text}, {"n_value", FieldType::Float}}}};
};

// One row of the table-driven cases. The members point at string literals, which live as long as
// the program, so rows can be copied freely and nothing has to be released.
struct Translation {
    const char* name;
    // Parameters are written with a colon and numbered at their first use without regard to case:
    // in :b, :A, :B, :a2 the third is the first again, which gives $1, $2, $1, $3. A row that
    // needs a typed parameter has to use one of the names the test body declares.
    const char* oracle;
    // Spacing counts, because the whole text is compared. Blanks of the source survive inside
    // rewritten calls, hence the double space in concat('a',  NULL,  nome): one comes from the
    // rewrite, the other stood after the operator. Names also keep their spelling in places, as
    // RAZAO_SOCIAL does, while schema and table names come out in lower case.
    const char* postgres;  // the statements, joined by ";\n"
};

// GoogleTest finds this overload through the namespace of Translation and uses it to show the
// parameter of a failed case. Without it the report would hold the raw bytes of the struct, which
// are just pointers.
void PrintTo(const Translation& t, std::ostream* os)
{
    *os << t.oracle;
}

// The one entry point of these tests into the translator. With types left null the parameters have
// no known type, so what the translation knows of types comes from the statement and the catalog.
// A DbError is not caught here and reaches the caller, which the refusal tests depend on.
SqlTranslation translate(const QString& oracle, const ParameterTypes* types = nullptr)
{
    // Built on the first call and shared by the later ones. It is const and its answers depend on
    // nothing but the arguments, so the cases cannot influence each other through it and may run
    // in any order.
    static const FakeCatalog catalog;
    // A new translator for each statement, so parameter numbers and generated names such as
    // oracle_sub1 start afresh in every case.
    return OracleToPostgres(catalog).translate(oracle, types);
}

// Many rows exist because the same text would give another value. 7 / 2 is 3.5 in Oracle but 3
// between PostgreSQL integers, hence the cast to numeric. Oracle treats '' as null, so NVL('',
// 'x') must give 'x', and text results are wrapped in nullif(..., ''). Oracle writes 0.3 as .3, so
// the regexp_replace drops the leading zero: 'total ' joined with 0.1 + 0.2 ends as 'total .3',
// and -0.5 would become -.5.
class PostgresTranslation : public ::testing::TestWithParam<Translation> {};

// Runs once for each row of the Values, Functions, Statements and Ddl groups. Some expected texts
// leave arithmetic to the server: ROWNUM < 3 becomes LIMIT greatest(0, 3 - 1), two rows, and
// greatest is there because PostgreSQL rejects a negative LIMIT. ADD_MONTHS keeps month ends: 28
// February 2025 less one month goes from 1 February to 1 January, then plus a month less a day to
// 31 January, where a plain interval would stop at 28 January.
TEST_P(PostgresTranslation, writesThePostgresStatement)
{
    // Handed to each row, whether it uses these names or not. Because d is a DateTime, :d + 1
    // turns into a timestamp cast plus one day; the rows with other parameters, such as :b or
    // :name, show what happens when the type is unknown.
    const ParameterTypes types{{"d", FieldType::DateTime}, {"n", FieldType::Float}, {"empresa", FieldType::Float}};
    const SqlTranslation t = translate(QString::fromUtf8(GetParam().oracle), &types);
    // Joining first lets one comparison check the number, order and text of the statements
    // together. CREATE OR REPLACE VIEW, for example, must give three: create the schema, drop the
    // view, create the view. The conversion to std::string makes GoogleTest print both sides as
    // readable text.
    EXPECT_EQ(t.statements.join(QStringLiteral(";\n")).toStdString(), std::string(GetParam().postgres));
}

// Values Oracle computes otherwise than PostgreSQL would from the same text.
INSTANTIATE_TEST_SUITE_P(
    Values, PostgresTranslation,
    ::testing::Values(
        Translation{"division is exact", "SELECT 7 / 2 FROM DUAL", "SELECT CAST(7 AS numeric) / 2 FROM dual"},
        // A filter names the list's columns quoted, as Oracle spells them.
        Translation{"quoted upper-case names are the unquoted ones",
                    "SELECT m.\"NOME\" FROM talvo_mat.material m WHERE \"NOME\" = 'x' AND \"Nome\" IS NULL",
                    "SELECT m.\"nome\" FROM talvo_mat.material m WHERE \"nome\" = 'x' AND \"Nome\" IS NULL"},
        Translation{"products stay native", "SELECT valor * 2 - 1 FROM talvo_mat.material",
                    "SELECT valor * 2 - 1 FROM talvo_mat.material"},
        Translation{"empty text is null", "SELECT NVL('', 'x') FROM DUAL", "SELECT coalesce(NULL, 'x') FROM dual"},
        Translation{"concatenation skips nulls", "SELECT 'a' || NULL || nome FROM talvo_mat.material",
                    "SELECT nullif(concat('a',  NULL,  nome), '') FROM talvo_mat.material"},
        Translation{"numbers join as Oracle writes them", "SELECT 'total ' || (0.1 + 0.2) FROM DUAL",
                    "SELECT nullif(concat('total ',  regexp_replace(CAST(trim_scale((0.1 + 0.2)) AS text), '^(-?)0\\.', '\\1.')), '') FROM dual"},
        Translation{"dates join in the session's format", "SELECT 'em ' || SYSDATE FROM DUAL",
                    "SELECT nullif(concat('em ',  to_char(localtimestamp(0), 'DD/MM/YYYY')), '') FROM dual"},
        Translation{"decode matches null to null", "SELECT DECODE(NULL, NULL, 1, 0) FROM DUAL",
                    "SELECT CASE WHEN (NULL) IS NOT DISTINCT FROM ( NULL) THEN  1 ELSE  0 END FROM dual"},
        Translation{"decode of a parameter", "SELECT DECODE(:empresa, 0, codigo_empresa, :empresa) FROM talvo_fis.empresa",
                    "SELECT CASE WHEN ($1) IS NOT DISTINCT FROM ( 0) THEN  codigo_empresa ELSE  $1 END FROM talvo_fis.empresa"},
        Translation{"nvl2", "SELECT NVL2(nome, 1, 0) FROM talvo_mat.material",
                    "SELECT CASE WHEN (nome) IS NOT NULL THEN  1 ELSE  0 END FROM talvo_mat.material"},
        Translation{"user is the log-in name", "select user \"USER\" from dual", "select upper(session_user) \"user\" from dual"},
        Translation{"sysdate is local time in seconds", "SELECT SYSDATE \"Data\" FROM dual",
                    "SELECT localtimestamp(0) \"Data\" FROM dual"},
        Translation{"days added to a date", "SELECT data_cadastro + 1.5 FROM talvo_mat.material",
                    "SELECT CAST(data_cadastro + (1.5) * interval '1 day' AS timestamp(0)) FROM talvo_mat.material"},
        Translation{"days taken from a date", "SELECT TRUNC(SYSDATE, 'MM') - 1 FROM DUAL",
                    "SELECT CAST(oracle.trunc(localtimestamp(0), 'MM') - (1) * interval '1 day' AS timestamp(0)) FROM dual"},
        Translation{"a date less a date is days", "SELECT SYSDATE - data_cadastro FROM talvo_mat.material",
                    "SELECT (extract(epoch from (localtimestamp(0) - data_cadastro)) / 86400) FROM talvo_mat.material"},
        Translation{"days added to a date parameter", "SELECT :d + 1 FROM DUAL",
                    "SELECT CAST(CAST($1 AS timestamp) + (1) * interval '1 day' AS timestamp(0)) FROM dual"},
        Translation{"ansi date literal", "SELECT DATE '2024-02-29' FROM DUAL", "SELECT CAST('2024-02-29' AS timestamp(0)) FROM dual"},
        Translation{"cast to a number with precision", "SELECT CAST(valor AS NUMBER(6,2)) FROM talvo_mat.material",
                    "SELECT CAST(valor AS numeric(6,2)) FROM talvo_mat.material"},
        Translation{"cast to a whole number", "SELECT CAST(2.5 AS INTEGER), CAST(1 AS VARCHAR2(10)) FROM DUAL",
                    "SELECT CAST(2.5 AS numeric(38)), CAST(1 AS text) FROM dual"},
        Translation{"extract", "SELECT EXTRACT(YEAR FROM SYSDATE) FROM DUAL",
                    "SELECT CAST(EXTRACT(YEAR FROM localtimestamp(0)) AS integer) FROM dual"}),
    caseName<Translation>);

// Oracle's functions: PostgreSQL's, orafce's in its schema, or written out.
INSTANTIATE_TEST_SUITE_P(
    Functions, PostgresTranslation,
    ::testing::Values(
        Translation{"trunc of a date", "SELECT TRUNC(data_cadastro) FROM talvo_mat.material",
                    "SELECT oracle.trunc(data_cadastro) FROM talvo_mat.material"},
        Translation{"trunc of a date parameter", "SELECT TRUNC(:d) FROM DUAL", "SELECT oracle.trunc(CAST($1 AS timestamp)) FROM dual"},
        Translation{"trunc of a number", "SELECT TRUNC(valor, 1) FROM talvo_mat.material",
                    "SELECT trunc(CAST(valor AS numeric), 1) FROM talvo_mat.material"},
        Translation{"round of a date", "SELECT ROUND(SYSDATE, 'MM') FROM DUAL", "SELECT oracle.round(localtimestamp(0), 'MM') FROM dual"},
        Translation{"round of a number", "SELECT ROUND(15.193, -1) FROM DUAL", "SELECT round(CAST(15.193 AS numeric), -1) FROM dual"},
        Translation{"to_char of a date", "SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY HH24:MI:SS') FROM DUAL",
                    "SELECT to_char(localtimestamp(0), 'DD/MM/YYYY HH24:MI:SS') FROM dual"},
        Translation{"fill mode runs to the end of the format", "SELECT TO_CHAR(data_cadastro, 'FMDD/MM/YYYY') FROM talvo_mat.material",
                    "SELECT to_char(data_cadastro, 'FMDD/FMMM/FMYYYY') FROM talvo_mat.material"},
        Translation{"month names in the language asked for",
                    "SELECT TO_CHAR(data_cadastro, '\"em\" FMMonth', 'NLS_DATE_LANGUAGE = ENGLISH') FROM talvo_mat.material",
                    "SELECT to_char(data_cadastro, '\"em\" ') || (ARRAY['January', 'February', 'March', 'April', 'May', 'June', "
                    "'July', 'August', 'September', 'October', 'November', 'December'])[CAST(extract(month from data_cadastro) "
                    "AS integer)] FROM talvo_mat.material"},
        Translation{"to_char of a number", "SELECT TO_CHAR(codigo_empresa, '09') FROM talvo_fis.empresa",
                    "SELECT to_char(CAST(codigo_empresa AS numeric), '09') FROM talvo_fis.empresa"},
        Translation{"to_char of a number alone", "SELECT TO_CHAR(0.5) FROM DUAL",
                    "SELECT regexp_replace(CAST(trim_scale(CAST(0.5 AS numeric)) AS text), '^(-?)0\\.', '\\1.') FROM dual"},
        Translation{"to_date", "SELECT TO_DATE('05/03/2025', 'DD/MM/YYYY') FROM DUAL",
                    "SELECT CAST(to_timestamp('05/03/2025', 'DD/MM/YYYY') AS timestamp(0)) FROM dual"},
        Translation{"to_number", "SELECT TO_NUMBER(TO_CHAR(data_cadastro, 'YYYY')) FROM talvo_mat.material",
                    "SELECT CAST(to_char(data_cadastro, 'YYYY') AS numeric) FROM talvo_mat.material"},
        Translation{"add_months", "SELECT ADD_MONTHS(data_cadastro, -1) FROM talvo_mat.material",
                    "SELECT CASE WHEN date_trunc('day', data_cadastro) = date_trunc('month', data_cadastro) + interval '1 month - 1 day' "
                    "THEN date_trunc('month', data_cadastro) + make_interval(months => CAST(trunc(-1) AS integer)) + interval '1 month - 1 day' "
                    "+ (data_cadastro - date_trunc('day', data_cadastro)) ELSE data_cadastro + make_interval(months => CAST(trunc(-1) AS integer)) END "
                    "FROM talvo_mat.material"},
        Translation{"last_day", "SELECT LAST_DAY(data_cadastro) FROM talvo_mat.material",
                    "SELECT (data_cadastro + (date_trunc('month', data_cadastro) + interval '1 month - 1 day' - date_trunc('day', data_cadastro))) "
                    "FROM talvo_mat.material"},
        Translation{"substr", "SELECT SUBSTR(nome, -3) FROM talvo_mat.material",
                    "SELECT nullif(oracle.substr(nome, -3), '') FROM talvo_mat.material"},
        Translation{"instr", "SELECT INSTR(nome, 'OR', 3, 2) FROM talvo_mat.material",
                    "SELECT oracle.instr(nome, 'OR', 3, 2) FROM talvo_mat.material"},
        Translation{"rpad", "SELECT rpad(' ', 2) conector FROM dual WHERE 1 = 0",
                    "SELECT nullif(rpad(' ', CAST(2 AS integer)), '') conector FROM dual WHERE 1 = 0"},
        Translation{"trim from", "SELECT TRIM(LEADING 0 FROM nome) FROM talvo_mat.material",
                    "SELECT nullif(trim(LEADING CAST(0 AS text) FROM CAST(nome AS text)), '') FROM talvo_mat.material"},
        Translation{"trim", "SELECT TRIM(nome) FROM talvo_mat.material", "SELECT nullif(btrim(nome), '') FROM talvo_mat.material"},
        Translation{"translate", "SELECT TRANSLATE(nome, 'ab', 'x') FROM talvo_mat.material",
                    "SELECT translate(nome, 'ab', 'x') FROM talvo_mat.material"},
        Translation{"replace", "SELECT REPLACE(nome, 'a') FROM talvo_mat.material",
                    "SELECT nullif(replace(nome, coalesce('a', ''), ''), '') FROM talvo_mat.material"},
        Translation{"least is null with a null", "SELECT LEAST(grupo, 3) FROM talvo_mat.material",
                    "SELECT CASE WHEN (grupo) IS NULL OR (3) IS NULL THEN NULL ELSE least(grupo, 3) END FROM talvo_mat.material"},
        Translation{"mod", "SELECT MOD(11, 0) FROM DUAL", "SELECT oracle.mod(11, 0) FROM dual"},
        Translation{"listagg", "select listagg(m.codigo_material || '-' || m.nome, ';') within group (order by m.nome desc) from talvo_mat.material m",
                    "select string_agg(CAST(nullif(concat(regexp_replace(CAST(trim_scale(m.codigo_material) AS text), '^(-?)0\\.', '\\1.'),  '-',  m.nome), '') AS text), coalesce(CAST(';' AS text), '') "
                    "ORDER BY m.nome DESC) from talvo_mat.material m"},
        Translation{"aggregates and windows", "SELECT SUM(valor), COUNT(*) OVER (PARTITION BY grupo) FROM talvo_mat.material",
                    "SELECT sum(valor), count(*) OVER (PARTITION BY grupo) FROM talvo_mat.material"},
        Translation{"upper", "SELECT UPPER(nome) FROM talvo_mat.material WHERE UPPER(nome) LIKE :n",
                    "SELECT upper(nome) FROM talvo_mat.material WHERE upper(nome) LIKE $1"}),
    caseName<Translation>);

// Names, sequences, queries and statements.
INSTANTIATE_TEST_SUITE_P(
    Statements, PostgresTranslation,
    ::testing::Values(
        Translation{"schemas stay schemas", "select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
                    "select RAZAO_SOCIAL NOME from talvo_fis.empresa WHERE Codigo_Empresa=$1"},
        Translation{"an unaliased schema table answers to its name",
                    "select empresa.codigo_empresa from talvo_fis.empresa where talvo.permissao_empresa(empresa.codigo_empresa) = 1",
                    "select empresa.codigo_empresa from talvo_fis.empresa where talvo.permissao_empresa(empresa.codigo_empresa) = 1"},
        Translation{"package functions without arguments", "select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual",
                    "select talvo.pkg_talvo__get_empresa() EMPRESA from dual"},
        Translation{"package functions with arguments", "SELECT talvo_mat.pkg_estoque.saldo(codigo_material, SYSDATE) FROM talvo_mat.material",
                    "SELECT talvo_mat.pkg_estoque__saldo(codigo_material, localtimestamp(0)) FROM talvo_mat.material"},
        Translation{"next value of a sequence", "SELECT TALVO_MAT.SQ_SOLICITACAO_LOTE.NEXTVAL SEQUENCIAL FROM DUAL",
                    "SELECT nextval('talvo_mat.sq_solicitacao_lote') SEQUENCIAL FROM dual"},
        Translation{"current value of a sequence", "SELECT talvo_mat.sq_lote.CURRVAL FROM DUAL",
                    "SELECT currval('talvo_mat.sq_lote') FROM dual"},
        Translation{"parameters are numbered by first use", "SELECT :b, :A, :B, :a2 FROM DUAL", "SELECT $1, $2, $1, $3 FROM dual"},
        Translation{"minus", "select codigo_material from talvo_mat.material minus select grupo from talvo_mat.material",
                    "select codigo_material from talvo_mat.material EXCEPT select grupo from talvo_mat.material"},
        Translation{"rownum limits the rows", "SELECT nome FROM talvo_mat.material WHERE grupo > 1 AND ROWNUM < 3",
                    "SELECT nome FROM talvo_mat.material WHERE grupo > 1 AND true LIMIT greatest(0, 3 - 1)"},
        Translation{"rownum numbers the rows", "SELECT ROWNUM, nome FROM talvo_mat.material",
                    "SELECT row_number() OVER (), nome FROM talvo_mat.material"},
        Translation{"sub-selects in FROM get a name", "SELECT * FROM (select nome from talvo_mat.material) WHERE ROWNUM = 1",
                    "SELECT * FROM (select nome from talvo_mat.material) oracle_sub1 WHERE true LIMIT greatest(0, 1)"},
        Translation{"parenthesised members of a compound select", "(SELECT 1 FROM DUAL) UNION ALL (SELECT 2 FROM DUAL)",
                    "(SELECT 1 FROM dual) UNION ALL (SELECT 2 FROM dual)"},
        Translation{"connect by level", "SELECT LEVEL FROM DUAL CONNECT BY LEVEL <= 3",
                    "SELECT oracle_connect.level FROM generate_series(1, greatest(1, ( 3))) AS oracle_connect(level)"},
        Translation{"with", "WITH t AS (SELECT nome FROM talvo_mat.material) SELECT nome FROM t",
                    "WITH RECURSIVE t AS (SELECT nome FROM talvo_mat.material) SELECT nome FROM t"},
        Translation{"ansi outer joins pass", "SELECT m.nome FROM talvo_mat.material m LEFT JOIN talvo_fis.empresa e ON e.codigo_empresa = m.grupo",
                    "SELECT m.nome FROM talvo_mat.material m LEFT JOIN talvo_fis.empresa e ON e.codigo_empresa = m.grupo"},
        Translation{"order by keeps Oracle's nulls", "SELECT nome FROM talvo_mat.material ORDER BY grupo DESC",
                    "SELECT nome FROM talvo_mat.material ORDER BY grupo DESC NULLS FIRST"},
        Translation{"update without the alias on assigned columns", "update talvo_mat.material m set m.grupo = NULL where m.codigo_material = 10",
                    "update talvo_mat.material AS m set grupo = NULL where m.codigo_material = 10"},
        Translation{"delete without FROM", "delete talvo.talvo_session where name like '*BDE*%'",
                    "delete FROM talvo.talvo_session where name like '*BDE*%'"},
        Translation{"insert", "INSERT INTO talvo.talvo_session (name, n_value) VALUES (:name, :n)",
                    "INSERT INTO talvo.talvo_session (name, n_value) VALUES ($1, $2)"},
        Translation{"anonymous blocks call each routine", "BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); TALVO.SET_NLS_PARAMETERS; END;",
                    " SELECT talvo.pkg_talvo__set_empresa($1);\n SELECT talvo.set_nls_parameters()"},
        Translation{"an empty block", "BEGIN NULL; END;", "SELECT NULL WHERE false"},
        Translation{"comments are kept", "SELECT /*PRG #1598*/ COUNT(*) CONTADOR FROM DUAL\n/* Clausula WHERE */",
                    "SELECT /*PRG #1598*/ count(*) CONTADOR FROM dual\n/* Clausula WHERE */"}),
    caseName<Translation>);

// DDL in the types the suite's PostgreSQL schema uses.
INSTANTIATE_TEST_SUITE_P(
    Ddl, PostgresTranslation,
    ::testing::Values(
        Translation{"create table", "CREATE TABLE talvo.preco (codigo NUMBER(10) NOT NULL, nome VARCHAR2(10 BYTE), valor NUMBER(5,2), "
                                    "taxa NUMBER, sigla CHAR(1), dia DATE DEFAULT SYSDATE, foto BLOB, texto CLOB, n INTEGER, "
                                    "CONSTRAINT pk_preco PRIMARY KEY (codigo))",
                    "CREATE SCHEMA IF NOT EXISTS talvo;\nCREATE TABLE talvo.preco (codigo numeric(10) NOT NULL, nome varchar(10), "
                    "valor numeric(5,2), taxa numeric, sigla char(1), dia timestamp(0) without time zone DEFAULT (localtimestamp(0)), "
                    "foto bytea, texto text, n integer, CONSTRAINT pk_preco PRIMARY KEY (codigo))"},
        Translation{"references and checks", "CREATE TABLE talvo_mat.h (id NUMBER(10) REFERENCES talvo_mat.material (codigo_material), "
                                             "tipo CHAR(1) CHECK (tipo IN ('B', 'D')))",
                    "CREATE SCHEMA IF NOT EXISTS talvo_mat;\nCREATE TABLE talvo_mat.h (id numeric(10) REFERENCES talvo_mat.material "
                    "(codigo_material), tipo char(1) CHECK (tipo IN ('B', 'D')))"},
        Translation{"a default from a sequence", "CREATE TABLE talvo.p (id NUMBER(10) DEFAULT talvo.sq_id.NEXTVAL)",
                    "CREATE SCHEMA IF NOT EXISTS talvo;\nCREATE TABLE talvo.p (id numeric(10) DEFAULT (nextval('talvo.sq_id')))"},
        Translation{"create sequence", "CREATE SEQUENCE talvo_mat.sq_lote START WITH 5 INCREMENT BY 1 NOCACHE",
                    "CREATE SCHEMA IF NOT EXISTS talvo_mat;\nCREATE SEQUENCE talvo_mat.sq_lote START WITH 5 INCREMENT BY 1"},
        Translation{"create index", "CREATE INDEX talvo_mat.ix_nome ON talvo_mat.material (nome)",
                    "CREATE INDEX ix_nome ON talvo_mat.material (nome)"},
        Translation{"create or replace view", "CREATE OR REPLACE VIEW talvo_mat.v AS SELECT m.nome FROM talvo_mat.material m",
                    "CREATE SCHEMA IF NOT EXISTS talvo_mat;\nDROP VIEW IF EXISTS talvo_mat.v;\nCREATE VIEW talvo_mat.v AS SELECT m.nome "
                    "FROM talvo_mat.material m"},
        Translation{"drop sequence", "DROP SEQUENCE talvo_mat.sq_lote", "DROP SEQUENCE talvo_mat.sq_lote"},
        Translation{"drop table cascade constraints", "DROP TABLE talvo.preco CASCADE CONSTRAINTS", "DROP TABLE talvo.preco CASCADE"},
        Translation{"add columns", "ALTER TABLE talvo.preco ADD (sigla VARCHAR2(3), desconto NUMBER(4,2) DEFAULT 0)",
                    "ALTER TABLE talvo.preco ADD COLUMN sigla varchar(3);\nALTER TABLE talvo.preco ADD COLUMN  desconto numeric(4,2) DEFAULT (0)"},
        Translation{"drop a column", "ALTER TABLE talvo.preco DROP COLUMN VALOR", "ALTER TABLE talvo.preco DROP COLUMN valor"},
        Translation{"rename a column", "ALTER TABLE talvo.preco RENAME COLUMN valor TO preco",
                    "ALTER TABLE talvo.preco RENAME COLUMN valor TO preco"}),
    caseName<Translation>);

// One row for a construct that has to be turned down. It is a type of its own because there is no
// PostgreSQL text to expect, just a piece of the error message.
struct Refusal {
    const char* name;
    const char* oracle;
    // Looked for as a case-sensitive part of the message, not as the whole of it. It follows the
    // spelling of the message rather than that of the statement: soundex is written in lower case
    // in its row but expected as "function SOUNDEX". Keep it to plain ASCII, since it is read as
    // Latin-1.
    const char* named;
};

// Needed beside the overload for Translation, as GoogleTest picks the printer by the parameter's
// type; it makes a failed refusal show the Oracle statement.
void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.oracle;
}

// A separate fixture, so that these rows run through the test for errors and not through the
// comparison of texts.
class PostgresRefusal : public ::testing::TestWithParam<Refusal> {};

// Passes when translate throws a DbError that meets the three checks below; a returned translation
// is a failure whatever its text, since a statement that silently means something else is what
// these rows guard against.
TEST_P(PostgresRefusal, failsNamingTheConstruct)
{
    try {
        // The result is dropped, as reaching the next line is already the failure. No parameter
        // types are passed because none of the refused statements has a parameter.
        translate(QString::fromUtf8(GetParam().oracle));
        // Reached just when nothing was thrown. ADD_FAILURE records the failure without leaving
        // the function, which is enough here as nothing follows it in the block.
        ADD_FAILURE() << "translated";
    } catch (const DbError& e) {
        // The category is checked apart from the text, so an error of another kind that happens to
        // mention the construct does not pass. An exception that is not a DbError is not caught
        // here and fails the case through GoogleTest.
        EXPECT_EQ(e.category(), ErrorCategory::Syntax);
        // The full message is added to the report, because a failed contains() alone would show no
        // more than false.
        EXPECT_TRUE(e.message().contains(QLatin1String(GetParam().named))) << e.message().toStdString();
        // Each refusal must name the target database as well as the construct; a message that
        // merely repeats the Oracle keyword fails here.
        EXPECT_TRUE(e.message().contains(QLatin1String("PostgreSQL"))) << e.message().toStdString();
    }
}

// Several rows mark the edge of what the groups above translate. ROWNUM < 3 becomes a LIMIT, but
// Oracle numbers rows before it sorts, groups or removes duplicates, and LIMIT cuts afterwards.
// COUNT(*) with ROWNUM <= 2 is at most 2 in Oracle, while LIMIT 2 would leave the single row with
// the full count untouched. Likewise CONNECT BY LEVEL <= 3 on DUAL is a plain series from 1 to 3,
// but PRIOR walks a tree and is refused.
INSTANTIATE_TEST_SUITE_P(
    Oracle, PostgresRefusal,
    ::testing::Values(
        Refusal{"outer join marks", "select a.nome from talvo_mat.material a, talvo_mat.material b where a.grupo = b.grupo(+)", "(+)"},
        Refusal{"declare blocks", "DECLARE x NUMBER; BEGIN NULL; END;", "DECLARE"},
        Refusal{"plsql in blocks", "BEGIN IF 1 = 1 THEN NULL; END IF; END;", "PL/SQL IF"},
        Refusal{"merge", "MERGE INTO talvo_mat.material m USING dual ON (1 = 1)", "MERGE"},
        Refusal{"hierarchical queries", "SELECT nome FROM talvo_mat.material CONNECT BY PRIOR grupo = codigo_material", "CONNECT BY"},
        Refusal{"rownum beyond the first rows", "SELECT nome FROM talvo_mat.material WHERE ROWNUM > 1", "ROWNUM"},
        Refusal{"rownum with order by", "SELECT nome FROM talvo_mat.material WHERE ROWNUM <= 2 ORDER BY nome", "ROWNUM with ORDER BY"},
        Refusal{"rownum before an aggregate", "SELECT COUNT(*) FROM (SELECT nome FROM talvo_mat.material) WHERE ROWNUM <= 2",
                "ROWNUM with an aggregate"},
        Refusal{"rownum before distinct", "SELECT DISTINCT grupo FROM talvo_mat.material WHERE ROWNUM <= 2", "DISTINCT"},
        Refusal{"unknown functions", "select soundex('a') from dual", "function SOUNDEX"},
        Refusal{"unknown column types", "CREATE TABLE talvo.t (a XMLTYPE)", "column type XMLTYPE"},
        Refusal{"unknown date format elements", "SELECT TO_CHAR(SYSDATE, 'DD/XX') FROM DUAL", "TO_CHAR"},
        Refusal{"cast to an unknown type", "SELECT CAST(1 AS ROWID) FROM DUAL", "CAST AS ROWID"},
        Refusal{"for update", "select nome from talvo_mat.material for update", "FOR UPDATE"},
        Refusal{"changing a column in place", "ALTER TABLE talvo.preco MODIFY (nome VARCHAR2(20))", "ALTER TABLE ... MODIFY"}),
    caseName<Refusal>);

// The password reaches the suite's function as a literal, is never cached, and
// the masked text is the only one shown.
TEST(PostgresSetRole, callsTheSuiteFunctionWithThePasswordMasked)
{
    const SqlTranslation t = translate(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY s3gr3d0"));
    // An assertion rather than an expectation, because the next line reads the first element and
    // must not run on an empty list.
    ASSERT_EQ(t.statements.size(), 1);
    // Role and password, bare words in the Oracle statement, must arrive as quoted text arguments
    // with their case unchanged.
    EXPECT_EQ(t.statements[0], QStringLiteral("SELECT talvo.set_role('TALVO_USER', 's3gr3d0')"));
    // The password is part of the statement text itself, so keeping the translation for reuse
    // would keep the password too.
    EXPECT_FALSE(t.cacheable);
    // Differs from the real statement in the password alone. The asterisks replace its quotes as
    // well, so nothing of the literal remains and the masked text is for display, not for running.
    EXPECT_EQ(t.maskedText, QStringLiteral("SELECT talvo.set_role('TALVO_USER', ***)"));
}

// Result columns keep the names and types Oracle gives them, and the parameter
// list is the one the driver binds by position.
TEST(PostgresColumns, areNamedAndTypedAsOracleDoes)
{
    // Mixes the sources of a column name: a quoted alias, a bare column, and two unquoted aliases.
    // The parameter n appears twice in different case with grupo between, which the last two
    // checks rely on.
    const SqlTranslation t = translate(QStringLiteral(
        "select m.codigo_material \"Código\", m.nome, trunc(m.data_cadastro) dia, m.valor / :n metade from talvo_mat.material m "
        "where m.grupo = :grupo and m.valor > :N"));
    // Unquoted names come back in upper case, as Oracle reports them, and the quoted alias keeps
    // its spelling and accent. PostgreSQL folds unquoted names to lower case, so its own column
    // headings could not serve here.
    EXPECT_EQ(t.columnNames, (QStringList{"Código", "NOME", "DIA", "METADE"}));
    // The first two types come straight from the catalog; the other two belong to expressions,
    // where trunc of a date stays a DateTime and the division is a Float even though no type was
    // given for the parameter n.
    EXPECT_EQ(t.columnTypes, (std::vector<FieldType>{FieldType::Integer, FieldType::Text, FieldType::DateTime, FieldType::Float}));
    // Position in this list is the number in the text less one: n is $1 and grupo is $2. The later
    // :N adds no entry, and the name keeps the spelling of its first use.
    EXPECT_EQ(t.parameterNames, (QStringList{"n", "grupo"}));
    // The numbers run $2 then $1 because :n was already met in the select list, before the WHERE
    // clause. Just the end of the statement is compared, so changes to the text of the select list
    // do not disturb this test.
    EXPECT_TRUE(t.statements[0].endsWith(QLatin1String("m.grupo = $2 and m.valor > $1")));
}

TEST(PostgresDdl, marksTheSchemaChanged)
{
    // Tests the flag alone; the text of a CREATE SEQUENCE is covered by the Ddl rows.
    EXPECT_TRUE(translate(QStringLiteral("CREATE SEQUENCE talvo.sq_x")).changesSchema);
    // The counterpart to the line above: without it a flag that is set for every statement would
    // pass.
    EXPECT_FALSE(translate(QStringLiteral("SELECT 1 FROM DUAL")).changesSchema);
}

} // namespace
