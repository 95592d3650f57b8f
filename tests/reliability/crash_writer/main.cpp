// talvo_crash_writer DATABASE [--once]
// Saves lots of five requests each, as the lot screen does (the lot and its lines
// in one transaction, numbers from the suite's sequences), over and over until it
// is killed; with --once it saves one lot and exits. Prints "ready" once connected
// so the test kills it while saving, not while starting.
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
        database.setDriverName(QStringLiteral("SQLITE"));
        database.params() << QStringLiteral("SERVER NAME=%1").arg(args.at(1))
                          << QStringLiteral("USER NAME=%1").arg(QLatin1String(suite::DemoGenerator::kUserAll));
        database.open();
        const QVariant material = valueOf(database, QStringLiteral("SELECT MIN(codigo_material) FROM talvo_mat.material"));
        std::puts("ready");
        std::fflush(stdout);
        do
            saveLot(database, material);
        while (!args.contains(QStringLiteral("--once")));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "talvo_crash_writer: %s\n", error.what());
        return 1;
    }
}
