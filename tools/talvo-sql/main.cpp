// talvo-sql FILE [STATEMENT ...]            run statements (or standard input) on a database file
// talvo-sql --create-demo FILE [--scale N]   create the suite's demo database
// With the driver POSTGRESQL in the log-in settings (TALVO_DRIVER or DRIVER), FILE is
// a server's database, host[:port]/database: statements run there, and
// --create-demo installs the suite into that (empty) database with the demo data.
// Options: --user NAME (default: the log-in settings, TALVO_USER_NAME or the
// administrator's settings file; see db::ConnectionSettings).
#include "SqlConsole.h"
#include "StatementSplitter.h"

#include "suite/DemoGenerator.h"
#include "suite/SchemaVersion.h"
#include "suite/ServerDemo.h"
#include "suite/SuiteInstaller.h"

#include "db/ConnectionSettings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Exception.h"

#include "TalvoVersion.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// Filled by parseArguments. A non-empty error makes main print it and exit with 2 before a
// database is opened, but help and version are looked at first.
struct Arguments {
    QString file;
    QString user;
    QString driver = QStringLiteral("SQLITE");
    QStringList statements;
    bool createDemo = false;
    bool help = false;
    bool version = false;
    int scale = 1;
    QString error;
};

// Walks the list once, skipping the program name at index 0. The settings are read first, so
// --user replaces the stored user name, while the driver can come only from the settings or the
// default.
Arguments parseArguments(const QStringList& list)
{
    Arguments args;
    const db::ConnectionSettings settings = db::ConnectionSettings::load();
    args.user = settings.userName;
    // Trimming and upper case let the later comparisons with POSTGRESQL and SQLITE be exact: "
    // postgresql " becomes "POSTGRESQL".
    if (!settings.driverName.trimmed().isEmpty())
        args.driver = settings.driverName.trimmed().toUpper();
    for (int i = 1; i < list.size(); ++i) {
        const QString& arg = list.at(i);
        // Help and version return at once, so they work without a file and never reach the usage
        // check at the end.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            args.help = true;
            return args;
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            args.version = true;
            return args;
        } else if (arg == QLatin1String("--create-demo")) {
            args.createDemo = true;
        } else if ((arg == QLatin1String("--scale") || arg == QLatin1String("--user")) && i + 1 < list.size()) {
            // The extra ++i consumes the value, so the loop does not take it for a file or a
            // statement on its next turn.
            const QString value = list.at(++i);
            if (arg == QLatin1String("--user")) {
                args.user = value;
            } else {
                bool ok = false;
                // For "abc", or a number too large for int, toInt gives 0 and clears ok; "0" and
                // "-3" do parse but fail the lower bound.
                args.scale = value.toInt(&ok);
                if (!ok || args.scale < 1)
                    args.error = QStringLiteral("--scale espera um número inteiro positivo: %1").arg(value);
            }
        } else if (args.file.isEmpty() && !arg.startsWith(QLatin1String("--"))) {
            // The first free argument is the file and later ones are statements: "a.db Q1 Q2"
            // gives file a.db with Q1 and Q2. Once --create-demo has been seen, a second free
            // argument is an error instead.
            args.file = arg;
        } else if (!args.createDemo && !args.file.isEmpty()) {
            args.statements << arg;
        } else {
            args.error = QStringLiteral("argumento inesperado: %1").arg(arg);
        }
    }
    // The usage text appears only when no more specific message is already set.
    if (args.file.isEmpty() && args.error.isEmpty())
        args.error = QStringLiteral("uso: talvo-sql [--user NOME] ARQUIVO [INSTRUÇÃO ...] | "
                                    "talvo-sql --create-demo ARQUIVO [--scale N]");
    return args;
}

const char* const kHelp =
    "Uso: talvo-sql [--user NOME] ARQUIVO [INSTRUÇÃO ...]\n"
    "     talvo-sql --create-demo ARQUIVO [--scale N]\n"
    "Executa instruções SQL do dialeto Oracle num banco da suíte (sem instruções: lê a entrada padrão).\n"
    "\n"
    "Opções:\n"
    "  --user NOME      usuário do banco (padrão: TALVO_USER_NAME ou o arquivo de configuração)\n"
    "  --create-demo    cria o banco de demonstração da suíte em ARQUIVO\n"
    "  --scale N        tamanho do banco de demonstração (1 = o padrão; 100 = cerca de 100.000 solicitações)\n"
    "Com TALVO_DRIVER=POSTGRESQL, ARQUIVO é o banco de um servidor (servidor[:porta]/banco); --create-demo\n"
    "instala nele a suíte, como dono do banco (--user), com a senha das configurações de log-in.\n"
    "  -h, --help       mostra esta ajuda\n"
    "  -v, --version    mostra a versão\n";

// Lets exceptions from the generators pass to main, which prints them and exits with 1; the
// success line is therefore written only after creation has returned.
int createDemo(const Arguments& args, QTextStream& out, QTextStream& err)
{
    suite::DemoGenerator::Options options;
    options.scale = args.scale;
    // A missing role password is a warning, not an error: the demo is still created.
    options.rolePassword = qEnvironmentVariable(suite::DemoGenerator::kRolePasswordVariable);
    if (options.rolePassword.isEmpty())
        err << "Aviso: " << suite::DemoGenerator::kRolePasswordVariable << " não definida; o papel "
            << suite::DemoGenerator::kRole << " fica sem senha.\n";
    // Only POSTGRESQL leads to a server; with any other driver name, args.file is created as a
    // file. The password is loaded here because Arguments does not carry it.
    const auto counts = args.driver == QLatin1String("POSTGRESQL")
                            ? suite::ServerDemo(args.file, args.user, db::ConnectionSettings::load().password).create(options)
                            : suite::DemoGenerator(options).createFile(args.file);
    out << "Banco de demonstração criado: " << args.file << " (" << counts.materials << " materiais, "
        << counts.lots << " lotes, " << counts.requests << " solicitações)\n";
    return 0;
}

// A plain SQLite file opens without a user; the suite's database refuses the log-in,
// and then the one who left the user out is told where to give it.
void openAs(db::Database& database, const Arguments& args)
{
    try {
        database.open();
    } catch (const db::DbError& error) {
        // Only a connection failure with no user given gets the friendlier message. The bare throw
        // passes every other error on unchanged, so a refused log-in for a named user keeps its
        // own text.
        if (!args.user.isEmpty() || error.category() != db::ErrorCategory::Connection)
            throw;
        throw db::Exception(QStringLiteral("Nenhum usuário informado, e o banco %1 exige um: informe-o com a opção "
                                           "--user NOME, com %2.")
                                .arg(args.file, db::ConnectionSettings::userNameSources()));
    }
}

// The console is how an administrator looks inside any database, of any schema
// version: it says so when the version is not its own, and goes on.
void warnOfAnotherVersion(db::Database& database, const Arguments& args, QTextStream& err)
{
    // Only a DbError is swallowed here, so a failed version check does not stop the statements
    // that follow; other exceptions still reach main.
    try {
        const int version = suite::SchemaVersion::assumed(database);
        if (version != TALVO_SCHEMA_VERSION)
            err << "Aviso: " << suite::SchemaVersion::refusal(version, TALVO_SCHEMA_VERSION, args.file) << '\n';
    } catch (const db::DbError&) {
        // Not the suite's database, or its record unreadable: the console still opens it.
    }
}

// Sets the driver and parameters first, since open() uses them, then runs the statements from the
// command line or, when there are none, from standard input.
int runStatements(const Arguments& args, QTextStream& out, QTextStream& err)
{
    db::Database database(QStringLiteral("talvo_sql"));
    database.setDriverName(args.driver);
    database.params() << QStringLiteral("SERVER NAME=%1").arg(args.file);
    if (!args.user.isEmpty())
        database.params() << QStringLiteral("USER NAME=%1").arg(args.user);
    const QString password = db::ConnectionSettings::load().password;
    // SQLite is given no password even when the settings hold one.
    if (args.driver != QLatin1String("SQLITE") && !password.isEmpty())
        database.params() << QStringLiteral("PASSWORD=") + password;
    openAs(database, args);
    warnOfAnotherVersion(database, args, err);
    SqlConsole console(database, out, err);
    if (!args.statements.isEmpty()) {
        // The result of run is ignored on purpose of going on: a failed statement is counted by
        // the console and the next one still runs.
        for (const QString& statement : args.statements)
            console.run(StatementSplitter::normalize(statement));
    } else {
        QTextStream in(stdin);
        StatementSplitter splitter;
        // Each statement runs as soon as its last line is read, so output appears before the input
        // ends.
        for (QString line; in.readLineInto(&line);)
            for (const QString& statement : splitter.addLine(line))
                console.run(statement);
        // Input may end without a terminator. remainder() only trims, so normalize is still needed
        // to make that last statement ready like the others.
        if (!splitter.remainder().isEmpty())
            console.run(StatementSplitter::normalize(splitter.remainder()));
    }
    // One failure among many is enough for exit code 1.
    return console.failures() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before app.arguments() is called below.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const Arguments args = parseArguments(app.arguments());
    if (args.help || args.version) {
        // The help text is a plain char array with accented letters, so it is decoded explicitly
        // as UTF-8.
        out << (args.help ? QString::fromUtf8(kHelp) : QStringLiteral("talvo-sql %1\n").arg(QStringLiteral(TALVO_VERSION)));
        return 0;
    }
    if (!args.error.isEmpty()) {
        err << args.error << '\n';
        return 2;
    }
    // Runs before both paths, ahead of any database being opened; help and argument errors have
    // already returned.
    suite::SuiteInstaller::install();
    try {
        // Exit codes: 0 for success, 1 for a failed statement or an exception caught below, 2 for
        // bad arguments.
        return args.createDemo ? createDemo(args, out, err) : runStatements(args, out, err);
    } catch (const db::Exception& e) {
        err << e.message() << '\n';
    } catch (const std::exception& e) {
        err << e.what() << '\n';
    }
    return 1;
}
