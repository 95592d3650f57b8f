// Statements a hostile or careless user can type (talvo-sql, a filter's trial):
// nesting deep enough to exhaust the translator's stack is refused with a clear
// message instead of killing the process, and a long || chain works, as Oracle
// lets it, although SQLite caps a function's arguments.
#include "test_case_name.h"
#include "test_database_fixture.h"

namespace {

QString repeated(const char* text, int times)
{
    return QString::fromLatin1(text).repeated(times);
}

struct Hostile {
    const char* name;
    QString statement;
    QString expected;  // the single value, or the start of the refusal
};

void PrintTo(const Hostile& c, std::ostream* os)
{
    *os << c.name;
}

const QString kTooDeep = QStringLiteral("Oracle statement nested too deeply");

class HostileStatement : public EngineTest, public ::testing::WithParamInterface<Hostile> {};

} // namespace

TEST_P(HostileStatement, isRefusedClearlyOrAnswered)
{
    const Hostile& c = GetParam();
    QString answer;
    try {
        answer = scalar(c.statement).toString();
    } catch (const db::DbError& error) {
        answer = error.message();
        EXPECT_EQ(error.category(), db::ErrorCategory::Syntax) << answer.toStdString();
    }
    EXPECT_TRUE(answer.startsWith(c.expected)) << answer.left(300).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, HostileStatement,
    ::testing::Values(
        Hostile{"nvl_3000_deep", "SELECT " + repeated("NVL(", 3000) + "1" + repeated(", 2)", 3000) + " FROM DUAL", kTooDeep},
        Hostile{"parentheses_10000_deep", "SELECT " + repeated("(", 10000) + "1" + repeated(")", 10000) + " FROM DUAL",
                kTooDeep},
        Hostile{"signs_100000", "SELECT " + repeated("- ", 100000) + "1 FROM DUAL", kTooDeep},
        Hostile{"not_5000", "SELECT 1 FROM DUAL WHERE " + repeated("NOT ", 5000) + "1 = 1", kTooDeep},
        Hostile{"nvl_25_deep_works", "SELECT " + repeated("NVL(", 25) + "7" + repeated(", 2)", 25) + " FROM DUAL",
                QStringLiteral("7")},
        // SQLite's parser nests calls about 30 deep; beyond, its own refusal, as a syntax error.
        Hostile{"nvl_60_deep_refused_by_sqlite", "SELECT " + repeated("NVL(", 60) + "7" + repeated(", 2)", 60) + " FROM DUAL",
                QStringLiteral("parser stack overflow")},
        Hostile{"concat_20000_works", "SELECT LENGTH('a'" + repeated(" || 'a'", 19999) + ") FROM DUAL",
                QStringLiteral("20000")},
        Hostile{"concat_with_nulls_across_groups", "SELECT 'x'" + repeated(" || NULL", 250) + " || 'y' FROM DUAL",
                QStringLiteral("xy")}),
    caseName<Hostile>);
