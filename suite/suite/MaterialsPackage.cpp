/*
 * Answers the stock and purchasing functions that SQL calls by their Oracle names, each with one
 * query on the SQLite file. registerOn ties each name to a static method; SQLite then hands the
 * call's arguments over as a list, which ServerArgs reads by position. A missing required argument
 * returns null before any query runs. Sums use the oracle_* SQL functions, so the connection must
 * have those as well.
 */
#include "suite/MaterialsPackage.h"

#include "suite/RawQuery.h"
#include "suite/ServerArgs.h"

#include "db/Decimal.h"
#include "db/sqlite/SqliteConnection.h"

namespace suite {

using db::SqliteConnection;

namespace {

// "All companies" (0) is passed on as 0 and tested in SQL as (?n = 0 OR column = ?n).
qint64 anyOrCode(const ServerArgs& args, int index)
{
    // Null has to become 0 here: with a null ?n both halves of that test would be null and no row
    // would match.
    return args.integer(index).value_or(0);
}

// The midnight that ends the day, meant for a strict "<". For a day starting at 2460000.5 it gives
// 2460001.5, so a movement at any hour of that day counts and one at the next midnight does not.
double endOfDay(double julian)
{
    return ServerArgs::dayStart(julian) + 1.0;
}

} // namespace

// The balance is summed from the movements: type 'E' adds and any other type subtracts, so an 'E'
// of 10 and an 'S' of 3 leave 7. Without movements the result is 0, not null.
QVariant MaterialsPackage::stockOnHand(SqliteConnection& c, const QVariantList& list)
{
    const ServerArgs args(list);
    const auto material = args.integer(0);
    const auto warehouse = args.integer(1);
    const auto date = args.julian(2);
    if (!material || !warehouse || !date)
        return {};
    return RawQuery::scalar(c.raw(), QStringLiteral(
        "SELECT ifnull(oracle_sum(CASE tipo WHEN 'E' THEN quantidade ELSE -quantidade END), 0)"
        "  FROM talvo_mat__movimento_estoque"
        " WHERE codigo_material = ?1 AND codigo_almoxarifado = ?2 AND data <= ?3"),
        {*material, *warehouse, *date});
}

// Shared by issues and quarterlyAverageConsumption. The period includes fromDay and excludes
// toDayEnd, so adjoining periods never count a movement twice. The company is read from the
// movement's warehouse, hence the join; a movement whose warehouse has no row is left out even
// when all companies are asked for. Nothing issued gives 0.
QVariant MaterialsPackage::issuedBetween(SqliteConnection& c, qint64 material, double fromDay, double toDayEnd,
                                         qint64 company)
{
    return RawQuery::scalar(c.raw(), QStringLiteral(
        "SELECT ifnull(oracle_sum(m.quantidade), 0)"
        "  FROM talvo_mat__movimento_estoque m"
        "  JOIN talvo_mat__almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado"
        " WHERE m.codigo_material = ?1 AND m.tipo = 'S'"
        "   AND m.data >= ?2 AND m.data < ?3"
        "   AND (?4 = 0 OR a.codigo_empresa = ?4)"),
        {material, fromDay, toDayEnd, company});
}

QVariant MaterialsPackage::issues(SqliteConnection& c, const QVariantList& list)
{
    const ServerArgs args(list);
    const auto material = args.integer(0);
    const auto from = args.julian(1);
    const auto to = args.julian(2);
    if (!material || !from || !to)
        return {};
    // Both ends are widened to whole days, so the same date as from and to covers that one day.
    return issuedBetween(c, *material, ServerArgs::dayStart(*from), endOfDay(*to), anyOrCode(args, 3));
}

QVariant MaterialsPackage::quarterlyAverageConsumption(SqliteConnection& c, const QVariantList& list)
{
    const ServerArgs args(list);
    const auto material = args.integer(0);
    const auto date = args.julian(1);
    if (!material || !date)
        return {};
    // The three whole calendar months before the month of the date.
    const double from = ServerArgs::monthStart(*date, -3);
    // The first day of the date's own month, left out by the "<" in issuedBetween. For 15 May the
    // period runs from 1 February up to, but not including, 1 May.
    const double to = ServerArgs::monthStart(*date, 0);
    const double total = issuedBetween(c, *material, from, to, anyOrCode(args, 2)).toDouble();
    // The divisor is 3 even if some of the months had no issues: 90 issued in one month alone
    // gives 30. The division is done in decimal and only its result goes back to a double.
    return db::Decimal::fromDouble(total).dividedBy(db::Decimal::fromInteger(3)).toDouble();
}

// Receipts of 10 at 2.00 and 30 at 4.00 give 140 / 40 = 3.50. Receipts without a price stay out of
// both sums, or their quantity would pull the cost down. The nullif turns a total quantity of 0
// into null, so the division never has a zero divisor.
QVariant MaterialsPackage::averageCost(SqliteConnection& c, const QVariantList& list)
{
    const ServerArgs args(list);
    const auto material = args.integer(0);
    const auto date = args.julian(1);
    if (!material || !date)
        return {};
    // Weighted by quantity over every priced receipt up to the date; no receipt, no
    // cost. Computed as Oracle's NUMBER is (the engine's oracle_* functions): a sum
    // of prices in binary would be off in its last digits.
    return RawQuery::scalar(c.raw(), QStringLiteral(
        "SELECT oracle_div(oracle_sum(oracle_mul(m.quantidade, m.valor_unitario)), nullif(oracle_sum(m.quantidade), 0))"
        "  FROM talvo_mat__movimento_estoque m"
        "  JOIN talvo_mat__almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado"
        " WHERE m.codigo_material = ?1 AND m.tipo = 'E' AND m.valor_unitario IS NOT NULL"
        "   AND m.data < ?2 AND (?3 = 0 OR a.codigo_empresa = ?3)"),
        {*material, endOfDay(*date), anyOrCode(args, 2)});
}

// Year and number (arguments 4 and 5) name the request to leave out. They are compared with IS
// because it yields true or false even for null: with "=", a null year or number could make the
// NOT null and drop rows that should count. When both are null, only a row whose own year and
// number are both null is left out.
QVariant MaterialsPackage::pendingRequestQuantity(SqliteConnection& c, const QVariantList& list)
{
    const ServerArgs args(list);
    const auto material = args.integer(0);
    const auto date = args.julian(3);
    if (!material || !date)
        return {};
    // Other requests still waiting for purchasing: approved or awaiting approval,
    // not taken by a purchase item, not written off, dated up to the date.
    return RawQuery::scalar(c.raw(), QStringLiteral(
        "SELECT ifnull(oracle_sum(s.quantidade), 0)"
        "  FROM talvo_mat__solicitacao_compra s"
        " WHERE s.codigo_material = ?1"
        "   AND (?2 = 0 OR s.codigo_almoxarifado = ?2)"
        "   AND (?3 = 0 OR s.codigo_empresa = ?3)"
        "   AND s.data < ?4"
        "   AND s.aprovado IN ('S', 'P')"
        "   AND s.id_item_compra IS NULL"
        "   AND s.data_baixa IS NULL"
        "   AND NOT (s.ano_solicitacao IS ?5 AND s.numero_solicitacao IS ?6)"),
        {*material, anyOrCode(args, 1), anyOrCode(args, 2), endOfDay(*date),
         args.integer(4) ? QVariant(*args.integer(4)) : QVariant(),
         args.integer(5) ? QVariant(*args.integer(5)) : QVariant()});
}

// The order by decides between orders issued at the same moment: the higher year, then number,
// then item sequence wins, so the answer doesn't depend on how rows are stored. Orders with
// situacao 'C' are passed over, and so are those where it is null, since null <> 'C' is not true.
QVariant MaterialsPackage::lastPurchasePrice(SqliteConnection& c, const QVariantList& list)
{
    const ServerArgs args(list);
    const auto material = args.integer(0);
    const auto date = args.julian(1);
    if (!material || !date)
        return {};
    return RawQuery::scalar(c.raw(), QStringLiteral(
        "SELECT i.valor_unitario"
        "  FROM talvo_mat__item_ordem_compra i"
        "  JOIN talvo_mat__ordem_compra o"
        "    ON o.ano_ordem_compra = i.ano_ordem_compra AND o.numero_ordem_compra = i.numero_ordem_compra"
        " WHERE i.codigo_material = ?1 AND o.situacao <> 'C'"
        "   AND o.data_emissao < ?2 AND (?3 = 0 OR o.codigo_empresa = ?3)"
        " ORDER BY o.data_emissao DESC, o.ano_ordem_compra DESC, o.numero_ordem_compra DESC, i.sequencia DESC"
        " LIMIT 1"),
        {*material, endOfDay(*date), anyOrCode(args, 2)});
}

// Adds what is still to come on orders with situacao 'A'. Items received in full or in excess are
// left out, so an excess can't offset another item: 10 ordered with 4 received, and 5 ordered with
// 8 received, give 6 and not 3. No date is taken, and nothing pending gives 0.
QVariant MaterialsPackage::pendingOrderQuantity(SqliteConnection& c, const QVariantList& list)
{
    const ServerArgs args(list);
    const auto material = args.integer(0);
    if (!material)
        return {};
    return RawQuery::scalar(c.raw(), QStringLiteral(
        "SELECT ifnull(oracle_sum(oracle_sub(i.quantidade, i.quantidade_recebida)), 0)"
        "  FROM talvo_mat__item_ordem_compra i"
        "  JOIN talvo_mat__ordem_compra o"
        "    ON o.ano_ordem_compra = i.ano_ordem_compra AND o.numero_ordem_compra = i.numero_ordem_compra"
        " WHERE i.codigo_material = ?1 AND o.situacao = 'A'"
        "   AND i.quantidade > i.quantidade_recebida"
        "   AND (?2 = 0 OR o.codigo_empresa = ?2)"),
        {*material, anyOrCode(args, 1)});
}

// SQLite keeps functions per connection, so this is needed on each connection that runs such SQL.
// The number beside each name is its argument count and must cover the positions the method reads:
// quantidade_solicitacao takes 6 because its method reads up to index 5.
void MaterialsPackage::registerOn(SqliteConnection& connection)
{
    connection.registerFunction(QStringLiteral("talvo_mat.estoque_atual_almoxarifado"), 3, &stockOnHand);
    connection.registerFunction(QStringLiteral("talvo_mat.saidas"), 4, &issues);
    connection.registerFunction(QStringLiteral("talvo_mat.custo_medio"), 3, &averageCost);
    connection.registerFunction(QStringLiteral("talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre"), 3,
                                &quarterlyAverageConsumption);
    connection.registerFunction(QStringLiteral("talvo_mat.pkg_solicitacao_compra.quantidade_solicitacao"), 6,
                                &pendingRequestQuantity);
    connection.registerFunction(QStringLiteral("talvo_mat.pkg_solicitacao_compra.valor_ultima_compra"), 3,
                                &lastPurchasePrice);
    connection.registerFunction(QStringLiteral("talvo_mat.pkg_ordem_compra.quantidade_pendente"), 2,
                                &pendingOrderQuantity);
}

} // namespace suite
