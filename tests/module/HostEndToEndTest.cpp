// talvo-host as a user starts it: on a fresh suite database, headless.

#include "support/SuiteFixture.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The host of a workstation whose database is the fixture's: --database names the
// file or the server's database, the driver comes from the settings.
QProcessEnvironment headless()
{
    // Starts from the inherited environment so that the child process keeps what it needs to run,
    // then overrides two entries. The offscreen platform lets Qt create windows without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TALVO_DRIVER"), SuiteFixture::driverName());
    return environment;
}

// --verbose shows every statement the host and the module send, with the time it
// took; the role's password, which the log-in statement carries, never shows.
TEST(HostEndToEnd, VerboseLogsTheStatementsButNeverTheRolePassword)
{
    // Distinctive enough that finding it in the output can only mean a leak. The fixture and the
    // host's environment must get the same value, or the role could not be set.
    const QString password = QStringLiteral("Senha-Do-Papel-42");
    SuiteFixture suite({.rolePassword = password});
    QProcess host;
    QProcessEnvironment environment = headless();
    environment.insert(QStringLiteral("TALVO_ROLE_PASSWORD"), password);
    // A value inherited from the developer's shell could switch the log on and spoil the second
    // run, which expects it to be off.
    environment.remove(QStringLiteral("TALVO_LOG_STATEMENTS"));
    host.setProcessEnvironment(environment);
    // Shared by both runs, so that --verbose is the single difference between them. --close-after
    // ends the host without a user.
    const QStringList arguments{QStringLiteral("--database"), suite.serverName(), QStringLiteral("--user"),
                                QStringLiteral("TALVO"), QStringLiteral("--module"), QStringLiteral(TALVO_MODULE_PATH),
                                QStringLiteral("--close-after"), QStringLiteral("500")};
    host.start(QStringLiteral(TALVO_HOST_PATH), arguments + QStringList{QStringLiteral("--verbose")});
    ASSERT_TRUE(host.waitForFinished(30000));
    // Both streams are searched, because the password must not appear on either one.
    const QString output = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("sql execute"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY ***"))) << output.toStdString();
    EXPECT_FALSE(output.contains(password)) << output.toStdString();

    // The same QProcess starts again with the same environment, which still holds the password.
    // The output of the first run has already been read, so it cannot be mistaken for this one's.
    host.start(QStringLiteral(TALVO_HOST_PATH), arguments);
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_FALSE(QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError())
                     .contains(QStringLiteral("sql execute")))
        << "the log is off unless asked for";
}

struct RunCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    QStringList arguments;
};

void PrintTo(const RunCase& c, std::ostream* out)
{
    *out << c.name;
}

// Modal, the screen's close ends the run; modeless, closing the host's main window
// does, with the module's screen still open.
class HostRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(HostRun, LoadsSynchronisesOpensClosesAndUnloads)
{
    SuiteFixture suite;
    QProcess host;
    host.setProcessEnvironment(headless());
    host.start(QStringLiteral(TALVO_HOST_PATH),
               QStringList{QStringLiteral("--database"), suite.serverName(), QStringLiteral("--user"), QStringLiteral("TALVO"),
                           QStringLiteral("--module"), QStringLiteral(TALVO_MODULE_PATH), QStringLiteral("--verbose"),
                           QStringLiteral("--close-after"), QStringLiteral("500")}
                   + GetParam().arguments);
    // A host that hangs is killed and waited for, so that it does not outlive the test. The last
    // 3000 characters of its output show how far it got.
    if (!host.waitForFinished(30000)) {
        host.kill();
        host.waitForFinished();
        FAIL() << "the host did not end; it printed:\n"
               << QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError()).right(3000).toStdString();
    }
    // The streams are kept apart here: the steps are looked for in the standard output, the
    // unwanted text in the errors.
    const QString output = QString::fromUtf8(host.readAllStandardOutput());
    const QString errors = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 0) << errors.toStdString();
    const QStringList steps{QStringLiteral("connected"), QStringLiteral("module loaded"),
                            QStringLiteral("synchronised; hand-over rows left: 0"), QStringLiteral("screen closed"),
                            QStringLiteral("module released and unloaded")};
    // Checks the order as well as the presence. Each search starts where the previous step was
    // found, so a step printed too early gives -1 and fails. If "connected" is at 40 and the next
    // step is missing, qMax(40, -1) keeps 40 and the remaining steps are still checked.
    int from = 0;
    for (const QString& step : steps) {
        const int at = output.indexOf(step, from);
        EXPECT_GE(at, 0) << step.toStdString() << "\n" << output.toStdString();
        from = qMax(from, at);
    }
    EXPECT_FALSE(errors.contains(QStringLiteral("dxFinalize"))) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(HostEndToEnd, HostRun,
                         ::testing::Values(RunCase{"Modal", {}}, RunCase{"Modeless", {QStringLiteral("--modeless")}}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// The host's arguments, "<suite>" standing for the fixture's database file, and
// the words its refusal must contain.
struct MissingCase {
    const char* name;
    QStringList arguments;
    // Compared as a substring, so the host may print more around it.
    QString message;
};

void PrintTo(const MissingCase& c, std::ostream* out)
{
    *out << c.name;
}

class HostMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(HostMissing, SaysClearlyWhatIsMissing)
{
    const MissingCase& c = GetParam();
    if (SuiteFixture::onServer())
        GTEST_SKIP() << "the missing things are a file's: a module, a database file, a user of the file";
    // None of the cases gets as far as reading data, so the demo rows are left out.
    SuiteFixture suite({.demoData = false});
    QStringList arguments = c.arguments;
    // The cases are built before any fixture exists and cannot know its path. The placeholder is
    // replaced wherever it occurs; the Database case has none and keeps its own path.
    arguments.replaceInStrings(QStringLiteral("<suite>"), suite.path());
    QProcess host;
    host.setProcessEnvironment(headless());
    host.start(QStringLiteral(TALVO_HOST_PATH), arguments);
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_NE(host.exitCode(), 0);
    const QString errors = QString::fromUtf8(host.readAllStandardError());
    EXPECT_TRUE(errors.contains(c.message)) << errors.toStdString();
}

// Each case breaks one thing and keeps the rest valid: the Module case has a real database and
// user, and the KnownUser case has a real database but a user it does not know. The message can
// then be traced to that one cause.
INSTANTIATE_TEST_SUITE_P(
    HostEndToEnd, HostMissing,
    ::testing::Values(MissingCase{"Module",
                                  {QStringLiteral("--database"), QStringLiteral("<suite>"), QStringLiteral("--user"),
                                   QStringLiteral("TALVO"), QStringLiteral("--module"),
                                   QStringLiteral("/nonexistent/libmodule.so")},
                                  QStringLiteral("Módulo não encontrado")},
                      MissingCase{"Database",
                                  {QStringLiteral("--database"), QStringLiteral("/nonexistent/suite.db"),
                                   QStringLiteral("--user"), QStringLiteral("TALVO")},
                                  QStringLiteral("Banco de dados não encontrado")},
                      MissingCase{"KnownUser",
                                  {QStringLiteral("--database"), QStringLiteral("<suite>"), QStringLiteral("--user"),
                                   QStringLiteral("NINGUEM")},
                                  QStringLiteral("ORA-01017")}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

} // namespace
