/*
 * Carries out the parsed command and turns its outcome into an exit code: creating and upgrading
 * end with 0, options refused by create or a failed health check with 1, and no command at all
 * with 2. The constructor gathers the target from the arguments, and run() picks the method.
 * Creating goes straight to the suite's generators, while upgrade, check, import and export first
 * pass through openSuite(), which throws for anything it can't recognise as a suite database.
 */
#include "AdminCommands.h"

#include "DataCommands.h"
#include "ProgressBar.h"

#include "suite/DemoGenerator.h"
#include "suite/EmptySuite.h"
#include "suite/HealthCheck.h"
#include "suite/SchemaCatalog.h"
#include "suite/SchemaUpgrade.h"
#include "suite/ServerDemo.h"
#include "suite/SuiteInstaller.h"
#include "suite/SuiteTexts.h"

#include "db/ConnectionSettings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Exception.h"
#include "db/sqlite/SqliteConnection.h"

#include <QFileInfo>
#include <QUuid>

using suite::SuiteTexts;

AdminCommands::AdminCommands(const AdminArguments& args, QTextStream& out, QTextStream& err)
    : m_args(args), m_out(out), m_err(err)
{
    m_target.name = args.target;
    m_target.onServer = args.onServer;
    m_target.user = args.user;
    // Only a server needs the password, so the settings are loaded here just for that case.
    if (args.onServer)
        m_target.password = db::ConnectionSettings::load().password;
}

int AdminCommands::run()
{
    switch (m_args.command) {
    case AdminArguments::Command::Create:
        return m_args.demo ? createDemo() : create();
    case AdminArguments::Command::Upgrade:
        return upgrade();
    case AdminArguments::Command::Check:
        return check();
    case AdminArguments::Command::Import:
        // The temporary pointer from openSuite() lives until the whole statement is done, so the
        // database stays open while importFile() works and is released before run() returns.
        return DataCommands(m_args, m_out, m_err).importFile(*openSuite());
    case AdminArguments::Command::Export:
        return DataCommands(m_args, m_out, m_err).exportFile(*openSuite());
    case AdminArguments::Command::Template:
        return DataCommands(m_args, m_out, m_err).writeTemplate();
    case AdminArguments::Command::None:
        break;
    }
    return 2;
}

// An unset variable only draws a warning on the error stream; the empty password is returned and
// creation goes on.
QString AdminCommands::rolePassword()
{
    const QString password = qEnvironmentVariable(suite::DemoGenerator::kRolePasswordVariable);
    if (password.isEmpty())
        m_err << SuiteTexts::pick("Aviso: TALVO_ROLE_PASSWORD não definida; o papel TALVO_USER fica sem senha.\n",
                                  "Aviso: TALVO_ROLE_PASSWORD no definida; el rol TALVO_USER queda sin contraseña.\n",
                                  "Warning: TALVO_ROLE_PASSWORD is not set; the role TALVO_USER has no password.\n");
    return password;
}

int AdminCommands::create()
{
    suite::EmptySuite::Options options;
    options.companyCode = m_args.companyCode;
    options.companyName = m_args.companyName;
    options.adminUser = m_args.adminUser;
    // Every fault of the options first, before the role password is even looked at.
    const QStringList problems = suite::EmptySuite(options).problems();
    if (!problems.isEmpty()) {
        m_err << problems.join(QLatin1Char('\n')) << '\n';
        return 1;
    }
    options.rolePassword = rolePassword();
    // Built anew because the one above was made before the options had the role password.
    const suite::EmptySuite suite(options);
    ProgressBar progress;
    progress.show(0, 1, SuiteTexts::pick("criando", "creando", "creating"));
    if (m_target.onServer)
        suite.createOnServer(m_target);
    else
        suite.createFile(m_target.name);
    progress.finish();
    m_out << SuiteTexts::pick("Suíte criada: %1 (empresa %2 %3, administrador %4, versão %5 do esquema)\n",
                              "Suite creada: %1 (empresa %2 %3, administrador %4, versión %5 del esquema)\n",
                              "Suite created: %1 (company %2 %3, administrator %4, schema version %5)\n")
                 .arg(m_target.name)
                 .arg(options.companyCode)
                 .arg(options.companyName.trimmed(), options.adminUser.trimmed().toUpper())
                 .arg(suite::SchemaSteps::program().latest());
    return 0;
}

int AdminCommands::createDemo()
{
    suite::DemoGenerator::Options options;
    options.scale = m_args.scale;
    options.rolePassword = rolePassword();
    ProgressBar progress;
    progress.show(0, 1, SuiteTexts::pick("criando a demonstração", "creando la demostración", "creating the demo"));
    // Both generators must return the same type of counts, as one variable holds either result.
    const auto counts = m_target.onServer
                            ? suite::ServerDemo(m_target.name, m_target.user, m_target.password).create(options)
                            : suite::DemoGenerator(options).createFile(m_target.name);
    progress.finish();
    m_out << SuiteTexts::pick("Banco de demonstração criado: %1 (%2 materiais, %3 lotes, %4 solicitações)\n",
                              "Base de demostración creada: %1 (%2 materiales, %3 lotes, %4 solicitudes)\n",
                              "Demo database created: %1 (%2 materials, %3 lots, %4 requests)\n")
                 .arg(m_target.name)
                 .arg(counts.materials)
                 .arg(counts.lots)
                 .arg(counts.requests);
    return 0;
}

std::unique_ptr<db::Database> AdminCommands::openSuite()
{
    // Tested before opening, since SQLite by default creates a missing file, and a mistyped path
    // would leave an empty one behind.
    if (!m_target.onServer && !QFileInfo(m_target.name).isFile())
        throw db::Exception(SuiteTexts::pick("Banco de dados não encontrado: %1", "Base de datos no encontrada: %1",
                                             "Database not found: %1")
                                .arg(m_target.name));
    // A fresh UUID in the name keeps connections opened by separate calls from clashing.
    auto database = std::make_unique<db::Database>(
        QStringLiteral("talvo_admin_%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    m_target.configure(*database);
    database->open();
    const QString notSuite = SuiteTexts::pick("%1 não é um banco da suíte; nada foi alterado.",
                                              "%1 no es una base de la suite; no se cambió nada.",
                                              "%1 is not a suite database; nothing was changed.")
                                 .arg(m_target.name);
    // The cast gives null on a server, which skips this block and is judged by the column test
    // alone. For a file, the suite test comes before the two registrations, so these run only on a
    // database that has passed it.
    if (auto* file = dynamic_cast<db::SqliteConnection*>(&database->native())) {
        try {
            if (!suite::SuiteInstaller::isSuiteDatabase(file->raw()))
                throw db::Exception(notSuite);
        } catch (const db::DbError& error) {  // not SQLite at all
            // A file that can't be read as a database gets the same refusal, with the database
            // error in brackets behind it.
            throw db::Exception(notSuite + QStringLiteral(" (") + error.message() + QLatin1Char(')'));
        }
        suite::SuiteInstaller::registerSchemas(*file);
        suite::SuiteInstaller::registerServerSide(*file);
    }
    // Applies to files and servers alike: a database for which the catalog lists no columns is
    // refused.
    if (suite::SchemaCatalog::columns(*database).isEmpty())
        throw db::Exception(notSuite);
    return database;
}

int AdminCommands::upgrade()
{
    const auto database = openSuite();
    suite::SchemaUpgrade upgrade(*database, suite::SchemaSteps::program());
    ProgressBar progress;
    // The path is given for a file only; a server passes an empty string in its place.
    const QStringList done = upgrade.run(m_target.onServer ? QString() : m_target.name,
                                         [&progress](int step, int steps, const QString& description) {
                                             // The bar counts steps already done, while step is
                                             // the one starting: step 1 of 3 is drawn as 0 of 3.
                                             progress.show(step - 1, steps, description);
                                         });
    progress.finish();
    for (const QString& line : done)
        m_out << line << '\n';
    return 0;
}

int AdminCommands::check()
{
    const auto database = openSuite();
    ProgressBar progress;
    const QList<suite::HealthCheck::Item> items =
        suite::HealthCheck(*database, suite::SchemaSteps::program()).run([&progress](int done, int total, const QString& name) {
            progress.show(done, total, name);
        });
    progress.finish();
    for (const auto& item : items) {
        if (item.problems.isEmpty()) {
            m_out << SuiteTexts::pick("OK     %1\n", "OK     %1\n", "OK     %1\n").arg(item.name);
            continue;
        }
        // An item with two problems takes three lines: its name, then each problem indented below
        // it.
        m_out << SuiteTexts::pick("FALHA  %1\n", "FALLA  %1\n", "FAILED %1\n").arg(item.name);
        for (const QString& problem : item.problems)
            m_out << QStringLiteral("       ") << problem << '\n';
    }
    // The exit code lets a script tell the result without reading the report.
    return suite::HealthCheck::healthy(items) ? 0 : 1;
}
