// The list of the other open requests for a material, on the demo database with
// a set of requests of one material around a request dated 10/03/2026: which are
// listed with settling in use and without it, in what order and with what
// quantity, the footer's sum, the tool bar, the languages, and the list opened
// from the request form (and released also when filling it fails).
#include "support/ExportedGrid.h"
#include "RequestFormFixture.h"

#include "purchasing/pending/TF_SolicitacoesPendentes.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FaultHook.h"
#include "db/Field.h"
#include "db/Julian.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "ui/SpeedButton.h"

#include <QDir>
#include <QPixmap>
#include <QPointer>

namespace {

// The list is asked for this moment, while julian counts its days from midnight of the date: day
// 0.4 is 09:36 on the 10th, before it, and day 1.25 is 06:00 on the 11th, after it.
const QDateTime kBase(QDate(2026, 3, 10), QTime(14, 0));
constexpr qint64 kYear = 2026;
// The request being edited. It meets the same conditions as 900002, yet the expected lists leave
// it out, since a request is not listed among the others.
constexpr qint64 kEdited = 900001;

// One request to insert. An invalid QVariant, written as {} in the table below, becomes a null
// column in addRequest.
struct PendingRow {
    qint64 number;
    int company;
    bool otherWarehouse;
    double day;             // days from the base date (the fraction is the time of day)
    double quantity;
    const char* approval;   // nullptr: none
    bool taken;             // a purchase item took it
    QVariant settledDay;    // days from the base date
    QVariant process;       // 777001 has a purchase order, 777002 none
};

// 900002 is the plain listed case, and the others depart from it so that a wrong list points at a
// rule: 900005 is dated after the base date, 900006 is marked N, 900011 has no approval, 900007 is
// in the other warehouse, 900008 was taken, 900012 is of company 2. 900003 and 900004 are settled
// before and after the base date; 900009 and 900010 differ in whether their process has an order.
const PendingRow kRows[] = {
    {kEdited, 1, false, 0.0, 8, "S", false, {}, {}},
    {900002, 1, false, -5.0, 10, "S", false, {}, {}},
    {900003, 1, false, -3.0, 4, "P", false, -1.0, {}},
    {900004, 1, false, -2.0, 6, "S", false, 2.0, {}},
    {900005, 1, false, 1.25, 7, "S", false, {}, {}},
    {900006, 1, false, -1.0, 9, "N", false, {}, {}},
    {900011, 1, false, -1.0, 9, nullptr, false, {}, {}},
    {900007, 1, true, -1.0, 9, "S", false, {}, {}},
    {900008, 1, false, -1.0, 9, "S", true, {}, {}},
    {900009, 1, false, -4.0, 3, "S", false, {}, 777001},
    {900010, 1, false, -4.0, 2, "S", false, {}, 777002},
    {900012, 2, false, -1.0, 5, "S", false, {}, {}},
    {900013, 1, false, 0.4, 1, "S", false, {}, {}},
};

using Listed = QList<QPair<qint64, QString>>;  // number, quantity as shown

} // namespace

class PendingRequests : public RequestFormFixture {
protected:
    // Takes one material and its warehouse from the demo stock, clears the material's requests,
    // then puts in the purchase order and kRows. The tests fill the grid through fill.
    PendingRequests()
    {
        m_material = suite.nativeValue(QStringLiteral("select min(codigo_material) from talvo_mat__estoque")).toLongLong();
        m_warehouse = suite.nativeValue(QStringLiteral("select min(codigo_almoxarifado) from talvo_mat__estoque"
                                                       " where codigo_material = ?1"),
                                        {m_material})
                          .toLongLong();
        m_otherWarehouse = suite.nativeValue(QStringLiteral("select min(codigo_almoxarifado) from talvo_mat__almoxarifado"
                                                            " where codigo_almoxarifado <> ?1"),
                                             {m_warehouse})
                               .toLongLong();
        // A second stock record: the request must still be counted once.
        suite.execNative(QStringLiteral("insert or ignore into talvo_mat__estoque (codigo_material, codigo_almoxarifado,"
                                        " ativo) values (?1, ?2, 1)"),
                         {m_material, m_otherWarehouse});
        // Without this, demo requests of the same material would mix with kRows and change the
        // lists and footer sums the tests compare.
        suite.execNative(QStringLiteral("delete from talvo_mat__solicitacao_compra where codigo_material = ?1"), {m_material});
        // The purchase order behind process 777001: 900009 stores that number with year 2026, and
        // this order carries the same pair. Process 777002 gets none, so 900010 stays listed
        // without settling.
        suite.execNative(QStringLiteral("insert into talvo_mat__ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                                        " codigo_empresa, data_emissao, situacao) values (2026, 777001, 1, ?1, 'A')"),
                         {julian(-3)});
        for (const PendingRow& row : kRows)
            addRequest(row);
        pending.reset(ui::Form::create<TF_SolicitacoesPendentes>());
    }

    ~PendingRequests() override { pending.reset(); }

    // The fraction is cut to whole seconds: -5 gives 05/03/2026 00:00, and 0.4 gives 34560
    // seconds, or 09:36.
    static double julian(double days)
    {
        return db::toJulian(QDateTime(kBase.date(), QTime(0, 0)).addSecs(qint64(days * 86400)));
    }

    // Turns the row's gaps into nulls. The 123 stands for whichever purchase item took the
    // request. The process year is stored just when there is a process number, so both are set or
    // both null.
    void addRequest(const PendingRow& r)
    {
        suite.execNative(
            QStringLiteral("insert into talvo_mat__solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa,"
                           " data, codigo_material, quantidade, aprovado, codigo_almoxarifado, id_item_compra, data_baixa,"
                           " ano_processo, numero_processo) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"),
            {kYear, r.number, r.company, julian(r.day), m_material, r.quantity,
             r.approval ? QVariant(QString::fromLatin1(r.approval)) : QVariant(),
             r.otherWarehouse ? m_otherWarehouse : m_warehouse, r.taken ? QVariant(123) : QVariant(),
             r.settledDay.isValid() ? QVariant(julian(r.settledDay.toDouble())) : QVariant(),
             r.process.isValid() ? QVariant(kYear) : QVariant(), r.process});
    }

    // The switch has to be set before the grid is filled, so that the list is built under the rule
    // being tested.
    void fill(int settling, double company = 1)
    {
        setSwitch(QStringLiteral("utiliza_baixa_solicit_compra"), settling);
        pending->atualiza_Grid(double(m_material), company, double(m_warehouse), kBase, double(kYear), double(kEdited));
    }

    // Record numbers start at 1. The quantity is taken as display text, so the tests check its two
    // decimals and comma too.
    Listed listed()
    {
        db::Query& q = pending->Q_SolicitacoesPendentes;
        Listed rows;
        const int number = q.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).index();
        const int quantity = q.fieldByName(QStringLiteral("QUANTIDADE")).index();
        for (int row = 1; row <= q.recordCount(); ++row)
            rows.append({q.valueAt(row, number).toLongLong(), q.displayTextAt(row, quantity)});
        return rows;
    }

    QString footer()
    {
        return pending->cxGrid1DBTableView1->footerText(*pending->cxGrid1DBTableView1Quantidade);
    }

    qint64 m_material = 0;
    qint64 m_warehouse = 0;
    qint64 m_otherWarehouse = 0;
    std::unique_ptr<TF_SolicitacoesPendentes, ui::Form::Deleter> pending;
};

// Settled by the base date: listed with 0; settled later: its whole quantity.
// Orders of the purchase process do not matter here.
TEST_F(PendingRequests, WithSettlingInUse)
{
    fill(1);
    EXPECT_EQ(listed(), (Listed{{900002, "10,00"}, {900009, "3,00"}, {900010, "2,00"}, {900003, "0,00"},
                                {900004, "6,00"}, {900013, "1,00"}}));
    // The footer adds the shown quantities: 10 + 3 + 2 + 0 + 6 + 1 = 22. 900003 was settled a day
    // before the base date, so its 4 does not count; 900004 is settled two days after it, so its 6
    // does.
    EXPECT_EQ(footer(), QStringLiteral(" 22,00"));
}

// Settlement does not count; a request whose process has an order is gone.
TEST_F(PendingRequests, WithoutSettling)
{
    fill(0);
    EXPECT_EQ(listed(), (Listed{{900002, "10,00"}, {900010, "2,00"}, {900003, "4,00"}, {900004, "6,00"},
                                {900013, "1,00"}}));
    // 10 + 2 + 4 + 6 + 1 = 23: against the sum with settling, 900003 brings back its 4 and 900009
    // takes away its 3, because its process has order 777001.
    EXPECT_EQ(footer(), QStringLiteral(" 23,00"));
}

// Company 0 lists every company's requests, the company first in the order.
TEST_F(PendingRequests, CompanyZeroMeansAny)
{
    fill(0, 0);
    const Listed rows = listed();
    ASSERT_FALSE(rows.isEmpty());
    // 900012 is dated the 9th, before 900013 on the 10th, so it comes last through its company, 2.
    // The six rows are the five of company 1 plus this one.
    EXPECT_EQ(rows.last().first, 900012);
    EXPECT_EQ(rows.size(), 6);
}

TEST_F(PendingRequests, ColumnsFormatsAndOnlyTheExitButton)
{
    fill(1);
    grid::TableView& view = *pending->cxGrid1DBTableView1;
    QStringList titles, fields;
    for (int i = 0; i < view.columnCount(); ++i) {
        titles << view.column(i).caption();
        fields << view.column(i).fieldName();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Empresa"), QStringLiteral("Data"), QStringLiteral("Ano"),
                                   QStringLiteral("Número"), QStringLiteral("Quantidade")}));
    EXPECT_EQ(fields, (QStringList{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"),
                                   QStringLiteral("ANO_SOLICITACAO"), QStringLiteral("NUMERO_SOLICITACAO"),
                                   QStringLiteral("QUANTIDADE")}));
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_TRUE(view.isFooterVisible());
    db::Query& q = pending->Q_SolicitacoesPendentes;
    EXPECT_EQ(q.displayTextAt(1, q.fieldByName(QStringLiteral("DATA")).index()), QStringLiteral("05/03/2026"));
    EXPECT_EQ(pending->caption(), QStringLiteral("Solicitações Pendentes"));
    // The form is not shown in this test, so isVisible would be false for every button;
    // isVisibleTo tells whether the button would appear with its form.
    EXPECT_FALSE(pending->B_Localiza->isVisibleTo(pending.get()));
    EXPECT_FALSE(pending->b_detalhe->isVisibleTo(pending.get()));
    EXPECT_FALSE(pending->b_imprime->isVisibleTo(pending.get()));
    EXPECT_FALSE(pending->b_grafico->isVisibleTo(pending.get()));
    EXPECT_TRUE(pending->B_Sair->isVisibleTo(pending.get()));
}

struct PendingLanguage {
    const char* name;
    int language;
    const char* caption;
    const char* quantity;
    const char* exit;
};

class PendingRequestsLanguage : public PendingRequests, public ::testing::WithParamInterface<PendingLanguage> {};

TEST_P(PendingRequestsLanguage, CaptionTitlesAndExit)
{
    const PendingLanguage& c = GetParam();
    pending->siLang_F_SolicitacoesPendentes->setDispatcher(&languages);
    languages.setActiveLanguage(c.language);
    fill(1);
    driver.runModal(*pending, [](ui::Form& form) { form.close(); });
    EXPECT_EQ(pending->caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(pending->cxGrid1DBTableView1Quantidade->caption(), QString::fromUtf8(c.quantity));
    EXPECT_EQ(pending->B_Sair->text(), QString::fromUtf8(c.exit));
}

INSTANTIATE_TEST_SUITE_P(RequestForm, PendingRequestsLanguage,
                         ::testing::Values(PendingLanguage{"Portuguese", 1, "Solicitações Pendentes", "Quantidade", "&Sair"},
                                           PendingLanguage{"Spanish", 2, "Solicitudes Pendientes", "Cantidad", "&Salir"},
                                           PendingLanguage{"English", 3, "Pending Requests", "Quantity", "E&xit"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The request form passes its row; the list is released when it closes and when
// filling it fails (the failure reaches the user once).
TEST_F(PendingRequests, OpenedFromTheRequestFormAndAlwaysReleased)
{
    setSwitch(QStringLiteral("utiliza_baixa_solicit_compra"), 1);
    // addRequest leaves the employee and the type empty; the edited request gets both before the
    // form opens it.
    suite.execNative(QStringLiteral("update talvo_mat__solicitacao_compra set codigo_funcionario = 1, tipo = 1"
                                    " where numero_solicitacao = ?1"),
                     {kEdited});
    openRequest(kYear, kEdited);
    ASSERT_FALSE(query.isEmpty());
    QPointer<ui::Form> shown;
    Listed rows;
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // Set before the click, because the click does not return until the modal list has closed.
        // The rows are copied here, while the list and its query still exist.
        driver.whenModalShown([&](ui::Form& list) {
            shown = &list;
            auto& p = dynamic_cast<TF_SolicitacoesPendentes&>(list);
            const int number = p.Q_SolicitacoesPendentes.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).index();
            for (int row = 1; row <= p.Q_SolicitacoesPendentes.recordCount(); ++row)
                rows.append({p.Q_SolicitacoesPendentes.valueAt(row, number).toLongLong(), QString()});
            p.B_Sair->performClick();
        });
        f.B_SolicitacoesPendentesClick(f.B_SolicitacoesPendentes);
        // Control has not gone back to an event loop, so deferred deletes are delivered by hand.
        // The QPointer turns null once the list is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shown.isNull()) << "released when it closed";

        // The next statement fails while the list is being filled. Called directly, the handler
        // lets the exception through to the test.
        db::FaultHook::failStatement(*database, 1);
        EXPECT_THROW(f.B_SolicitacoesPendentesClick(f.B_SolicitacoesPendentes), db::DbError);
        db::FaultHook::disarm(*database);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.findChildren<TF_SolicitacoesPendentes*>().isEmpty()) << "released after the failure";
    });
    QList<qint64> numbers;
    for (const auto& row : rows)
        numbers << row.first;
    // The same rows as with settling in use. 900013, at 09:36 on the 10th, is among them though
    // the edited request is stored at midnight of that day.
    EXPECT_EQ(numbers, (QList<qint64>{900002, 900009, 900010, 900003, 900004, 900013}));
}

TEST_F(PendingRequests, Screenshot)
{
    const QString dir = qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TALVO_SCREENSHOT_DIR not set";
    fill(1);
    driver.runModal(*pending, [&](ui::Form& form) {
        test::UiDriver::settle();
        QDir().mkpath(dir);
        EXPECT_TRUE(form.grab().save(QDir(dir).filePath(QStringLiteral("pending_requests_pt.png"))));
        form.close();
    });
}

// The list exported from its context menu's command is the list as shown.
TEST_F(PendingRequests, ExportedAsShown)
{
    fill(1);
    EXPECT_EQ(test::expectExportShowsGrid(*pending->cxGrid1DBTableView1), listed().size());
}
