/*
 * Runs a program to its end and collects exit code, output and errors; admin and host only choose
 * the path, which the build defines.
 */
#include "AdminRun.h"

#include <QProcess>

AdminRun AdminRun::admin(const QStringList& arguments, const QProcessEnvironment& environment)
{
    return program(QStringLiteral(TALVO_ADMIN_PATH), arguments, environment);
}

AdminRun AdminRun::host(const QStringList& arguments, const QProcessEnvironment& environment)
{
    return program(QStringLiteral(TALVO_HOST_PATH), arguments, environment);
}

AdminRun AdminRun::program(const QString& path, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(path, arguments);
    // Closing standard input lets a program that reads it see the end instead of waiting.
    process.closeWriteChannel();
    // Waits up to five minutes; a crash is reported as -1.
    process.waitForFinished(300000);
    AdminRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
