// Passwords stay in the settings: a run of the host with known passwords, right
// and wrong, with every log switched on, never shows them on screen output, in
// the statement log, in an error text or in any file it leaves behind.
#include "support/SuiteFixture.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The three values differ and none contains another, so a hit in the checks below tells which
// password leaked.
const QString kRolePassword = QStringLiteral("Papel-Secreto-7731");
const QString kWrongRolePassword = QStringLiteral("Errada-Secreta-5519");
const QString kUserPassword = QStringLiteral("Usuario-Secreto-2284");

struct HostRun {
    // Stays -1 when the host doesn't finish. The first run then fails its check for 0. The second
    // would pass its check for a non-zero code, but its output is empty too, so the check that the
    // refusal is explained fails instead.
    int exitCode = -1;
    QString output;
};

HostRun runHost(const QString& database, const QString& home, const QString& rolePassword)
{
    // Starts empty instead of copying the test's own environment, so the host sees just the
    // variables set here and a developer's settings can't change the result.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // What the host writes under its home lands in the temporary folder that is searched
    // afterwards.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TALVO_SERVER_NAME"), database);
    environment.insert(QStringLiteral("TALVO_USER_NAME"), QStringLiteral("TALVO"));
    environment.insert(QStringLiteral("TALVO_PASSWORD"), kUserPassword);
    environment.insert(QStringLiteral("TALVO_ROLE_PASSWORD"), rolePassword);
    environment.insert(QStringLiteral("TALVO_LOG_STATEMENTS"), QStringLiteral("1"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(TALVO_HOST_PATH), {QStringLiteral("--module"), QStringLiteral(TALVO_MODULE_PATH),
                                                 QStringLiteral("--verbose"), QStringLiteral("--close-after"),
                                                 QStringLiteral("500")});
    HostRun run;
    if (!host.waitForFinished(60000))
        return run;
    run.exitCode = host.exitCode();
    // Both channels are joined, standard output first, so one search covers them; the text is not
    // in order of time.
    run.output = QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError());
    return run;
}

// Every file under the folders, the database included, read as bytes.
QStringList filesHolding(const QStringList& folders, const QString& secret)
{
    QStringList holding;
    for (const QString& folder : folders) {
        // Without the Hidden flag, dot files, a usual place for settings, would be skipped.
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret.toUtf8()))
                holding << file.fileName();
        }
    }
    // File names instead of a yes or no, so a failed comparison with the empty list prints where
    // the password was found.
    return holding;
}

} // namespace

TEST(Secrets, NoPasswordShowsInOutputLogsErrorsOrFiles)
{
    SuiteFixture suite({.rolePassword = kRolePassword});
    QTemporaryDir home;

    const HostRun right = runHost(suite.path(), home.path(), kRolePassword);
    EXPECT_EQ(right.exitCode, 0) << right.output.toStdString();
    // Shows that the statement log was really on; without it, finding no password in the output
    // would prove little.
    EXPECT_TRUE(right.output.contains(QStringLiteral("IDENTIFIED BY ***"))) << "the log-in statement is logged, masked";

    // Same database and home as the first run, so the search below covers what both runs left.
    const HostRun wrong = runHost(suite.path(), home.path(), kWrongRolePassword);
    EXPECT_NE(wrong.exitCode, 0) << "a wrong role password must refuse the log-in";
    EXPECT_FALSE(wrong.output.trimmed().isEmpty()) << "the refusal is explained";

    for (const QString& secret : {kRolePassword, kWrongRolePassword, kUserPassword}) {
        EXPECT_FALSE(right.output.contains(secret)) << right.output.toStdString();
        EXPECT_FALSE(wrong.output.contains(secret)) << wrong.output.toStdString();
        EXPECT_EQ(filesHolding({home.path(), QFileInfo(suite.path()).absolutePath()}, secret), QStringList())
            << "a password stored in the clear";
    }
}
