// The listing report TF_Listagem5 on its page frame TF_Relatorio_Default5, and
// the list form's print command: what the PDF says (read back with poppler),
// in grid order, the page turned or the columns scaled when the grid is wide.
#include "db/Database.h"
#include "db/Query.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_Listagem5.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "report/Band.h"
#include "report/Image.h"
#include "report/Label.h"
#include "report/SystemData.h"
#include "ui/SpeedButton.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// Returns what the program wrote to standard output. A program that cannot start, takes over a
// minute or exits with an error marks the test as failed but does not stop it, so callers may get
// an empty string.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList pdfPages(const QString& path)
{
    // The -layout option keeps the columns apart with blanks, which cells() and the heading
    // patterns depend on; the final "-" sends the text to standard output.
    QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .split(QLatin1Char('\f'));
    // pdftotext ends each page with a form feed, so the split leaves an empty last piece: "A\fB\f"
    // gives A, B and an empty string, which must not count as a page.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Words of a line, split at runs of blanks.
QStringList cells(const QString& line)
{
    // Two or more blanks separate cells while a single one belongs to the text, so "Item 001    1
    // 10" gives "Item 001", "1" and "10".
    return line.trimmed().split(QRegularExpression(QStringLiteral("\\s{2,}")), Qt::SkipEmptyParts);
}

class ListingReport : public ::testing::Test {
protected:
    // Leaves the view without a data source; tests that print rows call bindView first.
    void SetUp() override
    {
        // The list form in the last test opens its main table without naming a database, so it
        // relies on this connection name.
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->setDriverName(QStringLiteral("SQLITE"));
        m_database->params() << QStringLiteral("SERVER NAME=:memory:");
        m_database->open();
        m_database->execute(QStringLiteral(
            "CREATE TABLE listagem_item (id NUMBER(10), nome VARCHAR2(40), valor NUMBER(15,2), segredo VARCHAR2(10))"));
        // Enough rows to need more than one page. Row 7 becomes 'Item 007' with the value 70, and
        // the text in segredo serves to prove that a hidden column stays off the paper.
        for (int i = 1; i <= 120; ++i)
            m_database->execute(QStringLiteral("INSERT INTO listagem_item VALUES (%1, 'Item %2', %3, 'oculto')")
                                    .arg(i)
                                    .arg(i, 3, 10, QLatin1Char('0'))
                                    .arg(i * 10));
        query = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        query->sql().setText(QStringLiteral("SELECT id, nome, valor, segredo FROM listagem_item ORDER BY id"));
        query->open();
        view = std::make_unique<grid::TableView>();
        view->setDataSource(nullptr);
        // The logo source is static and shared by all reports, so it is cleared both before and
        // after each test to keep one test's logo out of the next.
        TF_Relatorio_Default5::setLogoSource({});
    }

    void TearDown() override
    {
        TF_Relatorio_Default5::setLogoSource({});
        // The view goes before the query it shows, and the query before the database it reads
        // from.
        view.reset();
        query.reset();
        m_database.reset();
    }

    void bindView();
    // Writes to the same path on each call, so a second call within a test reuses the file name of
    // the first.
    QString pdf(TF_Listagem5& listing)
    {
        const QString path = m_dir.filePath(QStringLiteral("listagem.pdf"));
        EXPECT_TRUE(listing.exportPdf(path));
        return path;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<grid::TableView> view;
    std::unique_ptr<db::DataSource> source;
};

} // namespace

#include "db/DataSource.h"

namespace {

void ListingReport::bindView()
{
    source = std::make_unique<db::DataSource>(query.get());
    view->setDataSource(source.get());
}

// The grid puts NOME before ID, unlike the query, which shows that the printed order comes from
// the grid. Headings, title, date and page number are checked on every page.
TEST_F(ListingReport, PrintsTheVisibleColumnsInGridOrderWithTitlesValuesAndPageNumbers)
{
    bindView();
    view->addColumn(QStringLiteral("NOME"), QStringLiteral("Descrição"), 200);
    view->addColumn(QStringLiteral("SEGREDO"), QStringLiteral("Oculta"), 80).setVisible(false);
    view->addColumn(QStringLiteral("ID"), QStringLiteral("Código"), 60);
    view->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 90);
    TF_Listagem5 listing;
    listing.CriaRelatorio(view.get());
    listing.QRLabel1->setText(QStringLiteral("Listagem Itens"));
    EXPECT_EQ(listing.printedFields(), (QStringList{QStringLiteral("NOME"), QStringLiteral("ID"), QStringLiteral("VALOR")}));
    EXPECT_EQ(listing.QuickRep().page().orientation(), report::Orientation::Portrait);

    const QString path = pdf(listing);
    // Setting this variable to a path keeps a copy of the PDF for viewing; QFile::copy does not
    // replace a file that already exists there.
    if (!qEnvironmentVariableIsEmpty("TALVO_KEEP_LISTING"))
        QFile::copy(path, qEnvironmentVariable("TALVO_KEEP_LISTING"));
    const QStringList pages = pdfPages(path);
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = pages[p].split(QLatin1Char('\n'));
        // indexOf with a pattern must match the whole line and gives -1 when none does.
        const int heading = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*Descrição\\s+Código\\s+Valor\\s*$")));
        ASSERT_GE(heading, 0) << "headings in grid order on page " << p + 1 << "\n" << pages[p].toStdString();
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Listagem Itens")));
        EXPECT_TRUE(pages[p].contains(QStringLiteral("TALVO - Sistemas Corporativos")));
        EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("Emissão:\\s*\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"))));
        // MultilineOption lets $ match at the end of a line; without it the number would have to
        // be the last thing on the page.
        EXPECT_TRUE(pages[p].contains(QRegularExpression(QStringLiteral("Página:\\s+%1\\s*$").arg(p + 1),
                                                         QRegularExpression::MultilineOption)))
            << pages[p].toStdString();
        EXPECT_FALSE(pages[p].contains(QStringLiteral("oculto")));
        EXPECT_FALSE(pages[p].contains(QStringLiteral("Oculta")));
    }
    const QStringList first = pages[0].split(QLatin1Char('\n'));
    const int heading = first.indexOf(QRegularExpression(QStringLiteral("^\\s*Descrição.*")));
    // The line after the heading is the first record: id 1 with the value 1 * 10 = 10.
    EXPECT_EQ(cells(first[heading + 1]), (QStringList{QStringLiteral("Item 001"), QStringLiteral("1"), QStringLiteral("10")}));
    EXPECT_EQ(cells(first[heading + 2]), (QStringList{QStringLiteral("Item 002"), QStringLiteral("2"), QStringLiteral("20")}));
    EXPECT_TRUE(pages.back().contains(QStringLiteral("Item 120")));
    EXPECT_EQ(query->recNo(), 1) << "printing does not move the screen's row";
}

// Column widths together with the layout they should lead to.
struct WidthCase {
    const char* what;
    QList<int> widths;  // screen pixels
    report::Orientation orientation;
    // How many columns are expected on paper, which can be fewer than the grid has.
    int printed;
    bool scaled;
};

void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.what;
}

// Takes the database and helpers from ListingReport and adds the parameter through
// WithParamInterface, since that fixture is already a Test.
class ListingWidths : public ListingReport, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ListingWidths, PortraitWhenItFitsLandscapeOnceThenScaledAndOnlyThenDropped)
{
    bindView();
    const WidthCase& c = GetParam();
    // The columns all show NOME, so the first row contains "Item 001" however many columns are
    // dropped.
    for (int w : c.widths)
        view->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), w);
    TF_Listagem5 listing;
    // Taken before CriaRelatorio, which may turn the page and move the footer label.
    const qreal emissaoLeft = listing.QRLabel5->geometry().left();
    listing.CriaRelatorio(view.get());
    EXPECT_EQ(listing.QuickRep().page().orientation(), c.orientation);
    EXPECT_EQ(listing.printedFields().size(), c.printed);
    EXPECT_EQ(listing.fontPoints() < TF_Listagem5::kFontPoints, c.scaled);
    // In landscape the label must move by exactly this amount; moving it again for a further wide
    // column would double the shift and miss the tolerance.
    const qreal shift = c.orientation == report::Orientation::Landscape ? TF_Relatorio_Default5::mm(328) : 0;
    EXPECT_NEAR(listing.QRLabel5->geometry().left(), emissaoLeft + shift, 0.01) << "the footer moves once";
    EXPECT_LE(listing.ColumnHeaderBand1->rightmostEdge(), listing.QuickRep().page().bandWidthMm() + 0.01);
    const QStringList pages = pdfPages(pdf(listing));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Item 001")));
}

// Total widths of 600 fit portrait, while 900 and 1000 fit landscape at full size. At 1600 all
// four columns stay but the font shrinks. At 3000 shrinking alone is not enough, so two of the
// five are printed.
INSTANTIATE_TEST_SUITE_P(
    Grids, ListingWidths,
    ::testing::Values(WidthCase{"fits portrait", {300, 300}, report::Orientation::Portrait, 2, false},
                      WidthCase{"two wide columns turn it", {500, 500}, report::Orientation::Landscape, 2, false},
                      WidthCase{"many columns turn it once", {300, 300, 300}, report::Orientation::Landscape, 3, false},
                      WidthCase{"too wide for landscape is scaled", {400, 400, 400, 400}, report::Orientation::Landscape, 4, true},
                      WidthCase{"far too wide drops what cannot be read",
                                {600, 600, 600, 600, 600}, report::Orientation::Landscape, 2, true}));

// Neither data source nor columns are set, and the report must still give one page with its title
// and page number.
TEST_F(ListingReport, WithoutADatasetPrintsHeaderAndFooterOnly)
{
    TF_Listagem5 listing;
    listing.CriaRelatorio(view.get());
    listing.QRLabel1->setText(QStringLiteral("Sem dados"));
    const QStringList pages = pdfPages(pdf(listing));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sem dados")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página:")));
}

// An exception from the logo source must not stop the report. The source is asked once for the
// whole listing, not again for each page.
TEST_F(ListingReport, AFailingLogoPrintsWithoutOneAndIsAskedOnce)
{
    bindView();
    view->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    int asked = 0;
    TF_Relatorio_Default5::setLogoSource([&asked]() -> QImage {
        ++asked;
        throw std::runtime_error("no logo");
    });
    TF_Listagem5 listing;
    listing.CriaRelatorio(view.get());
    EXPECT_FALSE(pdfPages(pdf(listing)).isEmpty());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(listing.QRImage1->image().isNull());

    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // The image is captured by copy, so the source stays valid whatever becomes of the local
    // variable. A new listing is built because the first one has already asked for its logo.
    TF_Relatorio_Default5::setLogoSource([logo] { return logo; });
    TF_Listagem5 withLogo;
    withLogo.CriaRelatorio(view.get());
    pdf(withLogo);
    EXPECT_FALSE(withLogo.QRImage1->image().isNull());
}

// The list form's command, with the preview replaced by a PDF file.
class PrintingList : public TF_EntryGrid5 {
public:
    // Has to be set before the print command runs, because showListing exports to it.
    QString path;
    int shown = 0;
    QString title;

protected:
    // Called by the print command once the listing is built, so the count tells whether printing
    // was reached and the title is the one the form chose.
    void showListing(TF_Listagem5& listing) override
    {
        ++shown;
        title = listing.QRLabel1->text();
        listing.exportPdf(path);
    }
};

// Clicks the print button twice: without a main view, which must do nothing, and then with an open
// grid, which must produce one listing.
TEST_F(ListingReport, ThePrintCommandPrintsTheMainGridUnderTheListingTitle)
{
    PrintingList list;
    list.onShow = nullptr;
    list.setCaption(QStringLiteral("Itens"));
    list.path = m_dir.filePath(QStringLiteral("comando.pdf"));
    list.B_Print->performClick();
    EXPECT_EQ(list.shown, 0) << "no grid to print: nothing happens";

    // The descending order differs from the ids' natural one, so the check below shows that the
    // rows come out as the form's own query delivers them.
    list.MainTable().sql().setText(QStringLiteral("SELECT id, nome FROM listagem_item WHERE id <= 3 ORDER BY id DESC"));
    auto* grid = new grid::TableView(list.clientArea(), QStringLiteral("cxGridPrincipalDBTableView1"));
    grid->addColumn(QStringLiteral("ID"), QStringLiteral("Código"), 60);
    grid->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 200);
    list.setMainView(grid);
    list.MainTable().open();
    list.Ativa_Desativa_Botoes();
    list.B_Print->performClick();
    ASSERT_EQ(list.shown, 1);
    // The title joins "Listagem " with the form's caption, here "Itens".
    EXPECT_EQ(list.title, QStringLiteral("Listagem Itens"));
    const QString text = pdfPages(list.path).join(QString());
    // Expects record 3 directly above record 2, with nothing but blanks between the two lines.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("3\\s+Item 003\\s*\\n\\s*2\\s+Item 002"))))
        << text.toStdString();
}

} // namespace
