// talvo_crash_writer DATABASE [--once | --count N]
// Saves lots of five requests each, as the lot screen does (the lot and its lines
// in one transaction, numbers from the suite's sequences), over and over until it
// is killed; with --once it saves one lot, with --count N that many, and exits.
// Prints "ready" once connected so the test kills it while saving, not while
// starting, and "saved N" at the end. With TALVO_DRIVER=POSTGRESQL, DATABASE is a
// server's database (host:port/database) and TALVO_USER_NAME the user: several
// writers at once are several workstations saving against one server.
#include "db/ConnectionSettings.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "suite/DemoGenerator.h"
#include "suite/SuiteInstaller.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kLinesPerLot = 5;

QVariant valueOf(db::Database& database, const QString& sql)
{
    db::Query query(database.connectionName());
    query.sql().setText(sql);
    query.open();
    return query.field(0).value();
}

void exec(db::Database& database, const QString& sql, const QVariantMap& params)
{
    db::Query query(database.connectionName());
    query.sql().setText(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.paramByName(it.key()).setValue(it.value());
    query.execSql();
}

void saveLot(db::Database& database, const QVariant& material)
{
    db::Transaction transaction(database);
    const QVariant lot = valueOf(database, QStringLiteral("SELECT talvo_mat.SQ_SOLICITACAO_LOTE.NEXTVAL FROM DUAL"));
    exec(database,
         QStringLiteral("INSERT INTO talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao, "
                        "descricao) VALUES (:lote, 1, SYSDATE, 'crash ' || :lote)"),
         {{QStringLiteral("lote"), lot}});
    for (int line = 1; line <= kLinesPerLot; ++line) {
        const QVariant number = valueOf(database, QStringLiteral("SELECT talvo_mat.SQ_SOLICITACAO_COMPRA.NEXTVAL FROM DUAL"));
        exec(database,
             QStringLiteral("INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, "
                            "id_solicitacao_lote, codigo_empresa, data, origem, codigo_material, quantidade) "
                            "VALUES (2026, :numero, :lote, 1, SYSDATE, 'L', :material, :quantidade)"),
             {{QStringLiteral("numero"), number}, {QStringLiteral("lote"), lot},
              {QStringLiteral("material"), material}, {QStringLiteral("quantidade"), line}});
    }
    transaction.commit();
}

// -1: until killed.
int lotsToSave(const QStringList& args)
{
    if (args.contains(QStringLiteral("--once")))
        return 1;
    const int at = int(args.indexOf(QStringLiteral("--count")));
    return at > 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : -1;
}

void connect(db::Database& database, const QString& where)
{
    const db::ConnectionSettings settings = db::ConnectionSettings::load();
    const QString driver = settings.driverName.isEmpty() ? QStringLiteral("SQLITE") : settings.driverName.toUpper();
    const QString user = settings.userName.isEmpty() ? QLatin1String(suite::DemoGenerator::kUserAll) : settings.userName;
    database.setDriverName(driver);
    database.params() << QStringLiteral("SERVER NAME=%1").arg(where) << QStringLiteral("USER NAME=%1").arg(user);
    if (!settings.password.isEmpty())
        database.params() << QStringLiteral("PASSWORD=") + settings.password;
    database.open();
    // A server takes writes only from a session with the suite's role enabled.
    if (driver != QLatin1String("SQLITE"))
        exec(database, db::ConnectionSettings::setRoleStatement(QLatin1String(suite::DemoGenerator::kRole), settings.rolePassword), {});
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    try {
        suite::SuiteInstaller::install();
        db::Database database(QStringLiteral("crash_writer"));
        connect(database, args.at(1));
        const QVariant material = valueOf(database, QStringLiteral("SELECT MIN(codigo_material) FROM talvo_mat.material"));
        std::puts("ready");
        std::fflush(stdout);
        const int lots = lotsToSave(args);
        int saved = 0;
        while (lots < 0 || saved < lots) {
            saveLot(database, material);
            ++saved;
        }
        std::printf("saved %d\n", saved);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "talvo_crash_writer: %s\n", error.what());
        return 1;
    }
}
