// Each stock, purchasing and ledger function on a small data set whose answers are
// worked out by hand in the comments.
#include "SuiteSql.h"
#include "support/SuiteFixture.h"

#include "db/Database.h"
#include "db/Julian.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// Gives a moment as the Julian number that the native inserts below put straight into the date
// columns. The hour defaults to midnight, so a row dated day(2025, 6, 1) lies at the very start of
// that day.
double day(int y, int m, int d, int hour = 0)
{
    return db::toJulian(QDateTime(QDate(y, m, d), QTime(hour, 0)));
}

// The same moment as day() gives, but as a QDateTime for binding to a function's parameter. Keep
// the two in step: a row from day() and a bound from at() with the same arguments must mean the
// same instant.
QVariant at(int y, int m, int d, int hour = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hour, 0));
}

// Holds one data set shared by all cases. It is built once and the cases only select from it, so
// they can run in any order; a case that wrote would upset the sums of the others.
class ServerFunctionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without demo data the totals for material 9001 come only from the rows added below. The
        // ledger accounts used by the possui_filhos cases are not added here, so they must come
        // with the fixture itself.
        s_suite = new SuiteFixture(SuiteFixture::Options{.demoData = false});
        addMaterials();
        addMovements();
        addOrders();
        addRequests();
        // The connection has to outlive this method, so it is released from its smart pointer and
        // TearDownTestSuite deletes it.
        s_database = s_suite->open().release();
    }

    static void TearDownTestSuite()
    {
        // The connection goes before the fixture that opened it.
        delete s_database;
        delete s_suite;
    }

    static void addMaterials()
    {
        // 9001 carries nearly all the data. 9002 appears in one order item only, and 9003 has no
        // movements or orders, so it gives the zero of PendingOrdersNone.
        for (int code : {9001, 9002, 9003})
            s_suite->execNative(QStringLiteral("INSERT INTO talvo_mat__material (codigo_material, nome, codigo_familia,"
                                               " codigo_grupo, codigo_almoxarifado, codigo_unidade_medida)"
                                               " VALUES (?1, 'MATERIAL DE TESTE', 1, 1, 1, 'UN')"),
                                {code});
    }

    // Warehouses 1 and 2 belong to company 1, warehouse 4 to company 2.
    static void addMovements()
    {
        // Type E adds to stock and S takes from it; only receipts have a price. The balances end
        // at 88 in warehouse 1, 3 in warehouse 2 and 0 in warehouse 4. The price of 99 in company
        // 2 stands far from the others, so letting it into company 1's average would lift 12.0625
        // to about 14.18.
        const struct {
            int warehouse;
            double date;
            const char* type;
            double quantity;
            QVariant price;
        } movements[] = {
            {1, day(2025, 3, 5), "E", 100, 10.0}, {1, day(2025, 4, 10), "S", 30, {}},
            {1, day(2025, 5, 20, 15), "S", 12, {}}, {1, day(2025, 6, 1), "E", 50, 16.0},
            {1, day(2025, 6, 10), "S", 20, {}},     {2, day(2025, 6, 2), "E", 10, 13.0},
            {2, day(2025, 6, 3), "S", 7, {}},       {4, day(2025, 6, 2), "E", 4, 99.0},
            {4, day(2025, 6, 3), "S", 4, {}},
        };
        // Numbers the movements from 1 in list order.
        int id = 1;
        for (const auto& m : movements)
            s_suite->execNative(QStringLiteral("INSERT INTO talvo_mat__movimento_estoque VALUES (?1, 9001, ?2, ?3, ?4, ?5, ?6)"),
                                {id++, m.warehouse, m.date, QString::fromLatin1(m.type), m.quantity, m.price});
    }

    static void addOrders()
    {
        // Values after the year: order number, company, date, status.
        const QString order = QStringLiteral("INSERT INTO talvo_mat__ordem_compra VALUES (2025, ?1, ?2, ?3, ?4)");
        // Values after the year: order number, item number, material, quantity ordered, quantity
        // received, unit price. Pending is ordered less received.
        const QString item = QStringLiteral("INSERT INTO talvo_mat__item_ordem_compra VALUES (2025, ?1, ?2, ?3, ?4, ?5, ?6)");
        s_suite->execNative(order, {501, 1, day(2025, 5, 2), QStringLiteral("E")});
        // Received in full, so nothing is pending; its price of 9.5 is the latest one up to 4
        // June.
        s_suite->execNative(item, {501, 1, 9001, 100.0, 100.0, 9.5});
        s_suite->execNative(order, {502, 1, day(2025, 6, 5), QStringLiteral("A")});
        s_suite->execNative(item, {502, 1, 9001, 40.0, 10.0, 11.25});
        // An item of another material in the same order: summing by order instead of by material
        // would give 35 for 9001, not 30.
        s_suite->execNative(item, {502, 2, 9002, 5.0, 0.0, 3.0});
        s_suite->execNative(order, {503, 1, day(2025, 6, 7), QStringLiteral("C")});
        // Dated after order 502 on purpose: if cancelled orders counted, company 1's last price
        // would be 99 and its pending quantity 40.
        s_suite->execNative(item, {503, 1, 9001, 10.0, 0.0, 99.0});
        s_suite->execNative(order, {504, 2, day(2025, 6, 8), QStringLiteral("A")});
        // The newest order of all, in company 2. It decides the last price, 12, only when the
        // company is 0, and raises the pending total from 30 to 38.
        s_suite->execNative(item, {504, 1, 9001, 8.0, 0.0, 12.0});
    }

    static void addRequests()
    {
        // Requests 1 and 2 are the plain pending ones; each later row differs from them in at
        // least one respect that a filter must notice. The quantities all differ, so a wrong total
        // helps to show which row was let in or left out.
        const struct {
            int number, company, warehouse;
            double date, quantity;
            QVariant approval, item, writeOff;
        } requests[] = {
            {1, 1, 1, day(2025, 6, 1), 5, QStringLiteral("S"), {}, {}},
            {2, 1, 1, day(2025, 6, 2), 7, QStringLiteral("P"), {}, {}},
            {3, 1, 1, day(2025, 6, 3), 11, QStringLiteral("N"), {}, {}},
            {4, 1, 1, day(2025, 6, 4), 13, QStringLiteral("S"), 77, {}},
            {5, 1, 1, day(2025, 6, 5), 17, QStringLiteral("S"), {}, day(2025, 6, 6)},
            {6, 1, 2, day(2025, 6, 6), 19, QStringLiteral("P"), {}, {}},
            {7, 1, 1, day(2025, 6, 20), 23, QStringLiteral("S"), {}, {}},
            {8, 1, 1, day(2025, 6, 10), 29, {}, {}, {}},
            {9, 2, 4, day(2025, 6, 1), 31, QStringLiteral("S"), {}, {}},
        };
        // Year 2025 and material 9001 are fixed in the statement, so the request number alone
        // tells the rows apart.
        for (const auto& r : requests)
            s_suite->execNative(QStringLiteral("INSERT INTO talvo_mat__solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                                               " codigo_empresa, codigo_almoxarifado, data, codigo_material, quantidade,"
                                               " aprovado, id_item_compra, data_baixa) VALUES (2025, ?1, ?2, ?3, ?4, 9001, ?5, ?6, ?7, ?8)"),
                                {r.number, r.company, r.warehouse, r.date, r.quantity, r.approval, r.item, r.writeOff});
    }

    // Evaluates one expression through the engine, with its parameters bound by name. It finds the
    // connection by the name Data_Base, not through s_database, so that connection must be open
    // before the first case runs.
    static QVariant call(const QString& expression, const QVariantMap& params = {})
    {
        return SuiteSql::value(QStringLiteral("Data_Base"), QStringLiteral("select %1 v from dual").arg(expression), params);
    }

    static SuiteFixture* s_suite;
    static db::Database* s_database;
};

SuiteFixture* ServerFunctionsTest::s_suite = nullptr;
db::Database* ServerFunctionsTest::s_database = nullptr;

// One call and its answer. The keys of params must match the names after the colons in expression.
struct FunctionCase {
    const char* name;
    const char* expression;
    QVariantMap params;
    QVariant expected;  // invalid: null expected
};

// GoogleTest finds this overload by argument type, so it must stay in the namespace of
// FunctionCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const FunctionCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture derives from plain Test, so the parameter interface is mixed in separately.
class ServerFunctionValues : public ServerFunctionsTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(ServerFunctionValues, ComputeFromTheRecords)
{
    const FunctionCase& c = GetParam();
    const QVariant result = call(QString::fromLatin1(c.expression), c.params);
    if (!c.expected.isValid()) {
        EXPECT_TRUE(result.isNull()) << result.toString().toStdString();
        return;
    }
    // Stops the case here, because a null converts to 0.0 and would otherwise pass where 0 is
    // expected, as in StockUnknownMaterial.
    ASSERT_FALSE(result.isNull());
    // The tolerance is for quotients such as 2326 / 164, which have no exact binary form.
    EXPECT_NEAR(result.toDouble(), c.expected.toDouble(), 1e-9);
}

// Counts movements up to the exact moment :d, hour included.
const char* const kStock = "talvo_mat.estoque_atual_almoxarifado(:m, :a, :d)";
// Both days are included, the last up to its end. Here and in the constants below, :e = 0 means
// all companies.
const char* const kIssues = "talvo_mat.saidas(:m, :d1, :d2, :e)";
// Averages the three calendar months before the month of :d and always divides by three. For 15
// June that is March to May, 42 / 3 = 14: March counts although it had no issues, and the issue of
// 10 June does not.
const char* const kQuarter = "talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre(:m, :d, :e)";
// Weights receipt prices by quantity up to :d; issues do not change the average, and with no
// receipt yet the result is null.
const char* const kCost = "talvo_mat.custo_medio(:m, :d, :e)";
const char* const kLastPrice = "talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(:m, :d, :e)";
const char* const kPendingOrders = "talvo_mat.pkg_ordem_compra.quantidade_pendente(:m, :e)";
// :a = 0 means any warehouse. :y and :n name a request to leave out; null, or a key that matches
// none, leaves nothing out. With number 99 the sum is 5 + 7 + 19 = 31, and with everything open to
// 30 June it is 5 + 7 + 19 + 23 + 31 = 85.
const char* const kPendingRequests = "talvo_mat.pkg_solicitacao_compra.quantidade_solicitacao(:m, :a, :e, :d, :y, :n)";

// Each case's name becomes part of its test name, so it must be unique and made of letters and
// digits. QVariant() among the parameters binds a null; as the last field it expects one.
INSTANTIATE_TEST_SUITE_P(
    HandWorked, ServerFunctionValues,
    ::testing::Values(
        // 100 - 30 - 12 + 50 - 20
        FunctionCase{"StockNow", kStock, {{"m", 9001}, {"a", 1}, {"d", at(2025, 6, 15)}}, 88},
        FunctionCase{"StockEndOfMay", kStock, {{"m", 9001}, {"a", 1}, {"d", at(2025, 5, 31)}}, 58},
        // the issue of 20 May at 15:00 has not happened at noon
        FunctionCase{"StockAtNoon", kStock, {{"m", 9001}, {"a", 1}, {"d", at(2025, 5, 20, 12)}}, 70},
        FunctionCase{"StockOtherWarehouse", kStock, {{"m", 9001}, {"a", 2}, {"d", at(2025, 6, 15)}}, 3},
        FunctionCase{"StockUnknownMaterial", kStock, {{"m", 1}, {"a", 1}, {"d", at(2025, 6, 15)}}, 0},
        FunctionCase{"StockNullMaterial", kStock, {{"m", QVariant()}, {"a", 1}, {"d", at(2025, 6, 15)}}, QVariant()},
        // 20 in warehouse 1 and 7 in warehouse 2, both company 1
        FunctionCase{"IssuesCompany1", kIssues, {{"m", 9001}, {"d1", at(2025, 6, 1)}, {"d2", at(2025, 6, 15)}, {"e", 1}}, 27},
        FunctionCase{"IssuesCompany2", kIssues, {{"m", 9001}, {"d1", at(2025, 6, 1)}, {"d2", at(2025, 6, 15)}, {"e", 2}}, 4},
        FunctionCase{"IssuesAllCompanies", kIssues, {{"m", 9001}, {"d1", at(2025, 6, 1)}, {"d2", at(2025, 6, 15)}, {"e", 0}}, 31},
        // the last day counts whole: 12 issued at 15:00 on 20 May
        FunctionCase{"IssuesLastDayWhole", kIssues, {{"m", 9001}, {"d1", at(2025, 5, 1)}, {"d2", at(2025, 5, 20)}, {"e", 1}}, 12},
        FunctionCase{"IssuesNullDate", kIssues, {{"m", 9001}, {"d1", QVariant()}, {"d2", at(2025, 5, 20)}, {"e", 1}}, QVariant()},
        // April 30 + May 12 + June 27 = 69, over three months
        FunctionCase{"QuarterJuly", kQuarter, {{"m", 9001}, {"d", at(2025, 7, 10)}, {"e", 1}}, 23},
        // March 0 + April 30 + May 12 = 42
        FunctionCase{"QuarterJune", kQuarter, {{"m", 9001}, {"d", at(2025, 6, 15)}, {"e", 1}}, 14},
        // (100*10 + 50*16 + 10*13) / 160
        FunctionCase{"CostCompany1", kCost, {{"m", 9001}, {"d", at(2025, 6, 15)}, {"e", 1}}, 12.0625},
        FunctionCase{"CostBeforeSecondReceipt", kCost, {{"m", 9001}, {"d", at(2025, 5, 31)}, {"e", 1}}, 10},
        FunctionCase{"CostAllCompanies", kCost, {{"m", 9001}, {"d", at(2025, 6, 15)}, {"e", 0}}, 2326.0 / 164.0},
        FunctionCase{"CostNoReceipt", kCost, {{"m", 9001}, {"d", at(2025, 3, 1)}, {"e", 1}}, QVariant()},
        // order 502 of 5 June; the cancelled 503 does not count
        FunctionCase{"LastPrice", kLastPrice, {{"m", 9001}, {"d", at(2025, 6, 15)}, {"e", 1}}, 11.25},
        FunctionCase{"LastPriceEarlier", kLastPrice, {{"m", 9001}, {"d", at(2025, 6, 4)}, {"e", 1}}, 9.5},
        FunctionCase{"LastPriceNone", kLastPrice, {{"m", 9001}, {"d", at(2025, 5, 1)}, {"e", 1}}, QVariant()},
        FunctionCase{"LastPriceAllCompanies", kLastPrice, {{"m", 9001}, {"d", at(2025, 6, 15)}, {"e", 0}}, 12},
        // open orders only: 40 - 10 in company 1, 8 in company 2
        FunctionCase{"PendingOrders1", kPendingOrders, {{"m", 9001}, {"e", 1}}, 30},
        FunctionCase{"PendingOrdersAll", kPendingOrders, {{"m", 9001}, {"e", 0}}, 38},
        FunctionCase{"PendingOrdersOther", kPendingOrders, {{"m", 9002}, {"e", 1}}, 5},
        FunctionCase{"PendingOrdersNone", kPendingOrders, {{"m", 9003}, {"e", 1}}, 0},
        // requests 1 (itself, left out) and 2; 3 not approved, 4 bought, 5 written
        // off, 6 other warehouse, 7 later, 8 incomplete, 9 other company
        FunctionCase{"PendingRequestsOthers", kPendingRequests,
                     {{"m", 9001}, {"a", 1}, {"e", 1}, {"d", at(2025, 6, 15)}, {"y", 2025}, {"n", 1}}, 7},
        FunctionCase{"PendingRequestsNoKey", kPendingRequests,
                     {{"m", 9001}, {"a", 1}, {"e", 1}, {"d", at(2025, 6, 15)}, {"y", QVariant()}, {"n", QVariant()}}, 12},
        FunctionCase{"PendingRequestsAnyWarehouse", kPendingRequests,
                     {{"m", 9001}, {"a", 0}, {"e", 1}, {"d", at(2025, 6, 15)}, {"y", 2025}, {"n", 99}}, 31},
        FunctionCase{"PendingRequestsEverything", kPendingRequests,
                     {{"m", 9001}, {"a", 0}, {"e", 0}, {"d", at(2025, 6, 30)}, {"y", 0}, {"n", 0}}, 85},
        // ledger tree of company 1: 100003 is the expenses root, 103101 a leaf under it
        FunctionCase{"BranchAccount", "talvo_fis.pkg_conta_contabil.possui_filhos(:k)", {{"k", 100003}}, 1},
        FunctionCase{"LeafAccount", "talvo_fis.pkg_conta_contabil.possui_filhos(:k)", {{"k", 103101}}, 0},
        FunctionCase{"UnknownAccount", "talvo_fis.pkg_conta_contabil.possui_filhos(:k)", {{"k", 42}}, 0},
        FunctionCase{"NullAccount", "talvo_fis.pkg_conta_contabil.possui_filhos(:k)", {{"k", QVariant()}}, QVariant()}),
    [](const ::testing::TestParamInfo<FunctionCase>& info) { return std::string(info.param.name); });

} // namespace
