// The statement log: prepare, execute, begin, commit and rollback with both texts
// and the time taken; never a parameter value, never a password.
#include "test_database_fixture.h"

#include "db/ConnectionSettings.h"
#include "db/StatementLog.h"
#include "db/Transaction.h"

using namespace db;

// Collects the entries that the statement log passes to its hook and compares them with the work
// done. The fixture creates its table before installing the hook, so that statement is not among
// them, and tests clear the list again where earlier work would get in the way. Entries are then
// judged by their order, their fields or their formatted text. The last two tests do without the
// fixture: one switches the log on from the environment, the other formats an entry filled in by
// hand.
class StatementLogTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        exec(QStringLiteral("create table item (id number(10) primary key, name varchar2(20) not null)"));
        // The hook is shared by the whole process and captures this fixture, so it must be removed
        // before the fixture is destroyed.
        StatementLog::setHook([this](const StatementLogEntry& entry) { m_entries.push_back(entry); });
    }
    void TearDown() override { StatementLog::setHook({}); }

    QList<StatementEvent> events() const
    {
        QList<StatementEvent> out;
        for (const StatementLogEntry& entry : m_entries)
            out << entry.event;
        return out;
    }

    // Everything the log would print, as one text, so that a single search can show that a value
    // appears in no entry.
    QString everyLine() const
    {
        QStringList lines;
        for (const StatementLogEntry& entry : m_entries)
            lines << StatementLog::format(entry);
        return lines.join(QLatin1Char('\n'));
    }

    std::vector<StatementLogEntry> m_entries;
};

TEST_F(StatementLogTest, aQueryLogsItsPrepareAndOneExecutionWithBothTextsAndNoValues)
{
    exec(QStringLiteral("insert into item (id, name) values (1, 'alpha')"));
    m_entries.clear();
    const QString written = QStringLiteral("select name from item where id = :id and name <> :name");
    auto q = query(written);
    q->paramByName(QStringLiteral("id")).setAsInteger(1);
    q->paramByName(QStringLiteral("name")).setAsString(QStringLiteral("VALOR-DIGITADO"));
    q->open();
    q->next();
    q->close();
    // Moving through the rows and closing add no entries: opening gives one Prepare and one
    // Execute.
    ASSERT_EQ(events(), (QList<StatementEvent>{StatementEvent::Prepare, StatementEvent::Execute}));
    const StatementLogEntry& execution = m_entries.back();
    EXPECT_EQ(execution.connectionName, m_name);
    EXPECT_EQ(execution.statement, written);
    // The sent text may differ from the written one, so only its presence is checked.
    EXPECT_FALSE(execution.sentStatement.isEmpty());
    EXPECT_EQ(execution.parameterNames, (QStringList{"id", "name"}));
    EXPECT_GE(execution.elapsedMicroseconds, 0);
    EXPECT_FALSE(execution.failed);
    EXPECT_FALSE(everyLine().contains(QLatin1String("VALOR-DIGITADO")));
}

TEST_F(StatementLogTest, transactionsLogBeginCommitAndRollback)
{
    {
        Transaction transaction(*m_db);
        // Cleared after the constructor has begun the transaction, so the first Begin is dropped
        // and the list starts with Commit.
        m_entries.clear();
        transaction.commit();
    }
    {
        // Left without a commit, the transaction rolls back in its destructor, which gives the
        // last two events.
        Transaction transaction(*m_db);
    }
    EXPECT_EQ(events(), (QList<StatementEvent>{StatementEvent::Commit, StatementEvent::Begin, StatementEvent::Rollback}));
    EXPECT_EQ(m_entries.front().connectionName, m_name);
}

TEST_F(StatementLogTest, aFailureIsLoggedWithItsCodeButNotItsMessage)
{
    m_entries.clear();
    // The null breaks the NOT NULL rule on name. The Execute entry must be written although the
    // call throws.
    EXPECT_THROW(exec(QStringLiteral("insert into item (id, name) values (1, null)")), DbError);
    ASSERT_EQ(events(), (QList<StatementEvent>{StatementEvent::Prepare, StatementEvent::Execute}));
    EXPECT_TRUE(m_entries.back().failed);
    EXPECT_NE(m_entries.back().nativeCode, 0);
    EXPECT_FALSE(everyLine().contains(QLatin1String("NOT NULL constraint")));
}

TEST_F(StatementLogTest, aRolesPasswordNeverReachesTheLog)
{
    m_entries.clear();
    EXPECT_THROW(exec(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY s3gr3d0")), DbError);
    // Without an entry the next check would pass on an empty text and prove nothing.
    ASSERT_FALSE(m_entries.empty());
    EXPECT_FALSE(everyLine().contains(QLatin1String("s3gr3d0"))) << everyLine().toStdString();
    // Only the password is replaced; the rest of the clause stays readable.
    EXPECT_TRUE(everyLine().contains(QLatin1String("IDENTIFIED BY ***")));
}

TEST_F(StatementLogTest, aHookThatThrowsChangesNothing)
{
    // The exception must stop inside the log: it may neither reach the caller of exec nor keep the
    // row from being stored.
    StatementLog::setHook([](const StatementLogEntry&) { throw std::runtime_error("log full"); });
    exec(QStringLiteral("insert into item (id, name) values (1, 'alpha')"));
    EXPECT_EQ(count(QStringLiteral("item")), 1);
}

TEST_F(StatementLogTest, withoutAHookNothingIsLogged)
{
    // An empty function switches the log off, and isOn follows the hook.
    StatementLog::setHook({});
    EXPECT_FALSE(StatementLog::isOn());
    exec(QStringLiteral("insert into item (id, name) values (1, 'alpha')"));
    EXPECT_TRUE(m_entries.empty());
}

TEST(StatementLogSetting, theSettingSwitchesTheLogOn)
{
    // Starts with no hook, so that isOn below can only be true because of applySettings.
    StatementLog::setHook({});
    qputenv("TALVO_LOG_STATEMENTS", "1");
    EXPECT_TRUE(ConnectionSettings::load().logStatements);
    StatementLog::applySettings(ConnectionSettings::load());
    EXPECT_TRUE(StatementLog::isOn());
    // load reads the environment on each call, so the new value counts at once.
    qputenv("TALVO_LOG_STATEMENTS", "0");
    EXPECT_FALSE(ConnectionSettings::load().logStatements);
    // The variable and the hook would outlast this test and switch logging on in later ones.
    qunsetenv("TALVO_LOG_STATEMENTS");
    StatementLog::setHook({});
}

TEST(StatementLogFormat, oneLineWithEventConnectionTimeTextsAndNames)
{
    StatementLogEntry entry;
    entry.event = StatementEvent::Execute;
    entry.connectionName = QStringLiteral("Data_Base");
    entry.statement = QStringLiteral("select 1\n  from dual");
    entry.sentStatement = QStringLiteral("SELECT 1 FROM dual");
    entry.parameterNames = {QStringLiteral("a"), QStringLiteral("b")};
    entry.elapsedMicroseconds = 1500;
    // 1500 microseconds are shown as 1.500 ms with three decimals. The line break and indent
    // inside the statement shrink to one space, which keeps the entry on a single line.
    EXPECT_EQ(StatementLog::format(entry),
              QStringLiteral("sql execute Data_Base 1.500 ms: select 1 from dual | sent: SELECT 1 FROM dual | parameters: a, b"));
}
