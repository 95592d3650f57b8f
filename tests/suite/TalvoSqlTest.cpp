// The console, run as a program: demo creation, statements as arguments and on
// standard input, the output format and the exit status.
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one run of the console left behind. The lines in out have no blank ones among them, so
// indexes count printed lines only; exitCode is -1 when the process crashed.
struct ConsoleRun {
    int exitCode;
    QStringList out;
    QString err;
};

// The console itself creates the demo file once, and the tests share it. Sequence values and
// committed changes therefore carry over from test to test in whatever order they run, so a test
// that alters data others read should work on a copy.
class TalvoSqlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir();
        s_demo = s_dir->filePath(QStringLiteral("demo.db"));
        const ConsoleRun created = run({QStringLiteral("--create-demo"), s_demo, QStringLiteral("--scale"), QStringLiteral("1")});
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    }
    static void TearDownTestSuite() { delete s_dir; }

    // The log-in settings of the machine running the tests stay out of the way: no
    // user in the environment, and no settings file unless the test gives one.
    static ConsoleRun run(const QStringList& arguments, const QByteArray& input = {},
                          const QString& settingsFile = QStringLiteral("/nonexistent/connection.ini"))
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("TALVO_USER_NAME"));
        environment.insert(QStringLiteral("TALVO_SETTINGS"), settingsFile);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TALVO_SQL_PATH), arguments);
        process.write(input);
        // Closing the channel gives the console its end of input. A console reading statements
        // from standard input would otherwise wait for more until the time limit of 120000 ms, two
        // minutes.
        process.closeWriteChannel();
        process.waitForFinished(120000);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QString::fromUtf8(process.readAllStandardError())};
    }

    // Options come first, then the database file, then the statements. With an empty list no
    // statement is left on the command line, and the console reads them from standard input.
    static QStringList asTalvo(const QStringList& statements)
    {
        return QStringList{QStringLiteral("--user"), QStringLiteral("TALVO"), s_demo} + statements;
    }

    static QTemporaryDir* s_dir;
    static QString s_demo;
};

QTemporaryDir* TalvoSqlTest::s_dir = nullptr;
QString TalvoSqlTest::s_demo;

TEST_F(TalvoSqlTest, AnswersTheCurrentCompanyAndSequenceValues)
{
    const ConsoleRun result = run(asTalvo({QStringLiteral("select talvo.pkg_talvo.get_empresa from dual"),
                                    QStringLiteral("select talvo_mat.SQ_SOLICITACAO_COMPRA.nextval from dual"),
                                    QStringLiteral("select talvo_mat.SQ_SOLICITACAO_COMPRA.nextval n from dual;")}));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Each select prints a caption line and one row, so three of them give six lines: captions at
    // 0, 2 and 4, values at 1, 3 and 5.
    ASSERT_EQ(result.out.size(), 6) << result.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.out.at(1), QStringLiteral("1"));
    const qint64 first = result.out.at(3).toLongLong();
    EXPECT_GT(first, 1000);  // after the demo's thousand requests
    // Compared with the value before it and not with a fixed number, since the sequence lives in
    // the shared demo file. The statement ending in a semicolon is accepted like the ones without.
    EXPECT_EQ(result.out.at(5).toLongLong(), first + 1);
}

TEST_F(TalvoSqlTest, ReadsSqlPlusStyleInputWithBlocksAndTabSeparatedColumns)
{
    // The semicolons inside the block must not end it; the slash on its own line does. The block
    // prints nothing, so the two selects give four lines. The company set in the block is still 2
    // in the next select, which shows that the whole script runs in one session.
    const QByteArray script =
        "-- a comment line\n"
        "begin\n"
        "  talvo.pkg_talvo.set_empresa(2);\n"
        "end;\n"
        "/\n"
        "select talvo.pkg_talvo.get_empresa e,\n"
        "       'x' t\n"
        "  from dual;\n"
        "select to_date('04/03/2025 05:06:07', 'DD/MM/YYYY HH24:MI:SS') d from dual;\n";
    const ConsoleRun result = run(asTalvo(QStringList()), script);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_EQ(result.out.size(), 4) << result.out.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.out.at(0).toUpper(), QStringLiteral("E\tT"));
    EXPECT_EQ(result.out.at(1), QStringLiteral("2\tx"));
    EXPECT_EQ(result.out.at(3), QStringLiteral("04/03/2025 05:06:07"));
}

TEST_F(TalvoSqlTest, FailingStatementGoesToStandardErrorAndTheExitStatus)
{
    const ConsoleRun result = run(asTalvo({QStringLiteral("select * from talvo_mat.tabela_que_nao_existe"),
                                    QStringLiteral("select 1 um from dual")}));
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(result.err.isEmpty());
    // The list's contains compares whole lines, so only a line that is exactly 1 counts, not a
    // digit somewhere in a longer one.
    EXPECT_TRUE(result.out.contains(QStringLiteral("1")));  // the next statement still ran
}

TEST_F(TalvoSqlTest, UnknownUserIsRefusedOnTheSuiteDatabase)
{
    const ConsoleRun result = run({QStringLiteral("--user"), QStringLiteral("NINGUEM"), s_demo, QStringLiteral("select 1 from dual")});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains(QLatin1String("ORA-01017"))) << result.err.toStdString();
}

// Without a user the suite's log-in refusal used to be all one saw ("invalid
// username/password"), with nothing saying that no user had been given.
TEST_F(TalvoSqlTest, MissingUserIsToldWhereToGiveOne)
{
    // The first argument is the database, with no --user before it. As run also clears the
    // variable and points to a settings file that does not exist, no source of a user is left.
    const ConsoleRun result = run({s_demo, QStringLiteral("select 1 from dual")});
    EXPECT_NE(result.exitCode, 0);
    for (const char* hint : {"Nenhum usuário informado", "--user", "TALVO_USER_NAME", "\"USER NAME\"", "[connection]"})
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(hint))) << hint << "\n" << result.err.toStdString();
    // The absence of this code shows that the hint takes the place of the log-in refusal instead
    // of being added to it.
    EXPECT_FALSE(result.err.contains(QLatin1String("ORA-01017"))) << result.err.toStdString();
}

TEST_F(TalvoSqlTest, UserComesFromTheSettingsFileWhenNotGiven)
{
    const QString settings = s_dir->filePath(QStringLiteral("connection.ini"));
    {
        // The inner block matters: QSettings writes the file at the latest in its destructor, so
        // it is on disk before the console starts. The part of the key before the slash becomes
        // the section [connection].
        QSettings file(settings, QSettings::IniFormat);
        file.setValue(QStringLiteral("connection/USER NAME"), QStringLiteral("TALVO"));
    }
    const ConsoleRun result = run({s_demo, QStringLiteral("select user u from dual")}, {}, settings);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.last(), QStringLiteral("TALVO"));
}

TEST_F(TalvoSqlTest, PlainSqliteFileWorksWithOracleBuiltins)
{
    const QString plain = s_dir->filePath(QStringLiteral("plain.db"));
    // No user is given, and this file does not exist before the run. The type number(10) and the
    // function nvl are Oracle's; the stored 41 plus 1 gives the 42 expected below.
    const ConsoleRun result = run({plain, QStringLiteral("create table t (x number(10))"), QStringLiteral("insert into t values (41)"),
                            QStringLiteral("select nvl(max(x), 0) + 1 y from t")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.last(), QStringLiteral("42"));
}

TEST_F(TalvoSqlTest, DemoIsNotWrittenOverAnExistingDatabase)
{
    const ConsoleRun result = run({QStringLiteral("--create-demo"), s_demo});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(result.err.isEmpty());
}

} // namespace

// The demo file holds the users and the role's digest: like the host's first start,
// the console makes it its owner's alone, whatever the umask.
TEST_F(TalvoSqlTest, CreatesTheDemoReadableByItsOwnerOnly)
{
    // Every permission bit that is not the owner's. A file with mode 0600 leaves nothing under
    // this mask, while 0644 would leave ReadGroup and ReadOther and fail.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(s_demo) & others, QFileDevice::Permissions());
    // Needed beside the check above, because a missing file has no permissions at all and would
    // pass that one.
    EXPECT_TRUE(QFile::permissions(s_demo) & QFileDevice::ReadOwner);
}

// The console opens a database of another schema version, as an administrator looks
// inside one, and says that the version is not its own.
TEST_F(TalvoSqlTest, WarnsOfAnotherSchemaVersionAndGoesOn)
{
    const QString copy = s_dir->filePath(QStringLiteral("other-version.db"));
    // The update goes to a copy, as the other tests open the shared demo and would get the warning
    // too.
    ASSERT_TRUE(QFile::copy(s_demo, copy));
    const QStringList asTalvoOnCopy{QStringLiteral("--user"), QStringLiteral("TALVO"), copy};
    const ConsoleRun changed = run(asTalvoOnCopy + QStringList{QStringLiteral("update talvo.versao_esquema set versao = 9")});
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    // A second process, so the file already carries version 9 when it is opened; this also shows
    // that the first run saved its update.
    const ConsoleRun read = run(asTalvoOnCopy + QStringList{QStringLiteral("select versao from talvo.versao_esquema")});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    // Uses value and not at: the exit status above is only an EXPECT, so the test gets here even
    // with too few lines, and value then gives an empty string instead of reading out of range.
    EXPECT_EQ(read.out.value(1), QStringLiteral("9"));
    EXPECT_TRUE(read.err.contains(QStringLiteral("Aviso: O banco de dados %1 tem a versão 9 do esquema").arg(copy)))
        << read.err.toStdString();
}
