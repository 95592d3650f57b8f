// The closing report as it is stored in the lot, read back with pdftotext: the
// header of the lot, every line in material order, the page numbers,
// prices of 10,000 and more printed whole; and the pages as pictures when
// TALVO_SCREENSHOT_DIR names a folder.
#include "LotDetailFixture.h"

#include "purchasing/lotdetail/RelatorioFechamento.h"

#include "db/Julian.h"
#include "db/Query.h"
#include "shared/U_TALVO.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using Situation = LotListFixture::Situation;

namespace {

// Closes lots through the screen and reads the PDF kept in the database back as text with
// command-line tools. printableMaterial and priced prepare the rows behind the lines, addLot makes
// the lot, and closeAndStore closes it and copies the stored bytes to a file, which pdfText and
// pageCount then read. The checks look for words in the extracted text, so they depend on its
// order and spacing but not on fonts or positions. pdfText reads the whole document for page 0 and
// a single page otherwise.
QString pdfText(const QString& pdf, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The dash in place of an output file sends the text to standard output, where it is read
    // below.
    arguments << pdf << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    // Waits 30 seconds at most. A program that could not start leaves the output empty, and the
    // test then stops at its check for an empty text.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the number after "Pages:" in pdfinfo's output, so "Pages:   3" gives 3. Without a match
// the captured text is empty and converts to 0, which the caller's minimum of two pages refuses.
int pageCount(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(30000);
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1).toInt();
}

class LotDetailReport : public LotDetailFixture {
protected:
    void SetUp() override
    {
        // The base is set up before the check for the tool, because googletest runs TearDown after
        // a skipped SetUp as well.
        LotDetailFixture::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
    }

    // A material whose default warehouse is 1, with an active stock record there.
    qint64 printableMaterial(const QString& name)
    {
        const qint64 code = addMaterial(name);
        m_suite.execNative(QStringLiteral("UPDATE talvo_mat__material SET codigo_almoxarifado = 1, xyz = 'X',"
                                          " estoque_minimo = 5, estoque_maximo = 50 WHERE codigo_material = ?1"),
                           {code});
        m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__estoque (codigo_material, codigo_almoxarifado,"
                                          " estoque_minimo, estoque_maximo, ativo) VALUES (?1, 1, 4, 40, 1)"),
                           {code});
        return code;
    }

    // Gives a material a purchase order line with lastPrice and a stock receipt with receiptPrice,
    // both dated 20 days before kDay. The order number, also used as the receipt's id, comes from
    // the last three digits of the material code: 12345 gives 88345. Materials priced in the same
    // test must therefore differ in those digits.
    void priced(qint64 material, double lastPrice, double receiptPrice)
    {
        const qint64 order = 88000 + material % 1000;
        const double day = db::toJulian(db::wallClock(kDay.addDays(-20)));
        m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                                          " codigo_empresa, data_emissao, situacao) VALUES (2001, ?1, 1, ?2, 'E')"),
                           {order, day});
        m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__item_ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                                          " sequencia, codigo_material, quantidade, quantidade_recebida, valor_unitario)"
                                          " VALUES (2001, ?1, 1, ?2, 1, 1, ?3)"),
                           {order, material, lastPrice});
        m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__movimento_estoque (id_movimento_estoque, codigo_material,"
                                          " codigo_almoxarifado, data, tipo, quantidade, valor_unitario)"
                                          " VALUES (?1, ?2, 1, ?3, 'E', 10, ?4)"),
                           {order, material, day, receiptPrice});
    }

    // Closes the lot through the screen and writes its stored report to a file.
    QString closeAndStore(const QString& name)
    {
        // The closing is saved by the click itself, so the report can be read from the database as
        // soon as the screen has closed, with no separate save.
        inLot(name, [&](TF_SolicitacaoCompraLoteDetalhe& screen) {
            m_driver->answer(ui::mrYes);
            screen.btnFecharReabrir->performClick();
        });
        const QString path = QDir(m_reportDir.path()).filePath(QStringLiteral("stored.pdf"));
        // The file is closed by its destructor when the method returns, so its bytes are on disk
        // before the PDF tools open it. The name is fixed: a second call in one test replaces the
        // first file.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(storedReport(lotIdOf(name)));
        return path;
    }
};

} // namespace

TEST_F(LotDetailReport, theStoredReportCarriesTheHeaderEveryLineInOrderAndThePages)
{
    std::vector<qint64> materials;
    for (int i = 1; i <= 25; ++i)
        materials.push_back(printableMaterial(QStringLiteral("PECA %1 TESTE").arg(i, 2, 10, QLatin1Char('0'))));
    // Figures of different widths, up to seven digits before the decimals. A price cut to the
    // width of its column would no longer contain the full text looked for below.
    priced(materials[0], 12345.67, 23456.78);
    priced(materials[1], 987.5, 1000000);
    const qint64 notPrintable = addMaterial(QStringLiteral("SEM ESTOQUE ATIVO"));
    // The lines in another order than their materials'.
    std::vector<Line> lines;
    // Runs from the 25th material down to the first, so a report printed in the order the lines
    // were added would begin with PECA 25 and fail the order check.
    for (int i = 24; i >= 0; --i)
        lines.push_back({Situation::Awaiting, materials[size_t(i)], 1, 1});
    lines.push_back({Situation::Awaiting, notPrintable, 1, 1});
    const qint64 id = addLot(QStringLiteral("lote do relatorio"), lines);

    const QString pdf = closeAndStore(QStringLiteral("lote do relatorio"));
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());

    // Header, from the lot's first row.
    EXPECT_TRUE(text.contains(QStringLiteral("Solicitação de Compra")));
    // The layout mode pads with spaces to keep the columns apart, so the gap between a label and
    // its value is matched as one or more blanks.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Chave:\\s+%1").arg(id))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Número\\s+2001/%1").arg(id))));
    const QString company = value(QStringLiteral("SELECT razao_social FROM talvo_fis__empresa WHERE codigo_empresa = 1")).toString();
    // The company name comes from the database and may hold characters such as a dot or a
    // parenthesis; escaping makes the expression take them literally.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Empresa:\\s+\\(1\\) ") + QRegularExpression::escape(company))))
        << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Data:\\s+10/03/2001"))));
    const QString warehouse = value(QStringLiteral("SELECT nome FROM talvo_mat__almoxarifado WHERE codigo_almoxarifado = 1")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 - ") + warehouse)) << warehouse.toStdString();
    const QString employee = value(QStringLiteral("SELECT nome FROM talvo_rh__funcionario WHERE codigo_funcionario = 1")).toString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 - ") + employee)) << employee.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Usuário: TALVO")));
    EXPECT_TRUE(text.contains(QStringLiteral("VORLIND Software")));

    // Every line once, in material order; the one without a stock record too (its
    // material's code is the highest).
    int last = -1;
    // Here last is the position of the previous name. It starts at -1, so a first name at position
    // 0 would still pass, while a missing name gives -1 and can never be greater than last.
    for (int i = 1; i <= 25; ++i) {
        const QString name = QStringLiteral("PECA %1 TESTE").arg(i, 2, 10, QLatin1Char('0'));
        const int at = text.indexOf(name);
        EXPECT_GT(at, last) << name.toStdString();
        EXPECT_EQ(text.count(name), 1) << name.toStdString();
        last = at;
    }
    EXPECT_EQ(text.count(QStringLiteral("SEM ESTOQUE ATIVO")), 1);
    EXPECT_GT(text.indexOf(QStringLiteral("SEM ESTOQUE ATIVO")), last);

    // Prices of 10,000 and more printed whole.
    EXPECT_TRUE(text.contains(QStringLiteral("12,345.67")) || text.contains(QStringLiteral("12.345,67")))
        << text.toStdString();
    // Either style of separators is accepted, 23,456.78 or 23.456,78; a shortened price matches
    // neither.
    EXPECT_TRUE(text.contains(QStringLiteral("23,456.78")) || text.contains(QStringLiteral("23.456,78")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,000,000.00")) || text.contains(QStringLiteral("1.000.000,00")));

    // Page numbers on every page.
    const int pages = pageCount(pdf);
    // With a single page the loop below would say nothing about numbers and headers on the pages
    // that follow.
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        const QString onPage = pdfText(pdf, page);
        // With the multiline option the dollar sign matches at the end of a line. It keeps the
        // number whole: on page 1 the expression does not accept "Pag. 12".
        EXPECT_TRUE(onPage.contains(QRegularExpression(QStringLiteral("Pag\\.\\s+%1\\s*$").arg(page),
                                                       QRegularExpression::MultilineOption)))
            << "page " << page;
        EXPECT_TRUE(onPage.contains(QRegularExpression(QStringLiteral("Chave:\\s+%1").arg(id)))) << "page " << page;
    }

    const QString folder = qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
    // The pictures are an extra: without the folder or the tool the test still counts. pdftoppm
    // takes the last argument as a prefix and adds the page number and the extension.
    if (!folder.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        QDir().mkpath(folder);
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                                       pdf, QDir(folder).filePath(QStringLiteral("lot_closing_report"))});
    }
}

// The logo source throws an exception that is not of the db types, and the closing must still go
// through with its lines printed. The count of one call shows that the source was really asked, so
// the test cannot pass just because no logo was wanted.
TEST_F(LotDetailReport, aLogoThatCannotBeReadIsLeftOutAndTheReportStillPrints)
{
    const qint64 material = printableMaterial(QStringLiteral("PECA UNICA"));
    addLot(QStringLiteral("lot"), {{Situation::Awaiting, material, 1, 0}});
    int calls = 0;
    detail().RelatorioFechamentoReport().setLogoSource([&calls]() -> QImage {
        ++calls;
        throw std::runtime_error("no logo");
    });
    const QString pdf = closeAndStore(QStringLiteral("lot"));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("PECA UNICA")));
    EXPECT_EQ(calls, 1);
}
