// The schema written once in Oracle's dialect, made into each backend's DDL: the
// rules the build's scripts rely on, one case per construct of the source.
#include "ddl/SchemaDdl.h"

#include <gtest/gtest.h>

namespace {

using suite::SchemaDdl;

// One source text with the exact statement expected for each backend. The name becomes the last
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct DdlCase {
    const char* name;
    const char* source;
    const char* embedded;
    const char* server;
};

// GoogleTest finds this function through the type's namespace and uses it to show the parameter.
// Without it a case would be printed as the raw bytes of its four pointers.
void PrintTo(const DdlCase& c, std::ostream* out)
{
    *out << c.name;
}

class SchemaDdlTest : public ::testing::TestWithParam<DdlCase> {};

// Translates the same source twice, so a rule changed for one backend is checked against the other
// at once. The comparison covers the whole text, white space included: in the foreign key case the
// line break and indentation before REFERENCES must survive.
TEST_P(SchemaDdlTest, MakesEachBackendsStatement)
{
    const QString source = QString::fromUtf8(GetParam().source);
    EXPECT_EQ(SchemaDdl::translate(source, SchemaDdl::Target::Embedded), QString::fromUtf8(GetParam().embedded));
    EXPECT_EQ(SchemaDdl::translate(source, SchemaDdl::Target::Server), QString::fromUtf8(GetParam().server));
}

// The embedded form keeps Oracle's column types and joins schema and name with a double
// underscore; the server form keeps the dot and changes the types, such as DATE to timestamp(0).
// An index loses its schema on the server, because PostgreSQL puts it in its table's schema and
// accepts no other there. NVL becomes ifnull or coalesce. The fragment that is no whole statement
// shows that the translation needs no complete CREATE TABLE.
INSTANTIATE_TEST_SUITE_P(
    Constructs, SchemaDdlTest,
    ::testing::Values(
        DdlCase{"ColumnTypes",
                "CREATE TABLE talvo_mat.x (a NUMBER(10) NOT NULL, b NUMBER(15,2), c VARCHAR2(30), d CHAR(1) DEFAULT 'M', e DATE, f BLOB);",
                "CREATE TABLE talvo_mat__x (a NUMBER(10) NOT NULL, b NUMBER(15,2), c VARCHAR2(30), d CHAR(1) DEFAULT 'M', e DATE, f BLOB);",
                "CREATE TABLE talvo_mat.x (a numeric(10) NOT NULL, b numeric(15,2), c varchar(30), d char(1) DEFAULT 'M', e timestamp(0), f bytea);"},
        DdlCase{"IndexNamedInItsTablesSchema",
                "CREATE UNIQUE INDEX talvo_fis.filial_ix1 ON talvo_fis.filial (codigo_empresa);",
                "CREATE UNIQUE INDEX talvo_fis__filial_ix1 ON talvo_fis__filial (codigo_empresa);",
                "CREATE UNIQUE INDEX filial_ix1 ON talvo_fis.filial (codigo_empresa);"},
        DdlCase{"NamedForeignKeyOnlyOnTheServer",
                "l NUMBER(10)\n    CONSTRAINT fk_l REFERENCES talvo_mat.lote (id),",
                "l NUMBER(10)\n    REFERENCES talvo_mat__lote (id),",
                "l numeric(10)\n    CONSTRAINT fk_l REFERENCES talvo_mat.lote (id),"},
        DdlCase{"ViewWithNvlAndASuiteFunction",
                "CREATE VIEW talvo_mat.v AS SELECT NVL(o.n, 0) AS n FROM talvo_mat.o o WHERE o.u = talvo.usuario_conectado();",
                "CREATE VIEW talvo_mat__v AS SELECT ifnull(o.n, 0) AS n FROM talvo_mat__o o WHERE o.u = talvo__usuario_conectado();",
                "CREATE VIEW talvo_mat.v AS SELECT coalesce(o.n, 0) AS n FROM talvo_mat.o o WHERE o.u = talvo.usuario_conectado();"},
        // Comments and quoted texts are the source's words, not its code.
        DdlCase{"CommentsAndTextsPassUnchanged",
                "-- talvo.x keeps a DATE\nINSERT INTO talvo.x (t) VALUES ('talvo.y DATE NVL(''a'')'); -- NUMBER\n",
                "-- talvo.x keeps a DATE\nINSERT INTO talvo__x (t) VALUES ('talvo.y DATE NVL(''a'')'); -- NUMBER\n",
                "-- talvo.x keeps a DATE\nINSERT INTO talvo.x (t) VALUES ('talvo.y DATE NVL(''a'')'); -- NUMBER\n"},
        DdlCase{"SequenceAsWritten",
                "CREATE SEQUENCE talvo_mat.SQ_A START WITH 1 INCREMENT BY 1;",
                "CREATE SEQUENCE talvo_mat__SQ_A START WITH 1 INCREMENT BY 1;",
                "CREATE SEQUENCE talvo_mat.SQ_A START WITH 1 INCREMENT BY 1;"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
