// The banded report engine, checked on what it really produces: PDF files read
// back with poppler (pdftotext for the text and word positions, pdfinfo for
// page counts and sizes), over engine queries on an in-memory SQLite database.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Exception.h"
#include "db/Query.h"
#include "report/CheckMark.h"
#include "report/DataField.h"
#include "report/Image.h"
#include "report/Label.h"
#include "report/Line.h"
#include "report/Memo.h"
#include "report/Report.h"
#include "report/ReportLayout.h"
#include "report/Shape.h"
#include "report/SystemData.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPdfWriter>
#include <QPrinter>
#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace report;

namespace {

// ---------------------------------------------------------------- poppler helpers

QString runTool(const QString& program, const QStringList& arguments)
{
    // Runs a command line tool to its end and returns its standard output.
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started lands here too, as waitForFinished() then returns false.
    // The failure does not stop the test: the caller still gets whatever was printed.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text of every page, in layout mode (columns kept apart by spaces).
QStringList pdfPages(const QString& path)
{
    // pdftotext ends each page with a form feed, so the split leaves an empty piece after the last
    // page. Only that one piece is dropped, which keeps the list as long as the document even when
    // its last page is blank.
    QStringList pages = runTool("pdftotext", {"-layout", path, "-"}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The whole document as one string, for searches that do not care on which page the text stands.
QString pdfText(const QString& path)
{
    return pdfPages(path).join(QLatin1Char('\f'));
}

// Returns an empty string when pdfinfo prints no such key, which toInt() then turns into 0. The
// key goes into the pattern unescaped, so it must hold no special characters.
QString pdfInfo(const QString& path, const QString& key)
{
    const QRegularExpression line("^" + key + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    return line.match(runTool("pdfinfo", {path})).captured(1).trimmed();
}

// A word with its box in PDF points, from pdftotext -bbox.
struct Word {
    // Counted from 1, as the page tags go by.
    int page = 0;
    QString text;
    QRectF box;
};

// Reads page tags and words in one pass, in the order of the output, so a word belongs to the last
// page tag seen before it.
QList<Word> pdfWords(const QString& path)
{
    const QString html = runTool("pdftotext", {"-bbox", path, "-"});
    // Two alternatives: a page tag, which captures nothing, or a word with its four edges and its
    // text.
    static const QRegularExpression token(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<Word> words;
    int page = 0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        words.append({page, text, QRectF(topLeft, bottomRight)});
    }
    return words;
}

// Returns the first match in document order, or null. Words are split at spaces, so only a single
// word can be found. The pointer leads into the list passed in, which must therefore outlive it; a
// temporary list would leave it dangling.
const Word* findWord(const QList<Word>& words, const QString& text)
{
    for (const auto& w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

// A point is 1/72 inch and an inch is 25.4 mm, so 10 mm are about 28.35 points.
constexpr qreal kPointsPerMm = 72 / 25.4;

// With REPORT_SAMPLE_DIR set, pages of a test's PDF are kept there as PNG
// images, to look at how a printed report comes out.
void keepSample(const QString& pdf, const QString& name)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("REPORT_SAMPLE_DIR"));
    if (!dir.isEmpty())
        runTool("pdftoppm", {"-png", "-r", "60", pdf, dir + "/" + name});
}

// ---------------------------------------------------------------- data

// An in-memory SQLite database with one table of materials.
class ReportData {
public:
    // The connection's name is what ties the queries below to this database. An in-memory database
    // lives only as long as its connection, so each test starts with an empty table and must keep
    // this object alive longer than its queries.
    ReportData()
        : m_database("ReportTest")
    {
        m_database.setDriverName("SQLITE");
        m_database.params() << "SERVER NAME=:memory:";
        m_database.open();
        // A description may be longer than any VARCHAR2 holds (a memo of several pages): a CLOB.
        m_database.execute("create table material (codigo number(6), nome varchar2(60), valor number(12,2), "
                           "data date, descricao clob, tipo number(1))");
    }

    // Parameters left out become NULL: an invalid date and an empty description are stored as
    // such, not as a zero date or an empty text.
    void insert(int codigo, const QString& nome, double valor, const QDateTime& data = {},
                const QString& descricao = {}, int tipo = 1)
    {
        db::Query q("ReportTest");
        q.sql().add("insert into material (codigo, nome, valor, data, descricao, tipo)");
        q.sql().add("values (:codigo, :nome, :valor, :data, :descricao, :tipo)");
        q.paramByName("codigo").setAsInteger(codigo);
        q.paramByName("nome").setAsString(nome);
        q.paramByName("valor").setAsFloat(valor);
        q.paramByName("data").setValue(data.isValid() ? QVariant(data) : QVariant());
        q.paramByName("descricao").setValue(descricao.isEmpty() ? QVariant() : QVariant(descricao));
        q.paramByName("tipo").setAsInteger(tipo);
        q.execSql();
    }

    // Item001, Item002 and so on, worth 10.5 times their number: row 200 is Item200 with 2100. The
    // name is padded to three digits, which the page tests rely on when they read the numbers
    // back. One transaction covers all the rows.
    void insertNumbered(int count)
    {
        m_database.startTransaction();
        for (int i = 1; i <= count; ++i)
            insert(i, QString("Item%1").arg(i, 3, 10, QLatin1Char('0')), i * 10.5);
        m_database.commit();
    }

    // Ordered by code, so the order of insertion does not matter. With open false the caller gets
    // a closed dataset, to see who opens it.
    std::unique_ptr<db::Query> query(bool open = true)
    {
        auto q = std::make_unique<db::Query>("ReportTest");
        q->sql().add("select codigo, nome, valor, data, descricao, tipo from material order by codigo");
        if (open)
            q->open();
        return q;
    }

private:
    db::Database m_database;
};

// ---------------------------------------------------------------- report shapes

// The shape of a listing: title and rule in the page header, column headings,
// one detail row per material, a footer with issue date and "Página N de M".
void buildListing(Report& report, db::Query* query)
{
    // The query may be null, for a report that has no dataset.
    report.setDataSet(query);
    // A fixed moment makes the issue date in the footer predictable.
    report.setPrintDateTime(QDateTime(QDate(2025, 3, 5), QTime(14, 30, 15)));
    Band& header = report.band(BandKind::PageHeader);
    header.setHeight(14);
    // Boxes are in millimetres from the band's left and top: 95 + 95 = 190, the width A4 leaves
    // between two margins of 10 mm.
    auto& title = header.add<Label>("Relação de Materiais", QRectF(95, 0, 95, 8));
    title.setName("titulo");
    title.setFontSize(14);
    title.setBold(true);
    title.setAlignment(Qt::AlignRight);
    header.add<Line>(QRectF(0, 10, 190, 0));

    Band& columns = report.band(BandKind::ColumnHeader);
    columns.setHeight(6);
    columns.setBackgroundColor(QColor(Qt::lightGray));
    // add() returns the new item, so its properties can be set in the same statement.
    columns.add<Label>("Código", QRectF(0, 0, 20, 6)).setAlignment(Qt::AlignRight);
    columns.add<Label>("Descrição", QRectF(25, 0, 60, 6));
    columns.add<Label>("Valor", QRectF(90, 0, 30, 6)).setAlignment(Qt::AlignRight);

    Band& detail = report.band(BandKind::Detail);
    detail.setHeight(5);
    detail.add<DataField>("CODIGO", QRectF(0, 0, 20, 5)).setAlignment(Qt::AlignRight);
    detail.add<DataField>("NOME", QRectF(25, 0, 60, 5));
    auto& valor = detail.add<DataField>("VALOR", QRectF(90, 0, 30, 5));
    // The comma and the point in the picture stand for the roles of the separators; the printed
    // ones are Brazilian, as in 1.234,50.
    valor.setDisplayFormat("#,##0.00");
    valor.setAlignment(Qt::AlignRight);

    Band& footer = report.band(BandKind::PageFooter);
    footer.setHeight(8);
    footer.add<Line>(QRectF(0, 0, 190, 0));
    footer.add<Label>("TALVO - Sistemas Corporativos", QRectF(0, 1, 70, 6));
    footer.add<Label>("Emissão:", QRectF(80, 1, 17, 6));
    footer.add<SystemData>(SystemDataKind::DateTime, QRectF(97, 1, 35, 6)).setDisplayFormat("dd/mm/yyyy hh:nn");
    footer.add<SystemData>(SystemDataKind::PageNumberOfTotal, QRectF(140, 1, 50, 6)).setAlignment(Qt::AlignRight);
}

class ReportTest : public ::testing::Test {
protected:
    QString pdfPath(const QString& name = "report.pdf") const { return m_dir.filePath(name); }

    // Removed with its files when the fixture goes, so no PDF of one test is seen by another.
    QTemporaryDir m_dir;
};

} // namespace

// ---------------------------------------------------------------- content

TEST_F(ReportTest, ListingPrintsTitleHeadingsAndRowsInDatasetOrderWithAccents)
{
    ReportData data;
    // Inserted as 3, 1, 2, so the expected order 1, 2, 3 can only come from the query.
    data.insert(3, "Órgão regulador", 1234.5);
    data.insert(1, "Pão de açúcar", 0.5);
    data.insert(2, "Ação corretiva", 1000000);
    auto query = data.query();
    Report report;
    buildListing(report, query.get());

    ASSERT_TRUE(report.exportPdf(pdfPath()));

    const QString text = pdfText(pdfPath());
    for (const char* expected : {"Relação de Materiais", "Código", "Descrição", "Valor", "TALVO - Sistemas Corporativos",
                                 "Página 1 de 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The print moment carries 15 seconds, which the footer's format leaves out. In these formats
    // nn stands for minutes.
    EXPECT_TRUE(text.contains(QRegularExpression("Emissão:\\s+05/03/2025 14:30"))) << text.toStdString();
    // A name that is missing gives -1, which breaks the chain of comparisons below just as a wrong
    // order does.
    const qsizetype first = text.indexOf("Pão de açúcar");
    const qsizetype second = text.indexOf("Ação corretiva");
    const qsizetype third = text.indexOf("Órgão regulador");
    EXPECT_TRUE(first > 0 && first < second && second < third) << text.toStdString();
    // Layout mode pads columns with a varying number of spaces, hence \s+ between name and value.
    EXPECT_TRUE(text.contains(QRegularExpression("Pão de açúcar\\s+0,50")));
    EXPECT_TRUE(text.contains(QRegularExpression("Ação corretiva\\s+1\\.000\\.000,00")));
    EXPECT_TRUE(text.contains(QRegularExpression("Órgão regulador\\s+1\\.234,50")));
}

TEST_F(ReportTest, AlignmentPlacesTextAtTheBoxEdges)
{
    ReportData data;
    // Codes of one and of five digits: their right edges can only coincide if the column is really
    // right-aligned.
    data.insert(7, "Parafuso", 12.5);
    data.insert(12345, "Porca", 99999.99);
    auto query = data.query();
    Report report;
    buildListing(report, query.get());
    ASSERT_TRUE(report.exportPdf(pdfPath()));

    const QList<Word> words = pdfWords(pdfPath());
    const Word* seven = findWord(words, "7");
    const Word* big = findWord(words, "12345");
    const Word* parafuso = findWord(words, "Parafuso");
    const Word* title = findWord(words, "Materiais");
    ASSERT_TRUE(seven && big && parafuso && title);
    // Right-aligned codes end at the same x, on the right edge of their 20 mm box
    // (page margin 10 mm).
    EXPECT_NEAR(seven->box.right(), big->box.right(), 1.0);
    // 10 mm margin + 20 mm box = 30 mm, about 85 points.
    EXPECT_NEAR(seven->box.right(), 30 * kPointsPerMm, 2.0);
    // The name column starts 25 mm into the band, so 35 mm from the paper's edge.
    EXPECT_NEAR(parafuso->box.left(), 35 * kPointsPerMm, 2.0);
    // The right-aligned title ends at the right margin.
    EXPECT_NEAR(title->box.right(), 200 * kPointsPerMm, 2.0);
}

namespace {

// One case of the parameterized test below: the field to print, the picture to print it with and
// the text that must come out.
struct FieldFormatCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    const char* field;
    const char* format;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and uses it to show a failing case
// readably instead of as raw bytes.
void PrintTo(const FieldFormatCase& c, std::ostream* out)
{
    *out << c.field << " \"" << c.format << '"';
}

// Serves each case type in this file that has a name member.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

class DataFieldFormatTest : public ReportTest, public ::testing::WithParamInterface<FieldFormatCase> {};

} // namespace

TEST_P(DataFieldFormatTest, FormatsTheValueByItsTypeAndFormat)
{
    const FieldFormatCase& c = GetParam();
    ReportData data;
    // One row that gives a value to each field the cases ask for.
    data.insert(42, "Arruela", 1234.5, QDateTime(QDate(2024, 2, 28), QTime(9, 5)));
    auto query = data.query();
    Report report;
    report.setDataSet(query.get());
    Band& detail = report.band(BandKind::Detail);
    detail.setHeight(6);
    detail.add<Label>("Valor:", QRectF(0, 0, 20, 6));
    detail.add<DataField>(c.field, QRectF(20, 0, 80, 6)).setDisplayFormat(c.format);
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    // simplified() folds the padding of layout mode into single spaces, so the text of the whole
    // page can be compared and anything extra printed fails too.
    EXPECT_EQ(pdfText(pdfPath()).simplified(), QString("Valor: ") + c.expected);
}

// The row's 1234.5 under the picture "0" must give 1235: halves are rounded up here, where
// rounding to the even neighbour would give 1234.
INSTANTIATE_TEST_SUITE_P(ByTypeAndFormat, DataFieldFormatTest,
                         ::testing::Values(FieldFormatCase{"ThousandsAndDecimals", "VALOR", "#,##0.00", "1.234,50"},
                                           FieldFormatCase{"RoundedToUnits", "VALOR", "0", "1235"},
                                           FieldFormatCase{"WithNegativeSection", "VALOR", "#,0.00;-#,0.00", "1.234,50"},
                                           FieldFormatCase{"LeadingZeros", "CODIGO", "000000", "000042"},
                                           FieldFormatCase{"Date", "DATA", "dd/mm/yyyy", "28/02/2024"},
                                           FieldFormatCase{"DateAndTime", "DATA", "dd/mm/yyyy hh:nn", "28/02/2024 09:05"},
                                           // a picture format means nothing for text
                                           FieldFormatCase{"TextIgnoresPicture", "NOME", "#,##0.00", "Arruela"}),
                         caseName<FieldFormatCase>);

TEST_F(ReportTest, NullValuesPrintNothingAndFieldOwnFormatApplies)
{
    ReportData data;
    data.insert(1, "Sem data", 2.5);
    auto query = data.query();
    // Set on the query's field, not on the printed item. The VALOR item below has no format of its
    // own and so takes this one: 2.5 prints as R$ 2,500.
    query->fieldByName("VALOR").setDisplayFormat("R$ #,##0.000");
    Report report;
    report.setDataSet(query.get());
    Band& detail = report.band(BandKind::Detail);
    detail.setHeight(6);
    detail.add<Label>("[", QRectF(0, 0, 5, 6));
    // The row was inserted without a date, so this prints nothing despite its format. The brackets
    // on both sides show that the gap is really empty.
    detail.add<DataField>("DATA", QRectF(5, 0, 30, 6)).setDisplayFormat("dd/mm/yyyy");
    detail.add<Label>("]", QRectF(35, 0, 5, 6));
    detail.add<DataField>("VALOR", QRectF(45, 0, 40, 6));
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    EXPECT_EQ(pdfText(pdfPath()).simplified(), "[ ] R$ 2,500");
}

namespace {

// One case for an item that prints the page number or the print moment. An empty format asks for
// the kind's default.
struct SystemDataCase {
    const char* name;
    SystemDataKind kind;
    const char* format;
    const char* expected;
};

void PrintTo(const SystemDataCase& c, std::ostream* out)
{
    *out << "kind " << int(c.kind) << " \"" << c.format << '"';
}

class SystemDataTest : public ReportTest, public ::testing::WithParamInterface<SystemDataCase> {};

} // namespace

TEST_P(SystemDataTest, PrintsThePageOrTheMomentOfPrinting)
{
    const SystemDataCase& c = GetParam();
    // No dataset is set: a page footer alone is enough to produce one page.
    Report report;
    report.setPrintDateTime(QDateTime(QDate(2025, 3, 5), QTime(14, 30, 15)));
    Band& footer = report.band(BandKind::PageFooter);
    footer.setHeight(6);
    footer.add<SystemData>(c.kind, QRectF(0, 0, 80, 6)).setDisplayFormat(c.format);
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    EXPECT_EQ(pdfText(pdfPath()).trimmed(), QString::fromUtf8(c.expected));
}

// In the page formats %1 is the page and %2 the total, so "%1/%2" prints 1/1 on a single page.
// Dates and times use the same kind of picture as data fields.
INSTANTIATE_TEST_SUITE_P(
    KindsAndFormats, SystemDataTest,
    ::testing::Values(SystemDataCase{"PageNumber", SystemDataKind::PageNumber, "", "1"},
                      SystemDataCase{"PageNumberFormatted", SystemDataKind::PageNumber, "Pag.: %1", "Pag.: 1"},
                      SystemDataCase{"PageOfTotal", SystemDataKind::PageNumberOfTotal, "", "Página 1 de 1"},
                      SystemDataCase{"PageOfTotalFormatted", SystemDataKind::PageNumberOfTotal, "%1/%2", "1/1"},
                      SystemDataCase{"Date", SystemDataKind::Date, "", "05/03/2025"},
                      SystemDataCase{"Time", SystemDataKind::Time, "", "14:30:15"},
                      SystemDataCase{"DateTime", SystemDataKind::DateTime, "", "05/03/2025 14:30:15"},
                      SystemDataCase{"DateTimeFormatted", SystemDataKind::DateTime, "dd/mm/yyyy hh:nn", "05/03/2025 14:30"}),
    caseName<SystemDataCase>);

// ---------------------------------------------------------------- pages

TEST_F(ReportTest, LongDatasetBreaksPagesRepeatingHeadersAndNumberingPages)
{
    ReportData data;
    // 200 rows of 5 mm need 1000 mm, far more than the 297 mm of an A4 page.
    data.insertNumbered(200);
    auto query = data.query();
    Report report;
    buildListing(report, query.get());
    ASSERT_TRUE(report.exportPdf(pdfPath()));

    const QStringList pages = pdfPages(pdfPath());
    // Read after the export, which lays the report out. The engine's count, the pages of extracted
    // text and the count from pdfinfo must all agree.
    const int count = report.pageCount();
    ASSERT_GE(count, 2);
    ASSERT_EQ(pages.size(), count);
    EXPECT_EQ(pdfInfo(pdfPath(), "Pages").toInt(), count);
    // Carried over from page to page, so a row lost, repeated or swapped at a page break fails at
    // that very row.
    int lastItem = 0;
    for (int p = 0; p < count; ++p) {
        const QString& page = pages[p];
        EXPECT_TRUE(page.contains("Relação de Materiais")) << "page " << p + 1;
        EXPECT_TRUE(page.contains("Descrição")) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QString("Página %1 de %2").arg(p + 1).arg(count))) << "page " << p + 1;
        // Rows continue on each page exactly where the previous page stopped.
        static const QRegularExpression item("Item(\\d{3})");
        for (auto it = item.globalMatch(page); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            EXPECT_EQ(n, lastItem + 1) << "page " << p + 1;
            lastItem = n;
        }
    }
    // The loop cannot notice rows missing at the end; this does.
    EXPECT_EQ(lastItem, 200);
    keepSample(pdfPath(), "listing");
}

TEST_F(ReportTest, RowsNeverOverlapTheFooter)
{
    ReportData data;
    data.insertNumbered(120);
    auto query = data.query();
    Report report;
    buildListing(report, query.get());
    ASSERT_TRUE(report.exportPdf(pdfPath()));

    const QList<Word> words = pdfWords(pdfPath());
    // Filled in a first pass over all the words, because the second pass compares each row with
    // the footer of its own page. The word TALVO is printed only in the footer.
    QMap<int, qreal> footerTop;
    for (const auto& w : words) {
        if (w.text == "TALVO")
            footerTop[w.page] = w.box.top();
    }
    // Proves that each page has its footer. Without it, operator[] would quietly supply 0 for a
    // missing page and the comparison below would fail misleadingly.
    ASSERT_EQ(footerTop.size(), report.pageCount());
    for (const auto& w : words) {
        if (w.text.startsWith("Item")) {
            EXPECT_LT(w.box.bottom(), footerTop[w.page]) << w.text.toStdString();
        }
    }
}

TEST_F(ReportTest, EmptyDatasetPrintsHeaderAndFooterOnly)
{
    ReportData data;
    auto query = data.query();
    Report report;
    buildListing(report, query.get());
    // The listing's detail band holds only fields, which could print as blanks and go unnoticed. A
    // fixed text gives the band away if it is printed without a row.
    report.band(BandKind::Detail).add<Label>("LINHA", QRectF(150, 0, 20, 5));

    ASSERT_TRUE(report.exportPdf(pdfPath()));

    EXPECT_EQ(report.pageCount(), 1);
    const QString text = pdfText(pdfPath());
    EXPECT_TRUE(text.contains("Relação de Materiais"));
    EXPECT_TRUE(text.contains("Página 1 de 1"));
    EXPECT_FALSE(text.contains("LINHA"));
}

TEST_F(ReportTest, ReportWithoutDatasetPrintsItsFixedBands)
{
    Report report;
    // The detail band still holds fields here, though there is no dataset to read them from; the
    // export must succeed all the same.
    buildListing(report, nullptr);
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    EXPECT_EQ(report.pageCount(), 1);
    EXPECT_TRUE(pdfText(pdfPath()).contains("Relação de Materiais"));
}

namespace {

struct PaperCase {
    const char* name;
    PaperSize paper;
    Orientation orientation;
    // The expected width and height in points, already turned for the orientation: A4 is 210 x 297
    // mm, or 595.3 x 841.9, and Letter 8.5 x 11 inches, or 612 x 792.
    QSizeF points;
};

void PrintTo(const PaperCase& c, std::ostream* out)
{
    *out << c.points.width() << " x " << c.points.height() << " pts";
}

class PaperTest : public ReportTest, public ::testing::WithParamInterface<PaperCase> {};

} // namespace

TEST_P(PaperTest, PaperAndOrientationSetThePageSize)
{
    const PaperCase& c = GetParam();
    Report report;
    report.page().setPaperSize(c.paper);
    report.page().setOrientation(c.orientation);
    report.band(BandKind::Title).setHeight(10);
    // band() gives the same band again for the same kind, so this label goes into the band whose
    // height was just set.
    report.band(BandKind::Title).add<Label>("Página de teste", QRectF(0, 0, 100, 10));
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    // pdfinfo may add the paper's name after the measures, so only the two numbers are picked out.
    const QRegularExpression size("([\\d.]+) x ([\\d.]+) pts");
    const auto m = size.match(pdfInfo(pdfPath(), "Page size"));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_NEAR(m.captured(1).toDouble(), c.points.width(), 1.0);
    EXPECT_NEAR(m.captured(2).toDouble(), c.points.height(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(A4AndLetter, PaperTest,
                         ::testing::Values(PaperCase{"A4Portrait", PaperSize::A4, Orientation::Portrait, {595.3, 841.9}},
                                           PaperCase{"A4Landscape", PaperSize::A4, Orientation::Landscape, {841.9, 595.3}},
                                           PaperCase{"LetterPortrait", PaperSize::Letter, Orientation::Portrait, {612, 792}},
                                           PaperCase{"LetterLandscape", PaperSize::Letter, Orientation::Landscape, {792, 612}}),
                         caseName<PaperCase>);

TEST_F(ReportTest, MarginsPlaceTheFirstBandAtTheTopLeftCorner)
{
    Report report;
    // Left, top, right, bottom. The left and top margins differ so that a mix-up of the two would
    // show.
    report.page().setMargins(QMarginsF(25, 40, 10, 10));
    report.band(BandKind::PageHeader).setHeight(10);
    // AlignTop is needed: the box is about 28 points high, and a text centred in it would miss the
    // 3 points of tolerance below.
    report.band(BandKind::PageHeader).add<Label>("Canto", QRectF(0, 0, 50, 10)).setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    const QList<Word> words = pdfWords(pdfPath());
    const Word* corner = findWord(words, "Canto");
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->box.left(), 25 * kPointsPerMm, 1.5);
    EXPECT_NEAR(corner->box.top(), 40 * kPointsPerMm, 3.0);
}

// ---------------------------------------------------------------- stretching

TEST_F(ReportTest, MemoWrapsAndStretchesItsBand)
{
    const QString longText =
        "A contabilização online do documento falhou porque a conta contábil informada não está ativa no "
        "plano de contas da empresa; verifique o cadastro da conta, o centro de custo e a natureza da "
        "operação antes de gravar novamente o documento fiscal de entrada.";
    ReportData data;
    data.insert(1, "Primeiro", 1, {}, longText);
    data.insert(2, "Segundo", 2, {}, "curta");
    auto query = data.query();
    Report report;
    report.setDataSet(query.get());
    Band& detail = report.band(BandKind::Detail);
    detail.setHeight(5);
    detail.add<DataField>("NOME", QRectF(0, 0, 25, 5));
    // Sits half a millimetre inside the 5 mm band. Its wrapped text needs far more than these 4
    // mm, so both memo and band have to grow.
    auto& memo = detail.add<Memo>(QRectF(30, 0.5, 60, 4));
    memo.setFieldName("DESCRICAO");
    memo.setFontSize(8);
    ASSERT_TRUE(report.exportPdf(pdfPath()));

    const QString text = pdfText(pdfPath());
    // Every word printed, over several lines.
    const QString printed = text.simplified();
    // The first six words. Line breaks were folded into spaces above, so a phrase is found even
    // where the memo wrapped it.
    EXPECT_TRUE(printed.contains(longText.section(' ', 0, 5)));
    EXPECT_TRUE(printed.contains("documento fiscal de entrada.")) << printed.toStdString();
    const QList<Word> words = pdfWords(pdfPath());
    // This word and "entrada.", with its full stop, occur once each, near the start and at the
    // very end of the long text.
    const Word* firstWord = findWord(words, "contabilização");
    const Word* lastWord = findWord(words, "entrada.");
    const Word* nextRow = findWord(words, "Segundo");
    ASSERT_TRUE(firstWord && lastWord && nextRow);
    // With 8 point type, more than 10 points between the two words leave room for at least one
    // further line.
    EXPECT_GT(lastWord->box.top(), firstWord->box.bottom() + 10) << "the memo should take several lines";
    // The next row starts below the memo's last line: the band grew.
    EXPECT_GT(nextRow->box.top(), lastWord->box.bottom() - 0.5);
    // Lines stay inside the memo's 60 mm width (30 mm + 10 mm margin to 100 mm).
    for (const auto& w : words) {
        // Picks out the memo's words by position: the name column ends at 35 mm, the memo starts
        // at 40 mm.
        if (w.box.left() >= 40 * kPointsPerMm - 1) {
            EXPECT_LT(w.box.right(), 100 * kPointsPerMm + 1) << w.text.toStdString();
        }
    }
}

TEST_F(ReportTest, MemoTallerThanAPageContinuesOnTheNextPages)
{
    QStringList words;
    // Numbered words, so that text lost or repeated where the memo is cut between pages shows as a
    // gap in the sequence.
    for (int i = 1; i <= 1500; ++i)
        words << QString("palavra%1").arg(i);
    ReportData data;
    data.insert(1, "Enorme", 1, {}, words.join(' '));
    // A second row, to see that the report goes on normally after the oversized one.
    data.insert(2, "Depois", 2);
    auto query = data.query();
    Report report;
    report.setDataSet(query.get());
    report.band(BandKind::PageHeader).setHeight(8);
    report.band(BandKind::PageHeader).add<Label>("Cabeçalho", QRectF(0, 0, 50, 8));
    report.band(BandKind::PageFooter).setHeight(8);
    report.band(BandKind::PageFooter).add<SystemData>(SystemDataKind::PageNumberOfTotal, QRectF(0, 0, 50, 8));
    Band& detail = report.band(BandKind::Detail);
    detail.setHeight(5);
    detail.add<DataField>("NOME", QRectF(0, 0, 25, 5));
    // The 5 mm are only the designed height; a memo stretches unless told otherwise.
    detail.add<Memo>(QRectF(30, 0, 100, 5)).setFieldName("DESCRICAO");

    ASSERT_TRUE(report.exportPdf(pdfPath()));

    ASSERT_GE(report.pageCount(), 2);
    const QStringList pages = pdfPages(pdfPath());
    static const QRegularExpression word("palavra(\\d+)");
    // Not reset from page to page: the first word of a page must follow the last one of the page
    // before.
    int last = 0;
    for (const QString& page : pages) {
        // Pages that only continue the memo carry the page header too.
        EXPECT_TRUE(page.contains("Cabeçalho"));
        for (auto it = word.globalMatch(page); it.hasNext();) {
            const int n = it.next().captured(1).toInt();
            EXPECT_EQ(n, last + 1);
            last = n;
        }
    }
    EXPECT_EQ(last, 1500);
    // The following row comes after the memo's end, on the last page.
    EXPECT_TRUE(pages.back().contains("Depois"));
    keepSample(pdfPath(), "long-memo");
}

TEST_F(ReportTest, FixedMemoCutsItsTextAtTheBoxAndKeepsTheBandHeight)
{
    ReportData data;
    // Four lines for a box of 6 mm, which cannot hold them all.
    data.insert(1, "Um", 1, {}, "linha um\nlinha dois\nlinha três\nlinha quatro");
    data.insert(2, "Dois", 2);
    auto query = data.query();
    Report report;
    report.setDataSet(query.get());
    Band& detail = report.band(BandKind::Detail);
    detail.setHeight(6);
    detail.add<DataField>("NOME", QRectF(0, 0, 25, 6));
    auto& memo = detail.add<Memo>(QRectF(30, 0, 80, 6));
    memo.setFieldName("DESCRICAO");
    // Without this the memo would stretch its band and push the second row down.
    memo.setStretch(false);
    ASSERT_TRUE(report.exportPdf(pdfPath()));

    const QList<Word> words = pdfWords(pdfPath());
    const Word* um = findWord(words, "Um");
    const Word* dois = findWord(words, "Dois");
    ASSERT_TRUE(um && dois);
    // Both names have the same place in their bands, so the distance between them is the height of
    // the first band: 6 mm, about 17 points.
    EXPECT_NEAR(dois->box.top() - um->box.top(), 6 * kPointsPerMm, 1.0);
}

TEST_F(ReportTest, FramesGrowWithTheirStretchedBandAndBandsMoveWhole)
{
    ReportData data;
    // Even rows get 480 characters and need several lines, odd rows a single word, so tall and
    // short bands alternate across the page breaks.
    for (int i = 1; i <= 40; ++i)
        data.insert(i, "Linha", i, {}, i % 2 ? QString("curta") : QString("texto longo ").repeated(40));
    auto query = data.query();
    Report report;
    report.setDataSet(query.get());
    Band& detail = report.band(BandKind::Detail);
    detail.setHeight(6);
    auto& frame = detail.add<Shape>(QRectF(0, 0, 190, 6));
    // The frame is designed as high as the band and must follow its growth; the rule added below
    // has no such setting and must stay at 5.9 mm.
    frame.setStretchWithBand(true);
    detail.add<Memo>(QRectF(10, 1, 100, 4)).setFieldName("DESCRICAO");
    detail.add<Line>(QRectF(0, 5.9, 190, 0));  // a rule that stays where it was put

    QBuffer sink;
    // The layout needs a device to measure text with. A PDF writer on a memory buffer provides one
    // without a file, and the placed bands can then be examined directly, which extracted text
    // would not allow.
    QPdfWriter writer(&sink);
    writer.setPageLayout(report.page().pageLayout());
    const ReportDocument document = ReportLayout(report, DeviceMetrics(&writer)).run(QDateTime::currentDateTime());

    ASSERT_GE(document.pageCount(), 2);
    int printed = 0;
    qreal tallest = 0;
    for (const auto& page : document.pages) {
        for (const auto& placed : page.bands) {
            ++printed;
            tallest = std::max(tallest, placed.heightMm);
            EXPECT_EQ(placed.offsetMm, 0) << "a band that fits on a page is never cut";
            // The height placed on the page is the full height of the stretched band.
            EXPECT_DOUBLE_EQ(placed.heightMm, placed.band->heightMm);
            // Items keep the order in which they were added: 0 is the frame, 1 the memo, 2 the
            // rule. Adding an item before them shifts these indexes.
            EXPECT_DOUBLE_EQ(placed.band->items[0]->geometry().height(), placed.band->heightMm);
            EXPECT_DOUBLE_EQ(placed.band->items[2]->geometry().top(), 5.9);
            // 297 mm of A4 less the bottom margin of 10 mm; the 0.01 absorbs rounding.
            EXPECT_LE(placed.topMm + placed.heightMm, 297 - 10 + 0.01);
        }
    }
    // The report has no band besides the detail, so each placed band is a row, and 40 means that
    // each row was placed exactly once.
    EXPECT_EQ(printed, 40);
    // Twice the designed 6 mm.
    EXPECT_GT(tallest, 12) << "the long texts should have stretched their bands";
}

TEST_F(ReportTest, HeadersLeavingNoRoomForRowsAreAnErrorNotAnEndlessReport)
{
    ReportData data;
    data.insert(1, "Um", 1);
    auto query = data.query();
    Report report;
    report.setDataSet(query.get());
    // Header and footer together take 300 mm, more than the 297 mm of an A4 page even before its
    // margins.
    report.band(BandKind::PageHeader).setHeight(150);
    report.band(BandKind::PageFooter).setHeight(150);
    report.band(BandKind::Detail).setHeight(5);
    EXPECT_THROW(report.exportPdf(pdfPath()), db::Exception);
}

// ---------------------------------------------------------------- events and dataset

TEST_F(ReportTest, BeforePrintEventsHideBandsAndChangeTextsPerRow)
{
    ReportData data;
    for (int i = 1; i <= 6; ++i)
        data.insert(i, QString("Linha%1").arg(i), i);
    auto query = data.query();
    Report report;
    report.setDataSet(query.get());
    Band& detail = report.band(BandKind::Detail);
    detail.setHeight(5);
    detail.add<DataField>("NOME", QRectF(0, 0, 30, 5));
    auto& parity = detail.add<Label>("", QRectF(40, 0, 30, 5));
    parity.setName("paridade");
    // Runs before the detail band of each row, with the dataset on that row. Clearing printBand
    // leaves the band out for this row only.
    detail.beforePrint = [&report](Band& band, bool& printBand) {
        const int codigo = report.fieldValue("CODIGO").toInt();
        printBand = codigo != 3;
        // The label is looked up by name in the band handed in. The cast is unchecked, so the name
        // must belong to a Label.
        static_cast<Label*>(band.findItem("paridade"))->setText(codigo % 2 ? "ímpar" : "par");
    };
    auto& header = report.band(BandKind::Title);
    header.setHeight(8);
    auto& empresa = header.add<Label>("-", QRectF(0, 0, 100, 8));
    empresa.setName("pplbEmpresa");
    // Runs once before the bands are laid out, so it may still change texts and add items, and
    // both appear in the output.
    report.beforePrint = [](Report& r, bool&) {
        static_cast<Label*>(r.findItem("pplbEmpresa"))->setText("Empresa: " + r.fieldText("NOME"));
        r.band(BandKind::Title).add<Label>("Acrescentado", QRectF(120, 0, 50, 8));
    };

    ASSERT_TRUE(report.exportPdf(pdfPath()));

    const QString text = pdfText(pdfPath());
    EXPECT_TRUE(text.contains("Empresa: Linha1")) << "the report event sees the first row";
    EXPECT_TRUE(text.contains("Acrescentado"));
    EXPECT_FALSE(text.contains("Linha3"));
    EXPECT_TRUE(text.contains(QRegularExpression("Linha1\\s+ímpar")));
    EXPECT_TRUE(text.contains(QRegularExpression("Linha2\\s+par")));
    EXPECT_TRUE(text.contains(QRegularExpression("Linha6\\s+par")));
}

TEST_F(ReportTest, CancelledReportWritesNoFile)
{
    Report report;
    report.band(BandKind::Title).setHeight(5);
    // Clearing the flag cancels the report. exportPdf() then returns false; it does not throw, as
    // it does for errors.
    report.beforePrint = [](Report&, bool& printReport) { printReport = false; };
    EXPECT_FALSE(report.exportPdf(pdfPath()));
    EXPECT_FALSE(QFile::exists(pdfPath()));
}

TEST_F(ReportTest, PrintingLeavesTheDatasetWhereItWas)
{
    ReportData data;
    data.insertNumbered(10);
    auto query = data.query();
    int scrolls = 0;
    // Scroll events would make anything that follows the dataset react to each row printed, so
    // printing must not raise them.
    query->afterScroll = [&scrolls](db::Query&) { ++scrolls; };
    query->setRecNo(4);
    // Moving to record 4 may itself count as a scroll, so counting starts afresh here.
    scrolls = 0;
    Report report;
    buildListing(report, query.get());
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    EXPECT_EQ(query->recNo(), 4);
    EXPECT_EQ(scrolls, 0);
    // Shows that the report did read through to the last row, although the dataset stands on
    // record 4 again.
    EXPECT_TRUE(pdfText(pdfPath()).contains("Item010"));

    // The other starting state: the query has not been opened, so the report must open it to get
    // at the rows.
    auto closed = data.query(false);
    report.setDataSet(closed.get());
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    EXPECT_FALSE(closed->isActive()) << "a dataset opened for printing is closed again";
    EXPECT_TRUE(pdfText(pdfPath()).contains("Item010"));
}

TEST_F(ReportTest, UnknownFieldIsAnErrorNamingIt)
{
    ReportData data;
    data.insert(1, "Um", 1);
    auto query = data.query();
    Report report;
    report.setDataSet(query.get());
    report.band(BandKind::Detail).setHeight(5);
    report.band(BandKind::Detail).add<DataField>("CAMPO_INEXISTENTE", QRectF(0, 0, 30, 5));
    // Caught by hand and not with EXPECT_THROW, because the message is checked as well. FAIL()
    // returns from the test if nothing was thrown.
    try {
        report.exportPdf(pdfPath());
        FAIL() << "no error";
    } catch (const db::Exception& e) {
        EXPECT_TRUE(e.message().contains("CAMPO_INEXISTENTE", Qt::CaseInsensitive)) << e.message().toStdString();
    }
    // The failed run leaves no current record behind in the report.
    EXPECT_EQ(report.currentRecNo(), 0);
}

TEST_F(ReportTest, CheckMarksFollowTheirFieldValue)
{
    // Values are compared across types: the integer 1 equals 1.0 and the text "1".
    EXPECT_TRUE(CheckMark::sameValue(1, 1.0));
    EXPECT_TRUE(CheckMark::sameValue(QString("1"), 1));
    EXPECT_TRUE(CheckMark::sameValue(QString("S"), QString("S")));
    // Null equals only null, so an empty field does not count as 0.
    EXPECT_FALSE(CheckMark::sameValue(QVariant(), 0));
    EXPECT_FALSE(CheckMark::sameValue(2, 1));
    EXPECT_TRUE(CheckMark::sameValue(QVariant(), QVariant()));
}

// ---------------------------------------------------------------- other outputs

TEST_F(ReportTest, UnwritableFileIsAnErrorNamingThePath)
{
    Report report;
    report.band(BandKind::Title).setHeight(5);
    // filePath() only builds the name; the folder is not created, so the file cannot be opened for
    // writing.
    const QString path = m_dir.filePath("no-such-folder/report.pdf");
    try {
        report.exportPdf(path);
        FAIL() << "no error";
    } catch (const db::Exception& e) {
        EXPECT_TRUE(e.message().contains("report.pdf")) << e.message().toStdString();
    }
}

TEST_F(ReportTest, UnknownPrinterIsRefusedWithAClearMessage)
{
    Report report;
    report.band(BandKind::Title).setHeight(5);
    try {
        report.print("Impressora Que Não Existe");
        FAIL() << "no error";
    } catch (const db::Exception& e) {
        // The whole message is compared, so rewording it means changing this test too.
        EXPECT_EQ(e.message(), "A impressora \"Impressora Que Não Existe\" não foi encontrada.");
    }
}

TEST_F(ReportTest, PrinterOutputCarriesTheSamePages)
{
    ReportData data;
    data.insertNumbered(200);
    auto query = data.query();
    Report report;
    buildListing(report, query.get());
    QPrinter printer(QPrinter::HighResolution);
    // Lets QPrinter write a file, so print() can be tried where no printer is installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath("printer.pdf"));
    ASSERT_TRUE(report.print(printer));
    // Kept aside because the export below lays the report out again and sets the count anew.
    const int printed = report.pageCount();
    ASSERT_TRUE(report.exportPdf(pdfPath()));
    EXPECT_EQ(report.pageCount(), printed);
    EXPECT_EQ(pdfInfo(pdfPath("printer.pdf"), "Pages").toInt(), printed);
    // arg() replaces both %1 at once, which gives the text of the last page: with 5 pages, "Página
    // 5 de 5".
    EXPECT_TRUE(pdfText(pdfPath("printer.pdf")).contains(QString("Página %1 de %1").arg(printed)));
}

TEST_F(ReportTest, PreviewShowsEveryPage)
{
    ReportData data;
    data.insertNumbered(200);
    auto query = data.query();
    Report report;
    buildListing(report, query.get());
    // Stays at -1 if the dialog or its preview widget is not found, so the comparison at the end
    // fails.
    int previewPages = -1;
    QString caption;
    // preview() does not return until its modal dialog closes. The timer is queued beforehand and
    // fires inside the dialog's own event loop, where the lambda can examine and close it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        if (auto* view = dialog->findChild<QPrintPreviewWidget*>()) {
            // Has the pages generated now, so that the count read next is that of the finished
            // report.
            view->updatePreview();
            previewPages = view->pageCount();
        }
        // Ends the modal loop; without it preview() would wait for a user.
        dialog->reject();
    });
    // True although the dialog was rejected: closing the preview is not cancelling the report.
    ASSERT_TRUE(report.preview());
    EXPECT_EQ(caption, "Visualização");
    EXPECT_EQ(previewPages, report.pageCount());
}

// "Salvar como PDF" of the preview writes the report to the chosen file (the
// suffix added when the user left it out); an empty answer writes nothing.
TEST_F(ReportTest, PreviewSavesThePdfTheUserNames)
{
    ReportData data;
    data.insertNumbered(60);
    auto query = data.query();
    Report report;
    buildListing(report, query.get());
    const QString chosen = pdfPath("salvo");
    // One answer for each time the save action is triggered, in order: first a cancelled choice,
    // then a name without suffix. Another trigger would need another answer, as takeFirst() must
    // not be called on an empty list.
    QStringList answers{QString(), chosen};
    // Takes the place of the file dialog. The chooser is shared by all reports and holds
    // references to locals of this test.
    Report::setPdfFileChooser([&](QWidget*, const QString&) { return answers.takeFirst(); });
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto* save = dialog->findChild<QAction*>("acSalvarPdf")) {
            save->trigger();  // cancelled
            // Checked between the two triggers, as after the second one the file is expected to
            // exist.
            EXPECT_FALSE(QFile::exists(chosen + ".pdf"));
            save->trigger();
        }
        dialog->reject();
    });
    const bool shown = report.preview();
    // Reset before the first assertion that could leave the test, so that no later report calls a
    // chooser whose captured locals are gone.
    Report::setPdfFileChooser({});
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QFile::exists(chosen + ".pdf"));
    EXPECT_EQ(pdfInfo(chosen + ".pdf", "Pages").toInt(), report.pageCount());
    EXPECT_TRUE(pdfText(chosen + ".pdf").contains("Item060"));
}

// Every kind of item in one report.
TEST_F(ReportTest, SampleWithEveryItemKindRenders)
{
    ReportData data;
    // The types are 1, 2 and 1, so the check mark below meets both a match and a mismatch. Of the
    // descriptions one is short, one wraps and one is empty, which is stored as NULL.
    data.insert(1, "Cimento Portland", 35.9, QDateTime(QDate(2025, 3, 5), QTime()), "Saco de 50 kg.", 1);
    data.insert(2, "Areia média lavada", 120, QDateTime(QDate(2025, 3, 6), QTime()),
                "Entrega em caminhão basculante; descarregar no almoxarifado central, ao lado do portão "
                "de serviço, somente em dias úteis das 8h às 17h.", 2);
    data.insert(3, "Tijolo cerâmico", 0.85, QDateTime(QDate(2025, 3, 7), QTime()), "", 1);
    auto query = data.query();
    Report report;
    buildListing(report, query.get());
    // Drawn in memory, so the test needs no image file.
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(QColor(30, 60, 140));
    auto& image = report.band(BandKind::PageHeader).add<Image>(QRectF(0, 0, 30, 9));
    image.setImage(logo);
    Band& detail = report.band(BandKind::Detail);
    detail.add<CheckMark>(QRectF(125, 1, 3, 3)).setDataField("TIPO", 1);
    detail.add<DataField>("DATA", QRectF(130, 0, 22, 5)).setDisplayFormat("dd/mm/yyyy");
    auto& memo = detail.add<Memo>(QRectF(154, 0.5, 36, 4));
    memo.setFieldName("DESCRICAO");
    memo.setFontSize(7);
    // As high as the designed detail band; it has to grow with it when the second row's
    // description wraps.
    auto& frame = detail.add<Shape>(QRectF(0, 0, 190, 5));
    frame.setPenColor(Qt::gray);
    frame.setPenWidth(0.1);
    frame.setStretchWithBand(true);
    Band& summary = report.band(BandKind::Summary);
    summary.setHeight(8);
    // A fixed text, not a computed total: it has to be kept in step with the rows inserted above.
    summary.add<Label>("Total de itens: 3", QRectF(0, 2, 60, 6)).setItalic(true);

    ASSERT_TRUE(report.exportPdf(pdfPath()));
    const QString text = pdfText(pdfPath());
    EXPECT_TRUE(text.contains("Total de itens: 3"));
    // The memo is only 36 mm wide and breaks this phrase over lines; simplified() joins it again.
    EXPECT_TRUE(text.simplified().contains("somente em dias úteis"));
    keepSample(pdfPath(), "sample");
}
