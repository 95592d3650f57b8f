// talvo-host as a user starts it: on a fresh suite database, headless.

#include "support/SuiteFixture.h"

#include <QProcess>
#include <gtest/gtest.h>

// Modal, the screen's close ends the run; modeless, closing the host's main window
// does, with the module's screen still open.
TEST(HostEndToEnd, LoadsSynchronisesOpensClosesAndUnloads)
{
    SuiteFixture suite;
    const QStringList modes[] = {{}, {QStringLiteral("--modeless")}};
    for (const QStringList& mode : modes) {
        SCOPED_TRACE(mode.join(u' ').toStdString());
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(TALVO_HOST_PATH),
                   QStringList{QStringLiteral("--database"), suite.path(), QStringLiteral("--user"),
                               QStringLiteral("TALVO"), QStringLiteral("--module"), QStringLiteral(TALVO_MODULE_PATH),
                               QStringLiteral("--verbose"), QStringLiteral("--close-after"), QStringLiteral("500")}
                       + mode);
        ASSERT_TRUE(host.waitForFinished(30000));
        const QString output = QString::fromUtf8(host.readAllStandardOutput());
        const QString errors = QString::fromUtf8(host.readAllStandardError());
        EXPECT_EQ(host.exitCode(), 0) << errors.toStdString();
        const QStringList steps{QStringLiteral("connected"), QStringLiteral("module loaded"),
                                QStringLiteral("synchronised; hand-over rows left: 0"), QStringLiteral("screen closed"),
                                QStringLiteral("module released and unloaded")};
        int from = 0;
        for (const QString& step : steps) {
            const int at = output.indexOf(step, from);
            EXPECT_GE(at, 0) << step.toStdString() << "\n" << output.toStdString();
            from = qMax(from, at);
        }
        EXPECT_FALSE(errors.contains(QStringLiteral("dxFinalize"))) << errors.toStdString();
    }
}

// --verbose shows every statement the host and the module send, with the time it
// took; the role's password, which the log-in statement carries, never shows.
TEST(HostEndToEnd, VerboseLogsTheStatementsButNeverTheRolePassword)
{
    const QString password = QStringLiteral("Senha-Do-Papel-42");
    SuiteFixture suite({.rolePassword = password});
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TALVO_ROLE_PASSWORD"), password);
    environment.remove(QStringLiteral("TALVO_LOG_STATEMENTS"));
    host.setProcessEnvironment(environment);
    const QStringList arguments{QStringLiteral("--database"), suite.path(), QStringLiteral("--user"),
                                QStringLiteral("TALVO"), QStringLiteral("--module"), QStringLiteral(TALVO_MODULE_PATH),
                                QStringLiteral("--close-after"), QStringLiteral("500")};
    host.start(QStringLiteral(TALVO_HOST_PATH), arguments + QStringList{QStringLiteral("--verbose")});
    ASSERT_TRUE(host.waitForFinished(30000));
    const QString output = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("sql execute"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("SET ROLE TALVO_USER IDENTIFIED BY ***"))) << output.toStdString();
    EXPECT_FALSE(output.contains(password)) << output.toStdString();

    host.start(QStringLiteral(TALVO_HOST_PATH), arguments);
    ASSERT_TRUE(host.waitForFinished(30000));
    EXPECT_FALSE(QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError())
                     .contains(QStringLiteral("sql execute")))
        << "the log is off unless asked for";
}

TEST(HostEndToEnd, ClearMessagesForWhatIsMissing)
{
    SuiteFixture suite({.demoData = false});
    struct Case {
        QStringList arguments;
        QString message;
    };
    const std::vector<Case> cases{
        {{QStringLiteral("--database"), suite.path(), QStringLiteral("--user"), QStringLiteral("TALVO"),
          QStringLiteral("--module"), QStringLiteral("/nonexistent/libmodule.so")},
         QStringLiteral("Módulo não encontrado")},
        {{QStringLiteral("--database"), QStringLiteral("/nonexistent/suite.db"), QStringLiteral("--user"),
          QStringLiteral("TALVO")},
         QStringLiteral("Banco de dados não encontrado")},
        {{QStringLiteral("--database"), suite.path(), QStringLiteral("--user"), QStringLiteral("NINGUEM")},
         QStringLiteral("ORA-01017")},
    };
    for (const Case& c : cases) {
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(TALVO_HOST_PATH), c.arguments);
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_NE(host.exitCode(), 0) << c.message.toStdString();
        EXPECT_TRUE(QString::fromUtf8(host.readAllStandardError()).contains(c.message)) << c.message.toStdString();
    }
}
