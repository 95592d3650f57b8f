// The filter dialog TF_FiltroGlobal2 and the list form's filter command: every
// operator on text, number and date columns, the refusals and their messages,
// hostile values matched literally, and the list query's own parts (parameters,
// ordering) kept across the rewrite.
#include "db/FaultHook.h"
#include "db/Database.h"
#include "db/Param.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "framework/DBComboBox.h"
#include "framework/FilterClause.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_FiltroGlobal2.h"
#include "grid/TableView.h"
#include "support/UiDriver.h"
#include "ui/DBEdit.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

#include <gtest/gtest.h>
#include <memory>

using framework::FilterCriterion;

namespace {

// The two marker comments are fixed points in the SQL: a filter's lines go in after the WHERE one,
// and the ORDER BY one keeps its place behind them. The parameter sits in the select list, so any
// rewrite that lost its value would show up in the MARCA column of the rows.
const QStringList kListSql{
    QStringLiteral("SELECT id, nome, valor, data, :marca marca FROM filtro_item"),
    QStringLiteral("/* Clausula WHERE */"),
    QStringLiteral("/* Clausula ORDER BY */"),
    QStringLiteral("ORDER BY id"),
};

// An in-memory table of five rows, a list query over it and a filter dialog, built anew for each
// test. A test changes the list only through apply() or addName() and reads the outcome back with
// ids(), the dialog's OK flag and the messages the driver recorded.
class FilterFixture {
public:
    FilterFixture()
    {
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->setDriverName(QStringLiteral("SQLITE"));
        m_database->params() << QStringLiteral("SERVER NAME=:memory:");
        m_database->open();
        m_database->execute(QStringLiteral(
            "CREATE TABLE filtro_item (id NUMBER(10), nome VARCHAR2(20000), valor NUMBER(15,2), data DATE)"));
        // The rows are chosen so that each operator separates them: 'Alfa' and 'Alfabeto' share a
        // beginning but not an end, 40.5 has a fraction, and row 4 is null in all but its id.
        // Comparisons therefore leave row 4 out, DIFERENTE included, and NULO alone finds it.
        addRow(1, QStringLiteral("'Alfa'"), QStringLiteral("10"), QStringLiteral("'01/12/2026'"));
        addRow(2, QStringLiteral("'Beta'"), QStringLiteral("20"), QStringLiteral("'05/12/2026'"));
        addRow(3, QStringLiteral("'Gama'"), QStringLiteral("30"), QStringLiteral("'10/12/2026'"));
        addRow(4, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"));
        addRow(5, QStringLiteral("'Alfabeto'"), QStringLiteral("40.5"), QStringLiteral("'15/12/2026'"));
        list = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        list->sql().setLines(kListSql);
        list->paramByName(QStringLiteral("marca")).setAsString(QStringLiteral("M"));
        // A bare parameter in a select list has no declared type in SQLite, so the field is
        // declared as text before the query opens.
        list->declareField(QStringLiteral("MARCA"), db::FieldType::Text);
        list->open();
        dialog = std::make_unique<TF_FiltroGlobal2>();
    }

    void addRow(int id, const QString& nome, const QString& valor, const QString& data)
    {
        // NULL goes in as the bare keyword; a date arrives already quoted and is read day first,
        // so '05/12/2026' is the fifth of December.
        const QString day = data == QLatin1String("NULL") ? data : QStringLiteral("TO_DATE(%1, 'DD/MM/YYYY')").arg(data);
        // The three texts are substituted in a single arg() call, so a percent sign followed by a
        // digit inside one of them is not taken for a place marker.
        m_database->execute(
            QStringLiteral("INSERT INTO filtro_item VALUES (%1, %2, %3, %4)").arg(id).arg(nome, valor, day));
    }

    // Hostile texts go in bound, as the filter must send them.
    void addName(int id, const QString& nome)
    {
        db::Query insert(QStringLiteral("Data_Base"));
        insert.sql().setText(QStringLiteral("INSERT INTO filtro_item (id, nome) VALUES (:id, :nome)"));
        insert.paramByName(QStringLiteral("id")).setAsInteger(id);
        insert.paramByName(QStringLiteral("nome")).setAsString(nome);
        insert.execSql();
        // The list runs its query again after the insert. The new row has null in valor and data,
        // which the insert does not name.
        list->close();
        list->open();
    }

    // Walks the list from its first row and leaves it at the end. The query orders by id, so
    // callers can compare exact lists; no rows give an empty list.
    QList<int> ids()
    {
        QList<int> out;
        for (list->first(); !list->eof(); list->next())
            out << list->fieldByName(QStringLiteral("ID")).asInteger();
        return out;
    }

    // Runs what OK runs; true when the list was reopened with the filter.
    bool apply(const QList<FilterCriterion>& criteria)
    {
        // Nothing here clears the criteria of an earlier call, so a test that filters twice puts a
        // new dialog in place before the second run. An empty list of criteria still runs the
        // filter, which then removes the previous one.
        for (const FilterCriterion& c : criteria)
            dialog->appendCriterion(c);
        dialog->aplicaFiltro(*list);
        return dialog->OK;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // dialog and the query go before the database they work on. The driver is constructed before
    // the constructor's body runs, hence before the dialog exists.
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Query> list;
    std::unique_ptr<TF_FiltroGlobal2> dialog;
    test::UiDriver driver;
};

// Column, operator and values as a user would enter them, in UTF-8. The second value matters to
// ENTRE; the expected ids are in ascending order, as the list's ORDER BY returns them.
struct OperatorCase {
    const char* campo;
    const char* operador;
    const char* valor1;
    const char* valor2;
    QList<int> expected;
};

// GoogleTest finds this function through the argument's namespace, so it must stay beside the
// type; without it a failure would print the bytes of the struct.
void PrintTo(const OperatorCase& c, std::ostream* os)
{
    *os << c.campo << ' ' << c.operador << " '" << c.valor1 << "' '" << c.valor2 << "'";
}

class FilterOperators : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(FilterOperators, SelectExactlyTheRowsTheCriterionNames)
{
    FilterFixture f;
    const OperatorCase& c = GetParam();
    // A failed run prints the messages the user would have read, which tell a refused criterion
    // from a wrong result.
    ASSERT_TRUE(f.apply({{QStringLiteral("E"), QString::fromUtf8(c.campo), QString::fromUtf8(c.operador),
                          QString::fromUtf8(c.valor1), QString::fromUtf8(c.valor2)}}))
        << f.driver.dialogTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.ids(), c.expected);
    // A filter that finds nothing is still accepted without a message: ENTRE with "A" and an empty
    // second value expects no rows and no dialog.
    EXPECT_TRUE(f.driver.dialogs().isEmpty());
}

// Some values check how the text is read. " Beta " finds row 2, so the blanks around it do not
// count. A list may be plain or quoted. The comma depends on the operator: "40,5" with IGUAL is
// the number 40.5 of row 5, while "10,30" with DENTRO is two numbers, rows 1 and 3. "+40.50" and
// "-.5" are accepted as numbers too.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfColumn, FilterOperators,
    ::testing::Values(
        OperatorCase{"NOME", "CONTENDO", "lfa", "", {1, 5}}, OperatorCase{"NOME", "INICIADO", "Al", "", {1, 5}},
        OperatorCase{"NOME", "FINALIZADO", "eto", "", {5}}, OperatorCase{"NOME", "IGUAL", " Beta ", "", {2}},
        OperatorCase{"NOME", "DIFERENTE", "Beta", "", {1, 3, 5}}, OperatorCase{"NOME", "MAIOR", "Beta", "", {3}},
        OperatorCase{"NOME", "MAIOR IGUAL", "Beta", "", {2, 3}}, OperatorCase{"NOME", "MENOR", "Beta", "", {1, 5}},
        OperatorCase{"NOME", "MENOR IGUAL", "Beta", "", {1, 2, 5}}, OperatorCase{"NOME", "ENTRE", "B", "H", {2, 3}},
        OperatorCase{"NOME", "DENTRO", "Alfa, Gama", "", {1, 3}},
        OperatorCase{"NOME", "DENTRO", "'Alfa','Gama'", "", {1, 3}}, OperatorCase{"NOME", "NULO", "", "", {4}},
        OperatorCase{"nome", "ENTRE", "A", "", {}},  // an empty text compares as null
        OperatorCase{"VALOR", "IGUAL", "20", "", {2}}, OperatorCase{"VALOR", "DIFERENTE", "20", "", {1, 3, 5}},
        OperatorCase{"VALOR", "MAIOR", "20", "", {3, 5}}, OperatorCase{"VALOR", "MAIOR IGUAL", "20", "", {2, 3, 5}},
        OperatorCase{"VALOR", "MENOR", "20", "", {1}}, OperatorCase{"VALOR", "MENOR IGUAL", "20", "", {1, 2}},
        OperatorCase{"VALOR", "ENTRE", "15", "35", {2, 3}}, OperatorCase{"VALOR", "DENTRO", "10,30", "", {1, 3}},
        OperatorCase{"VALOR", "IGUAL", "40,5", "", {5}}, OperatorCase{"VALOR", "NULO", "", "", {4}},
        OperatorCase{"VALOR", "MAIOR IGUAL", "+40.50", "", {5}}, OperatorCase{"VALOR", "MAIOR", "-.5", "", {1, 2, 3, 5}},
        OperatorCase{"DATA", "IGUAL", "05/12/2026", "", {2}},
        OperatorCase{"DATA", "DIFERENTE", "05/12/2026", "", {1, 3, 5}},
        OperatorCase{"DATA", "MAIOR", "05/12/2026", "", {3, 5}},
        OperatorCase{"DATA", "MAIOR IGUAL", "05/12/2026", "", {2, 3, 5}},
        OperatorCase{"DATA", "MENOR", "05/12/2026", "", {1}},
        OperatorCase{"DATA", "MENOR IGUAL", "05/12/2026", "", {1, 2}},
        OperatorCase{"DATA", "ENTRE", "02/12/2026", "10/12/2026", {2, 3}},
        OperatorCase{"DATA", "DENTRO", "01/12/2026,15/12/2026", "", {1, 5}},
        OperatorCase{"DATA", "NULO", "", "", {4}}));

// The criterion lists its parts in the order connector, column, operator, first value, second
// value.
struct RefusalCase {
    const char* what;
    FilterCriterion criterion;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.what;
}

class FilterRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The list stays as it was (SQL, rows, parameters) and the user reads one message,
// never a database error.
TEST_P(FilterRefusals, ShowTheCriterionErrorAndLeaveTheListAlone)
{
    FilterFixture f;
    const QStringList before = f.list->sql().lines();
    // The result of apply() is dropped here; what counts is that no exception gets out, and the
    // flag is read from the dialog below.
    EXPECT_NO_THROW(f.apply({GetParam().criterion}));
    EXPECT_FALSE(f.dialog->OK);
    // Comparing the whole list of messages also proves that there was just one.
    EXPECT_EQ(f.driver.dialogTexts(), QStringList{QStringLiteral("Erro no Critério de Seleção!")});
    EXPECT_EQ(f.list->sql().lines(), before);
    EXPECT_TRUE(f.list->isActive());
    EXPECT_EQ(f.ids(), (QList<int>{1, 2, 3, 4, 5}));
    // No value of the refused criterion may stay behind in the dialog.
    EXPECT_TRUE(f.dialog->ParametersValues.isEmpty());
}

// "nan" and "inf" are spellings that common text-to-number conversions accept, and 1e300 is a
// valid double, so a successful conversion alone is not enough to accept a value. The column with
// a quote in its name would close the quoted identifier and add a condition of its own if it were
// pasted into the SQL. ROWID exists in an ordinary SQLite table without being declared, but the
// query does not select it. An empty second bound is refused for a number, whereas for a text it
// compares as null.
INSTANTIATE_TEST_SUITE_P(
    BadCriteria, FilterRefusals,
    ::testing::Values(
        RefusalCase{"like on a number", {"E", "VALOR", "CONTENDO", "1", ""}},
        RefusalCase{"number range without its second bound", {"E", "VALOR", "ENTRE", "10", ""}},
        RefusalCase{"text in a number column", {"E", "VALOR", "IGUAL", "abc", ""}},
        RefusalCase{"not a number in a number column", {"E", "VALOR", "IGUAL", "nan", ""}},
        RefusalCase{"infinity in a number column", {"E", "VALOR", "MENOR", "inf", ""}},
        RefusalCase{"exponent beyond any number", {"E", "VALOR", "MAIOR", "1e300", ""}},
        RefusalCase{"not a number inside a list", {"E", "ID", "DENTRO", "1,-infinity", ""}},
        RefusalCase{"list with a trailing comma", {"E", "NOME", "DENTRO", "Alfa,", ""}},
        RefusalCase{"list with an empty element", {"E", "VALOR", "DENTRO", "10,,30", ""}},
        RefusalCase{"column that is not the query's", {"E", "NOME\" = 'x' OR \"ID", "IGUAL", "1", ""}},
        RefusalCase{"column of the table outside the select", {"E", "ROWID", "IGUAL", "1", ""}},
        RefusalCase{"operator that is not in the table", {"E", "NOME", "= 1 OR 1 =", "1", ""}}));

// The database refusing the trial itself (a lost connection, a locked file): the
// same one message, the list as it was, and the next run filters.
TEST(FilterTrial, RefusedByTheDatabaseLeavesTheListAloneAndTheNextRunFilters)
{
    const FilterCriterion beta{"E", "NOME", "IGUAL", "Beta", ""};
    // Found by a trial run instead of being written down as a number: the first fixture counts the
    // statements that one accepted filter takes, and the second, built in the same way, fails at a
    // position derived from that count. The position then follows if the dialog comes to run more
    // statements before the trial.
    int statements = 0;
    {
        // The inner block ends this fixture before the next one opens its database, since both use
        // the name Data_Base.
        FilterFixture counting;
        db::FaultHook::count(*counting.m_database);
        ASSERT_TRUE(counting.apply({beta}));
        statements = db::FaultHook::statementsSince(*counting.m_database);
        db::FaultHook::disarm(*counting.m_database);
    }
    ASSERT_GE(statements, 2);  // ... the trial, then the list opened with the filter
    FilterFixture f;
    const QStringList before = f.list->sql().lines();
    db::FaultHook::failStatement(*f.m_database, statements - 1);
    EXPECT_NO_THROW(f.apply({beta}));
    // Disarmed before the checks, so that reading the rows and the second filter run against a
    // database that answers normally.
    db::FaultHook::disarm(*f.m_database);
    EXPECT_FALSE(f.dialog->OK);
    EXPECT_EQ(f.driver.dialogTexts(), QStringList{QStringLiteral("Erro no Critério de Seleção!")});
    EXPECT_EQ(f.list->sql().lines(), before);
    EXPECT_EQ(f.ids(), (QList<int>{1, 2, 3, 4, 5}));
    // The new dialog starts without the criterion of the refused run; the list is the same one,
    // which shows that the refusal left it usable.
    f.dialog = std::make_unique<TF_FiltroGlobal2>();
    EXPECT_TRUE(f.apply({beta}));
    EXPECT_EQ(f.ids(), (QList<int>{2}));
}

struct DateCase {
    const char* what;
    FilterCriterion criterion;
};

void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.what;
}

class FilterDates : public ::testing::TestWithParam<DateCase> {};

// A bad date takes another way out than the other refusals: after the message a SilentAbort leaves
// apply(), which therefore never returns a value, and OK stays false. The message must match to
// the character, with its line feed before the carriage return.
TEST_P(FilterDates, AnInvalidDateShowsTheTwoLineMessageAndAbortsSilently)
{
    FilterFixture f;
    const QStringList before = f.list->sql().lines();
    EXPECT_THROW(f.apply({GetParam().criterion}), db::SilentAbort);
    EXPECT_FALSE(f.dialog->OK);
    EXPECT_EQ(f.driver.dialogTexts(), QStringList{QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA")});
    ASSERT_EQ(f.driver.dialogs().size(), 1);
    EXPECT_EQ(f.driver.dialogs()[0].type, ui::MsgDlgType::Error);
    EXPECT_EQ(f.list->sql().lines(), before);
}

// 31/02/2026 has the right shape but names no day, so checking the pattern would not be enough.
// The ENTRE case leaves both values empty. CONTENDO on a date gets the date message, while on a
// number it gets the criterion error.
INSTANTIATE_TEST_SUITE_P(BadDates, FilterDates,
                         ::testing::Values(DateCase{"not a day", {"E", "DATA", "IGUAL", "31/02/2026", ""}},
                                           DateCase{"range without its second bound", {"E", "DATA", "ENTRE", "", ""}},
                                           DateCase{"words", {"E", "DATA", "IGUAL", "ontem", ""}},
                                           DateCase{"like on a date", {"E", "DATA", "CONTENDO", "12/2026", ""}}));

struct HostileCase {
    const char* what;
    QString text;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.what;
}

class FilterHostileValues : public ::testing::TestWithParam<HostileCase> {};

// Each hostile text is stored as a name; equality finds exactly its row, and
// "CONTENDO" finds it without matching the others by a wildcard or a quote.
TEST_P(FilterHostileValues, MatchLiterally)
{
    FilterFixture f;
    const QString text = GetParam().text;
    f.addName(6, text);
    // What a wildcard or a broken quote would match as well.
    const QString decoy = QStringLiteral("decoy ") + QString(text)
                                                         .replace(QLatin1Char('%'), QLatin1Char('x'))
                                                         .replace(QLatin1Char('\''), QLatin1Char('x'))
                                                         .replace(QLatin1Char('_'), QLatin1Char('x'));
    // The decoy differs from the text just where a wildcard would forgive it: "50%_off" gives
    // "decoy 50xxoff", which an unescaped LIKE '%50%_off%' would match, so row 7 would join row 6.
    f.addName(7, decoy);
    ASSERT_TRUE(f.apply({{"E", "NOME", "IGUAL", text, ""}}));
    EXPECT_EQ(f.ids(), QList<int>{6});
    f.dialog = std::make_unique<TF_FiltroGlobal2>();
    ASSERT_TRUE(f.apply({{"E", "NOME", "CONTENDO", text, ""}}));
    // A text without percent sign, quote or underscore passes into the decoy unchanged, as the ten
    // thousand letters and the line breaks do. The decoy then really contains it, and both rows
    // are the right answer.
    EXPECT_EQ(f.ids(), decoy.contains(text) ? (QList<int>{6, 7}) : QList<int>{6});
    EXPECT_TRUE(f.driver.dialogs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterHostileValues,
    ::testing::Values(HostileCase{"quotes", QStringLiteral("O'Brien's \"x\"")},
                      HostileCase{"percent and underscore", QStringLiteral("50%_off")},
                      HostileCase{"statement", QStringLiteral("'; drop table filtro_item; --")},
                      HostileCase{"ten thousand characters", QString(10000, QLatin1Char('k'))},
                      HostileCase{"line breaks", QStringLiteral("first\nsecond\r\nthird")}));

// Checks the clause as text, without running it. What the user typed appears only among the
// values, never in the lines: the first criterion takes one marker, the list of three takes three
// and NULO takes none, four values in all. The first connector, OU, is dropped, and the column
// typed as "nome" comes out in the query's upper case.
TEST(FilterClauseText, HoldsOnlyQuotedColumnsOperatorsAndMarkers)
{
    FilterFixture f;
    framework::FilterClause clause(*f.list, f.list->params().names());
    const QStringList lines = clause.build({{"OU", "nome", "IGUAL", "'; drop table filtro_item; --", ""},
                                            {"OU", "VALOR", "DENTRO", "1,2,3", ""},
                                            {"E", "DATA", "NULO", "", ""}});
    EXPECT_EQ(lines, (QStringList{QStringLiteral("/* Clausula WHERE */"), QStringLiteral("WHERE "),
                                  QStringLiteral("  \"NOME\" = :pFiltro1"),
                                  QStringLiteral("OR  \"VALOR\" IN (:pFiltro2, :pFiltro3, :pFiltro4)"),
                                  QStringLiteral("AND  \"DATA\" IS NULL")}));
    ASSERT_EQ(clause.values().size(), 4);
    EXPECT_EQ(clause.values()[0].value.toString(), QStringLiteral("'; drop table filtro_item; --"));
}

TEST(FilterClauseText, NamesItsParametersApartFromTheQuerysOwn)
{
    FilterFixture f;
    // The second argument holds the parameter names already taken. "PFILTRO1" differs from the
    // clause's own first name only in case, and it must still count as a clash, because the check
    // ignores case.
    framework::FilterClause clause(*f.list, {QStringLiteral("marca"), QStringLiteral("PFILTRO1")});
    clause.build({{"E", "ID", "IGUAL", "1", ""}});
    ASSERT_EQ(clause.values().size(), 1);
    EXPECT_FALSE(clause.values()[0].name.startsWith(QStringLiteral("pFiltro1"), Qt::CaseInsensitive));
}

// Each run replaces the previous filter's lines, and with them its parameters:
// the names stay the same run after run.
TEST(FilterDialog, TheParameterNamesStayTheSameRunAfterRun)
{
    FilterFixture f;
    for (int run = 0; run < 3; ++run) {
        f.dialog = std::make_unique<TF_FiltroGlobal2>();
        ASSERT_TRUE(f.apply({{"E", "ID", "DENTRO", "2,3", ""}}));
        // If the names of the previous run still counted as taken, the second run would move on to
        // other names and the list of parameters would change or grow with each filter.
        EXPECT_EQ(f.list->params().names(),
                  (QStringList{QStringLiteral("marca"), QStringLiteral("pFiltro1"), QStringLiteral("pFiltro2")}))
            << "run " << run;
        EXPECT_EQ(f.ids(), (QList<int>{2, 3}));
    }
}

TEST(FilterDialog, TheFirstConnectorIsIgnoredAndLaterOnesJoin)
{
    FilterFixture f;
    ASSERT_TRUE(f.apply({{"OU", "NOME", "IGUAL", "Beta", ""}}));
    EXPECT_EQ(f.ids(), QList<int>{2});
    f.dialog = std::make_unique<TF_FiltroGlobal2>();
    // The criteria are joined without parentheses, so AND binds before OR: rows 2 and 3 lie
    // between 15 and 35, and 'Alfa' adds row 1. Were the OR taken first, row 1 with its 10 would
    // fail the first condition and drop out.
    ASSERT_TRUE(f.apply({{"E", "VALOR", "MAIOR", "15", ""}, {"E", "VALOR", "MENOR", "35", ""},
                         {"OU", "NOME", "IGUAL", "Alfa", ""}}));
    EXPECT_EQ(f.ids(), (QList<int>{1, 2, 3}));
}

TEST(FilterDialog, KeepsTheListsParametersAndOrderingAndASecondFilterReplacesTheFirst)
{
    FilterFixture f;
    ASSERT_TRUE(f.apply({{"E", "VALOR", "MAIOR", "15", ""}}));
    EXPECT_EQ(f.list->fieldByName(QStringLiteral("MARCA")).asString(), QStringLiteral("M"));
    const QStringList lines = f.list->sql().lines();
    // The ordering must still be the last two lines, since SQL accepts a WHERE only ahead of the
    // ORDER BY.
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY id")}));
    EXPECT_EQ(f.list->params()[0].value().toString(), QStringLiteral("M"));

    f.dialog = std::make_unique<TF_FiltroGlobal2>();
    ASSERT_TRUE(f.apply({{"E", "VALOR", "MENOR", "25", ""}}));
    // Row 1, with its 10, would be missing if the first filter, above 15, were still in force.
    EXPECT_EQ(f.ids(), (QList<int>{1, 2}));
    EXPECT_EQ(f.list->sql().lines().filter(QStringLiteral("WHERE")).size(), 2) << "one marker, one WHERE line";

    f.dialog = std::make_unique<TF_FiltroGlobal2>();
    ASSERT_TRUE(f.apply({})) << "no criteria removes the filter";
    EXPECT_EQ(f.ids(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(f.list->fieldByName(QStringLiteral("MARCA")).asString(), QStringLiteral("M"));
}

TEST(FilterDialog, NewCriteriaTakeTheDefaultsAndOperatorChangesClearTheValues)
{
    FilterFixture f;
    // Set before append(), because the new criterion takes its column from it.
    f.dialog->CampoDefault = QStringLiteral("ID");
    f.dialog->Q_Criterio().open();
    f.dialog->Q_Criterio().append();
    db::Query& q = f.dialog->Q_Criterio();
    EXPECT_EQ(q.fieldByName(QStringLiteral("CONECTOR")).asString(), QStringLiteral("E"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("OPERADOR")).asString(), QStringLiteral("IGUAL"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CAMPO")).asString(), QStringLiteral("ID"));
    q.fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("a"));
    q.fieldByName(QStringLiteral("VALOR2")).setAsString(QStringLiteral("b"));
    // ENTRE uses both values, so both stay. Going on to MAIOR, which needs one, empties the second
    // only, and NULO then empties the first as well.
    f.dialog->DBComboBox2->pick(QStringLiteral("ENTRE"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR2")).asString(), QStringLiteral("b"));
    // The click handler is run again after each change of operator, before the read-only state is
    // checked: the second box takes text under ENTRE and refuses it under MAIOR.
    f.dialog->DBEdit2Click(nullptr);
    EXPECT_FALSE(f.dialog->DBEdit2->isReadOnly());
    f.dialog->DBComboBox2->pick(QStringLiteral("MAIOR"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("VALOR2")).isNull());
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR1")).asString(), QStringLiteral("a"));
    f.dialog->DBEdit2Click(nullptr);
    EXPECT_TRUE(f.dialog->DBEdit2->isReadOnly());
    f.dialog->DBComboBox2->pick(QStringLiteral("NULO"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("VALOR1")).isNull());
    f.dialog->DBEdit1Click(nullptr);
    EXPECT_TRUE(f.dialog->DBEdit1->isReadOnly());
    // The twelve are the operators that the FilterOperators cases go through.
    EXPECT_EQ(f.dialog->DBComboBox2->count(), 12);
    EXPECT_EQ(f.dialog->DBComboBox2->itemText(0), QStringLiteral("CONTENDO"));
    EXPECT_EQ(f.dialog->DBComboBox2->itemText(11), QStringLiteral("NULO"));
}

// The list form's command: the dialog starts from the last accepted criteria,
// a refused or cancelled run keeps them and the list as they were.
class FilterCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form uses the fixture's database through its name. Its show handler is cleared, and
        // the SQL, the parameter and the field are set before the table opens, as for the
        // fixture's own list. The accepted criteria live in Q_Criterio_Filtro2, opened here
        // because the tests read it.
        form = std::make_unique<TF_EntryGrid5>();
        form->onShow = nullptr;
        form->MainTable().sql().setLines(kListSql);
        form->MainTable().paramByName(QStringLiteral("marca")).setAsString(QStringLiteral("M"));
        form->MainTable().declareField(QStringLiteral("MARCA"), db::FieldType::Text);
        form->MainTable().open();
        form->Q_Criterio_Filtro2().open();
    }

    // Runs the command; the step edits the dialog's criteria and says OK or Cancel.
    void runFilter(std::function<void(TF_FiltroGlobal2&)> edit, int result)
    {
        // Registered before the click, because the click returns only when the modal dialog has
        // closed. The step runs inside that call, so its references to edit and result are still
        // valid. The criteria are copied to seen before the edit, which shows what the dialog
        // started from.
        f.driver.whenModalShown([&](ui::Form& shown) {
            auto& dialog = static_cast<TF_FiltroGlobal2&>(shown);
            seen = dialog.criteria();
            edit(dialog);
            (result == ui::mrOk ? dialog.B_OK : dialog.B_Cancela)->performClick();
        });
        form->B_Filtro->performClick();
        // Without this check a dialog that never appeared would pass unnoticed, as none of the
        // step's own expectations would have run.
        ASSERT_TRUE(f.driver.modalStepRan());
    }

    // Reads the form's main table, not the fixture's list, which the command does not touch.
    QList<int> ids()
    {
        QList<int> out;
        db::Query& q = form->MainTable();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("ID")).asInteger();
        return out;
    }

    // Changes the criterion on the current row: the one just inserted or, when the dialog starts
    // from accepted criteria, the stored one. It is posted, so no edit is left pending when the
    // button is pressed.
    static void setCurrentValue(TF_FiltroGlobal2& d, const QString& value)
    {
        d.Q_Criterio().edit();
        d.Q_Criterio().fieldByName(QStringLiteral("VALOR1")).setAsString(value);
        d.Q_Criterio().post();
    }

    // Declared before the form, so the form is destroyed first, while the database is still open.
    FilterFixture f;
    std::unique_ptr<TF_EntryGrid5> form;
    QList<FilterCriterion> seen;
};

TEST_F(FilterCommand, KeepsTheAcceptedCriteriaAndIgnoresRefusedAndCancelledRuns)
{
    runFilter([](TF_FiltroGlobal2& d) {
        // One entry for each column of the query: ID, NOME, VALOR, DATA and MARCA.
        EXPECT_EQ(d.DBComboBox1->count(), 5);
        d.B_Insere->performClick();
        EXPECT_EQ(d.Q_Criterio().fieldByName(QStringLiteral("CAMPO")).asString(), QStringLiteral("ID"));
        d.DBComboBox1->pick(QStringLiteral("VALOR"));
        d.DBComboBox2->pick(QStringLiteral("MAIOR"));
        setCurrentValue(d, QStringLiteral("15"));
    }, ui::mrOk);
    EXPECT_EQ(ids(), (QList<int>{2, 3, 5}));
    EXPECT_EQ(form->Q_Criterio_Filtro2().recordCount(), 1);
    const QStringList filtered = form->MainTable().sql().lines();

    // Nothing is inserted this time: the dialog opens with the accepted criterion, and its 15 is
    // overwritten with a word that is not a number.
    runFilter([](TF_FiltroGlobal2& d) { setCurrentValue(d, QStringLiteral("quinze")); }, ui::mrOk);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].valor1.trimmed(), QStringLiteral("15"));
    EXPECT_EQ(f.driver.dialogTexts(), QStringList{QStringLiteral("Erro no Critério de Seleção!")});
    EXPECT_EQ(form->MainTable().sql().lines(), filtered);
    EXPECT_EQ(ids(), (QList<int>{2, 3, 5}));

    // The third run removes the criterion and then cancels. What it saw on opening is 15, not
    // "quinze", and the stored row must outlast the removal too.
    runFilter([](TF_FiltroGlobal2& d) { d.B_Remove->performClick(); }, ui::mrCancel);
    EXPECT_EQ(seen[0].valor1.trimmed(), QStringLiteral("15")) << "the refused run kept the stored criteria";
    EXPECT_EQ(form->MainTable().sql().lines(), filtered);
    EXPECT_EQ(form->Q_Criterio_Filtro2().recordCount(), 1);
    EXPECT_EQ(form->Q_Criterio_Filtro2().field(3).asString().trimmed(), QStringLiteral("15"));
    // The form must not keep a pointer to the dialog once the command is over.
    EXPECT_EQ(form->F_FiltroGlobal2, nullptr);
}

TEST_F(FilterCommand, ATitleSortAfterTheFilterKeepsTheWhereClause)
{
    runFilter([](TF_FiltroGlobal2& d) {
        d.B_Insere->performClick();
        d.DBComboBox1->pick(QStringLiteral("VALOR"));
        d.DBComboBox2->pick(QStringLiteral("MENOR"));
        setCurrentValue(d, QStringLiteral("35"));
    }, ui::mrOk);
    auto* view = new grid::TableView(form->clientArea(), QStringLiteral("cxGridPrincipalDBTableView1"));
    view->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
    form->setMainView(view);
    // The title click is passed only the view here, so the column to sort by is given through the
    // focus.
    view->setFocusedColumn(view->column(0));
    form->CliqueTituloCxGrid(view, nullptr);
    // Sorting by name gives Alfa, Beta, Gama, which is also the order of the ids; the second
    // click, which reverses it, is the one that proves the sort. Rows 4 and 5 would come back if
    // the WHERE clause were lost.
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3}));
    form->CliqueTituloCxGrid(view, nullptr);
    EXPECT_EQ(ids(), (QList<int>{3, 2, 1}));
    EXPECT_EQ(form->MainTable().fieldByName(QStringLiteral("MARCA")).asString(), QStringLiteral("M"));
}

} // namespace

#include "framework/TF_Listagem5.h"
#include "framework/TF_PesquisaGlobal5Report.h"
#include "lang/LangDispatcher.h"
#include "report/Label.h"
#include "ui/CheckBox.h"
#include "ui/Label.h"

namespace {

// The texts are UTF-8 and are decoded before comparing. FilterFixture is visible here because
// unnamed namespaces in one file are the same namespace.
struct LanguageCase {
    int language;
    const char* filterCaption;
    const char* criteria;
    const char* refusal;
    const char* lookupActive;
    const char* page;
};

class FrameworkPiecesLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(FrameworkPiecesLanguages, FollowTheDispatcher)
{
    const LanguageCase& c = GetParam();
    lang::LangDispatcher dispatcher;
    // The main dispatcher is shared by the whole process, so the previous one is put back at the
    // end; otherwise later tests would be left with a pointer to a local object that is gone. The
    // checks in between are EXPECT, which do not leave the function early as ASSERT would.
    lang::LangDispatcher* previous = lang::LangDispatcher::main();
    lang::LangDispatcher::setMain(&dispatcher);
    dispatcher.setActiveLanguage(c.language);
    {
        // The inner block destroys the dialog and both forms while their dispatcher is still the
        // main one. They are also created after the language is set.
        FilterFixture f;
        EXPECT_EQ(f.dialog->caption(), QString::fromUtf8(c.filterCaption));
        EXPECT_EQ(f.dialog->Label5->text(), QString::fromUtf8(c.criteria));
        f.apply({{"E", "VALOR", "IGUAL", "abc", ""}});
        EXPECT_EQ(f.driver.dialogTexts(), QStringList{QString::fromUtf8(c.refusal)});
        TF_PesquisaGlobal5Report lookup;
        EXPECT_EQ(lookup.chkAtivos->text(), QString::fromUtf8(c.lookupActive));
        TF_Listagem5 listing;
        EXPECT_EQ(listing.QRLabel6->text(), QString::fromUtf8(c.page));
    }
    lang::LangDispatcher::setMain(previous);
}

// Languages 1 and 2 share the filter caption and the page label, so the criteria title, the
// refusal and the lookup's check box are what tell them apart.
INSTANTIATE_TEST_SUITE_P(
    ThreeLanguages, FrameworkPiecesLanguages,
    ::testing::Values(LanguageCase{1, "Filtro", "Critério de Seleção", "Erro no Critério de Seleção!", "Ativos", "Página:"},
                      LanguageCase{2, "Filtro", "Criterio de Selección", "¡Error en el Criterio de Selección!", "Activos",
                                   "Página:"},
                      LanguageCase{3, "Filter", "Selection Criteria", "Error in the selection criteria!", "Active",
                                   "Page:"}));

} // namespace
