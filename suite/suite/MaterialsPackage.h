#pragma once

#include <QVariant>
#include <QVariantList>

namespace db {
class SqliteConnection;
}

namespace suite {

// Stock and purchasing figures, computed from stock movements, purchase orders and
// requests:
//   talvo_mat.estoque_atual_almoxarifado(material, warehouse, date)
//   talvo_mat.saidas(material, from, to, company)
//   talvo_mat.custo_medio(material, date, company)
//   talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre(material, date, company)
//   talvo_mat.pkg_solicitacao_compra.quantidade_solicitacao(material, warehouse, company, date, year, number)
//   talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(material, date, company)
//   talvo_mat.pkg_ordem_compra.quantidade_pendente(material, company)
// A null material or date gives null; a company or warehouse of 0 (or null) means
// all of them, as the screens' DECODE(:x, 0, ...) conditions do. Periods are whole
// days: a date with a time of day counts its whole day.
class MaterialsPackage {
public:
    static void registerOn(db::SqliteConnection& connection);

    static QVariant stockOnHand(db::SqliteConnection& c, const QVariantList& args);
    static QVariant issues(db::SqliteConnection& c, const QVariantList& args);
    static QVariant averageCost(db::SqliteConnection& c, const QVariantList& args);
    static QVariant quarterlyAverageConsumption(db::SqliteConnection& c, const QVariantList& args);
    static QVariant pendingRequestQuantity(db::SqliteConnection& c, const QVariantList& args);
    static QVariant lastPurchasePrice(db::SqliteConnection& c, const QVariantList& args);
    static QVariant pendingOrderQuantity(db::SqliteConnection& c, const QVariantList& args);

private:
    static QVariant issuedBetween(db::SqliteConnection& c, qint64 material, double fromDay, double toDayEnd, qint64 company);
};

} // namespace suite
