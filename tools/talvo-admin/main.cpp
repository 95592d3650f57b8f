// talvo-admin: the suite database's administration (create, upgrade, check) on an
// embedded file or a server's database. Run talvo-admin --help.
#include "AdminArguments.h"
#include "AdminCommands.h"

#include "suite/SchemaSteps.h"

#include "db/Exception.h"

#include "TalvoVersion.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const AdminArguments args = AdminArguments::parse(app.arguments());
    // Help and version are answered before the errors are looked at, so they work beside a faulty
    // argument too.
    if (args.help) {
        out << AdminArguments::helpText();
        return 0;
    }
    if (args.version) {
        out << QStringLiteral("talvo-admin %1 (schema %2)\n").arg(QStringLiteral(TALVO_VERSION)).arg(suite::SchemaSteps::program().latest());
        return 0;
    }
    // Status 2 tells a command line that was not accepted from the 1 of a command that was refused
    // or failed.
    if (!args.errors.isEmpty()) {
        err << args.errors.join(QLatin1Char('\n')) << '\n';
        return 2;
    }
    try {
        return AdminCommands(args, out, err).run();
    } catch (const db::Exception& e) {
        err << e.message() << '\n';
    } catch (const std::exception& e) {
        err << e.what() << '\n';
    }
    // Reached only after one of the catches above has printed its message.
    return 1;
}
