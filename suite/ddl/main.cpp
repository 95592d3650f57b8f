// talvo-suite-ddl embedded|server SOURCE OUTPUT: one script of the suite's schema
// source made into a backend's DDL, at build time (see SchemaDdl).
#include "SchemaDdl.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {

// Reports on standard error and returns the exit code, so main can return the call directly.
int fail(const QString& message)
{
    QTextStream(stderr) << "talvo-suite-ddl: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program name counts as the first argument, so three given ones make four.
    if (arguments.size() != 4 || (arguments.at(1) != QLatin1String("embedded") && arguments.at(1) != QLatin1String("server")))
        return fail(QStringLiteral("usage: talvo-suite-ddl embedded|server SOURCE OUTPUT"));
    QFile source(arguments.at(2));
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(source.fileName(), source.errorString()));
    const auto target = arguments.at(1) == QLatin1String("embedded") ? suite::SchemaDdl::Target::Embedded
                                                                      : suite::SchemaDdl::Target::Server;
    // The two-argument arg fills both places in one pass, so a file name that itself contains "%2"
    // is not filled again.
    const QString made = QStringLiteral("-- Made by the build from suite/sql/common/%1 (talvo-suite-ddl %2): edit that file.\n")
                             .arg(QFileInfo(source.fileName()).fileName(), arguments.at(1))
        + suite::SchemaDdl::translate(QString::fromUtf8(source.readAll()), target);
    // QSaveFile writes to a temporary file and replaces the target at commit. A failed write
    // therefore leaves an earlier output untouched, and the || chain stops at the first step that
    // fails.
    QSaveFile output(arguments.at(3));
    if (!output.open(QIODevice::WriteOnly) || output.write(made.toUtf8()) < 0 || !output.commit())
        return fail(QStringLiteral("cannot write %1: %2").arg(output.fileName(), output.errorString()));
    return 0;
}
