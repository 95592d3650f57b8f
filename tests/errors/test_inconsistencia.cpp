// The accounting inconsistency list: its grid (short descriptions, order, count)
// and its printed report (whole descriptions, header computed once), read back
// from the PDF with poppler.
#include "support/ExportedGrid.h"
#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/Database.h"
#include "db/Query.h"
#include "grid/TableView.h"
#include "shared/TF_ProcessarContabilizacaoInconsistencia.h"
#include "ui/Application.h"
#include "ui/SpeedButton.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Form = TF_ProcessarContabilizacaoInconsistencia;

// Waits at most 60 seconds. A tool that is missing, too slow or ends with an error records a test
// failure but does not stop the test; the caller then gets whatever output there was, possibly
// none.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The layout option keeps columns side by side as on the page, and the final dash sends the text
// to standard output, from where runTool returns it.
QString pdfText(const QString& path)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// Lets a text that the report has wrapped over several lines be compared as one string. The
// argument is taken by value because remove changes it.
QString withoutSpaces(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

// With REPORT_SAMPLE_DIR set, the pages are kept there as PNG images to look at.
void keepSample(const QString& pdf, const QString& name)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("REPORT_SAMPLE_DIR"));
    if (!dir.isEmpty())
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf,
                                             dir + QLatin1Char('/') + name});
}

// An empty parameter name means that the statement has none, and the value is then ignored.
void runSql(const QString& sql, const QString& parameter = {}, const QVariant& value = {})
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().add(sql);
    if (!parameter.isEmpty())
        query.paramByName(parameter).setValue(value);
    query.execSql();
}

// Changes the current company of the session that Data_Base is connected to. It has to be called
// before a form is created for that form's header to show the company.
void setCompany(int company)
{
    runSql(QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"), QStringLiteral("empresa"), company);
}

void insertInconsistency(int company, const QDateTime& date, int key, const QString& kind, const QString& text)
{
    db::Query insert(QStringLiteral("Data_Base"));
    insert.sql().add(QStringLiteral("insert into talvo_fis.inconsistencia_contabilizacao"));
    insert.sql().add(QStringLiteral("  (codigo_empresa, data, chave, especie, documento, descricao_erro)"));
    insert.sql().add(QStringLiteral("values (:empresa, :data, :chave, :especie, :documento, :descricao)"));
    insert.paramByName(QStringLiteral("empresa")).setAsInteger(company);
    insert.paramByName(QStringLiteral("data")).setValue(date);
    insert.paramByName(QStringLiteral("chave")).setAsInteger(key);
    insert.paramByName(QStringLiteral("especie")).setAsString(kind);
    insert.paramByName(QStringLiteral("documento")).setAsString(QStringLiteral("2025/%1").arg(key));
    insert.paramByName(QStringLiteral("descricao")).setAsString(text);
    insert.execSql();
}

// A description well over 250 characters whose end is easy to find.
QString longDescription()
{
    QString text = QStringLiteral("Conta contábil 3119 bloqueada para lançamentos no período;");
    // Adds whole phrases of 36 characters until 380 is reached: from 58 that takes nine rounds and
    // ends at 382. The closing marker therefore lies far beyond the first 250 characters and shows
    // whether a text was cut.
    while (text.size() < 380)
        text += QStringLiteral(" revise o plano de contas da filial;");
    return text + QStringLiteral(" FIM-DA-DESCRICAO");
}

// The phrase with any run of spaces between its words, as the layout text puts
// columns apart.
bool containsPhrase(const QString& text, const QString& phrase)
{
    QStringList words = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Escaped so that the dot in "Pag.:" matches only a dot. Only the gaps between words are left
    // flexible.
    for (QString& word : words)
        word = QRegularExpression::escape(word);
    return text.contains(QRegularExpression(words.join(QStringLiteral("\\s+"))));
}

class InconsistencyListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SuiteFixture::Options referenceDataOnly;
        // Without demo data the tests can expect exactly the three rows that SetUp inserts.
        referenceDataOnly.demoData = false;
        s_suite = new SuiteFixture(referenceDataOnly);
    }
    static void TearDownTestSuite()
    {
        delete s_suite;
        s_suite = nullptr;
    }

    void SetUp() override
    {
        m_database = s_suite->open();
        // The rows go in with keys 11, 12, 10, which is not the order expected. The earlier date
        // must bring key 10 to the front, and within the later day CONHECIMENTO must come before
        // NOTA FISCAL. They belong to three companies, and the list is expected to show them all.
        const QDateTime earlier(QDate(2025, 3, 4), QTime(9, 30));
        const QDateTime day(QDate(2025, 3, 5), QTime(0, 0));
        insertInconsistency(1, day, 11, QStringLiteral("NOTA FISCAL"), QStringLiteral("Conta 3 sintética."));
        insertInconsistency(2, day, 12, QStringLiteral("CONHECIMENTO"), QStringLiteral("Conta 3123 não cadastrada."));
        insertInconsistency(3, earlier, 10, QStringLiteral("SOLICITAÇÃO DE COMPRA"), longDescription());
    }

    void TearDown() override
    {
        ui::Application::instance()->setExceptionHandler({});
        m_database.reset();
    }

    // In capitals, since that is how the tests expect the name in the report header.
    QString companyName(int company) const
    {
        return s_suite
            ->nativeValue(QStringLiteral("select razao_social from talvo_fis__empresa where codigo_empresa = ?1"),
                          {company})
            .toString()
            .toUpper();
    }

    static SuiteFixture* s_suite;
    std::unique_ptr<db::Database> m_database;
    QTemporaryDir m_dir;
};

SuiteFixture* InconsistencyListTest::s_suite = nullptr;

// Reads the display text, so dates and shortened descriptions come back as the user sees them. The
// tests use column 1 for the date, 3 for the kind and 5 for the description.
QString cell(const Form& form, int row, int column)
{
    const QAbstractItemModel* model = form.cxGrid1->model();
    return model->data(model->index(row, column)).toString();
}

TEST_F(InconsistencyListTest, GridListsByDateThenKindWithTheShortDescriptionAndACount)
{
    std::unique_ptr<Form> form(ui::Form::create<Form>());
    ASSERT_EQ(form->cxGrid1->model()->rowCount(), 3);
    const QStringList kinds{cell(*form, 0, 3), cell(*form, 1, 3), cell(*form, 2, 3)};
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("SOLICITAÇÃO DE COMPRA"), QStringLiteral("CONHECIMENTO"),
                                  QStringLiteral("NOTA FISCAL")}));
    // The row was inserted with the time 09:30, but the grid shows the date alone.
    EXPECT_EQ(cell(*form, 0, 1), QStringLiteral("04/03/2025"));
    // The description has 399 characters; the grid gives the first 250, so the end marker is
    // missing here.
    EXPECT_EQ(cell(*form, 0, 5), longDescription().left(250));
    EXPECT_EQ(cell(*form, 1, 5), QStringLiteral("Conta 3123 não cadastrada."));
    EXPECT_EQ(form->cxGrid1->footerText(form->cxGrid1->column(0)), QStringLiteral("Total:3"));
}

// Checks what the grid leaves out: the report must carry the description to its end marker, in the
// same row order as the list.
TEST_F(InconsistencyListTest, ReportPrintsTheWholeDescriptionInTheListOrder)
{
    std::unique_ptr<Form> form(ui::Form::create<Form>());
    const QString pdf = m_dir.filePath(QStringLiteral("inconsistencias.pdf"));
    form->exportPdf(pdf);
    keepSample(pdf, QStringLiteral("inconsistencias"));
    const QString text = pdfText(pdf);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The period is expected to run from today to today, not over the dates of the rows, which lie
    // in March 2025. Phrases are matched with flexible gaps because the layout text may pad them.
    for (const QString& expected :
         {QStringLiteral("Relação Inconsistências Contabilização"), QStringLiteral("Empresa:"),
          QStringLiteral("Período: ") + today + QStringLiteral(" a ") + today,
          QStringLiteral("Talvo - Sistemas Corporativos - RB"), QStringLiteral("Emissão: ") + today,
          QStringLiteral("Pag.:")}) {
        EXPECT_TRUE(containsPhrase(text, expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    // Spaces are removed on both sides because the long description is wrapped in its column, with
    // breaks that depend on the layout.
    EXPECT_TRUE(withoutSpaces(text).contains(withoutSpaces(longDescription()))) << text.toStdString();
    const qsizetype purchase = text.indexOf(QStringLiteral("SOLICITAÇÃO DE COMPRA"));
    const qsizetype bill = text.indexOf(QStringLiteral("CONHECIMENTO"));
    const qsizetype invoice = text.indexOf(QStringLiteral("NOTA FISCAL"));
    // A missing kind has index -1, so the chain of comparisons fails for an absent row as well as
    // for a wrong order.
    EXPECT_TRUE(purchase >= 0 && purchase < bill && bill < invoice) << text.toStdString();
}

// The company current when the list is created; 0 stands for all companies.
class InconsistencyHeaderTest : public InconsistencyListTest, public ::testing::WithParamInterface<int> {};

TEST_P(InconsistencyHeaderTest, NamesTheCompanyOfTheMomentTheListWasCreated)
{
    const int company = GetParam();
    const QString expected = company == 0 ? QStringLiteral("<Todas>") : companyName(company);
    setCompany(company);
    std::unique_ptr<Form> form(ui::Form::create<Form>());
    setCompany(2);  // later changes of the session do not reach the header
    // Prints twice from the same form, each time to its own file, to show that the header does not
    // change on the second run either.
    for (int printing = 1; printing <= 2; ++printing) {
        const QString pdf = m_dir.filePath(QStringLiteral("cabecalho%1.pdf").arg(printing));
        form->exportPdf(pdf);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(containsPhrase(text, QStringLiteral("Empresa: ") + expected)) << text.toStdString();
        // Company 2 is the session's company by now, so its name would appear if the header were
        // worked out at printing time. For this reason 2 cannot be one of the test's parameters.
        EXPECT_FALSE(text.contains(companyName(2))) << text.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(OneCompanyOrAll, InconsistencyHeaderTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives "Company1" and "AllCompanies"; the header's own "<Todas>"
                             // would not be valid in a test name.
                             return info.param == 0 ? std::string("AllCompanies") : "Company" + std::to_string(info.param);
                         });

TEST_F(InconsistencyListTest, PrintingWithoutAPrinterTellsTheUserInsteadOfWaiting)
{
    // With a default printer the click would start a real print job, so the test only runs where
    // there is none.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    // Has to exist before the click, since it takes the message box that would otherwise wait for
    // a user.
    test::UiDriver driver;
    std::unique_ptr<Form> form(ui::Form::create<Form>());
    form->B_Imprime->click();
    // An ASSERT, because the next lines read the first dialog and there must be one.
    ASSERT_EQ(driver.dialogs().size(), 1);
    EXPECT_EQ(driver.dialogs().front().type, ui::MsgDlgType::Error);
    EXPECT_EQ(driver.dialogs().front().text, QStringLiteral("Nenhuma impressora padrão está configurada neste computador."));
}

} // namespace

TEST_F(InconsistencyListTest, ExportedAsShown)
{
    std::unique_ptr<Form> form(ui::Form::create<Form>());
    // The helper's result is expected to be 3, one for each row that SetUp inserted, so an export
    // that left rows out would not pass.
    EXPECT_EQ(test::expectExportShowsGrid(*form->cxGrid1), 3);
}
