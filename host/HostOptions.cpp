/*
 * Turns the command line and the stored connection settings into a filled HostOptions, or into an
 * exit code for the caller. parse() deals with syntax errors, help and version first, then loads
 * the settings and lets the command line override the database and the user; the driver and both
 * passwords come from the settings alone. Numbers pass through parseRange(), and refusals go to
 * stderr through fail() with exit code 2.
 */
#include "host/HostOptions.h"

#include "db/ConnectionSettings.h"
#include "host/ModuleLoader.h"

#include "TalvoVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdio>

namespace {

// Both bounds are included: with 1 to 3, "3" passes, while "4", "x" and an empty text are refused.
// out is written only on success, so a refused text leaves the previous value in place.
bool parseRange(const QString& text, int low, int high, int& out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    out = value;
    return true;
}

void fail(const QString& message)
{
    std::fprintf(stderr, "talvo-host: %s\n", qPrintable(message));
}

} // namespace

bool HostOptions::asksOnlyForText(int argc, char** argv)
{
    // Works on the raw arguments, so no application object is needed. The scan starts at 1 because
    // argv[0] is the program's own name.
    static const QStringList textOptions{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-?"),
                                         QStringLiteral("--help-all"), QStringLiteral("-v"), QStringLiteral("--version")};
    for (int i = 1; i < argc; ++i)
        if (textOptions.contains(QString::fromLocal8Bit(argv[i])))
            return true;
    return false;
}

void HostOptions::describeApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("talvo-host"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALVO_VERSION));
}

// Only the embedded database is a file the host may create; any other driver
// names a server whose database an administrator installed.
bool HostOptions::usesServer() const
{
    return db::ConnectionSettings::namesServer(driverName);
}

QString HostOptions::demoDatabasePath()
{
    // Only composes the path; neither the folder nor the file is created here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/talvo/demo.db");
}

// exitCode is set only when the result is false. options may be partly filled by then, so the
// caller must not go on with it.
bool HostOptions::parse(const QStringList& arguments, HostOptions& options, int& exitCode)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("TALVO host: loads the purchase-request module."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption database({QStringLiteral("d"), QStringLiteral("database")},
        QStringLiteral("Suite database file (default: the demo database)."), QStringLiteral("file"));
    const QCommandLineOption user({QStringLiteral("u"), QStringLiteral("user")},
        QStringLiteral("Database user (default: the USER NAME setting)."), QStringLiteral("name"));
    const QCommandLineOption language({QStringLiteral("l"), QStringLiteral("language")},
        QStringLiteral("Language: 1 Portuguese, 2 Spanish, 3 English."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption company({QStringLiteral("c"), QStringLiteral("company")},
        QStringLiteral("Current company code."), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption modeless(QStringLiteral("modeless"), QStringLiteral("Open the screen from a main window."));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Path of the module library."), QStringLiteral("path"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
        QStringLiteral("Print each step and statement sent (no values)."));
    const QCommandLineOption closeAfter(QStringLiteral("close-after"),
        QStringLiteral("Close every window after ms, again and again."),
        QStringLiteral("ms"));
    parser.addOptions({database, user, language, company, modeless, module, verbose, closeAfter});
    // Unlike process(), QCommandLineParser::parse() returns on an error and does not act on help
    // or version itself, so the exit code stays in the caller's hands.
    if (!parser.parse(arguments)) {
        fail(parser.errorText());
        exitCode = 2;
        return false;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        exitCode = 0;
        return false;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("talvo-host %s\n", TALVO_VERSION);
        exitCode = 0;
        return false;
    }
    const db::ConnectionSettings settings = db::ConnectionSettings::load();
    // isSet decides, not the text: a database option given with an empty value still replaces the
    // stored server name.
    options.databaseFile = parser.isSet(database) ? parser.value(database) : settings.serverName;
    options.userName = parser.isSet(user) ? parser.value(user) : settings.userName;
    options.driverName = settings.driverName;
    options.password = settings.password;
    options.rolePassword = settings.rolePassword;
    options.modeless = parser.isSet(modeless);
    options.verbose = parser.isSet(verbose);
    // Checked only when given, because the option has no default text. Without it
    // closeAfterMilliseconds stays 0, a value the accepted range of 1 to 86400000 keeps out.
    if (parser.isSet(closeAfter) && !parseRange(parser.value(closeAfter), 1, 86400000, options.closeAfterMilliseconds)) {
        fail(QStringLiteral("close-after must be a number of milliseconds"));
        exitCode = 2;
        return false;
    }
    // applicationDirPath() needs an existing application object, so one must be created before
    // parse() is called.
    options.modulePath = parser.isSet(module) ? parser.value(module)
                                              : ModuleLoader::defaultPath(QCoreApplication::applicationDirPath());
    // No isSet test is needed here or for the company: both options carry the default "1", which
    // passes their ranges.
    if (!parseRange(parser.value(language), 1, 3, options.language)) {
        fail(QStringLiteral("language must be 1, 2 or 3"));
        exitCode = 2;
        return false;
    }
    if (!parseRange(parser.value(company), 1, 999999, options.company)) {
        fail(QStringLiteral("company must be a positive company code"));
        exitCode = 2;
        return false;
    }
    return true;
}
