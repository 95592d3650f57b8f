/*
 * Builds the common frame of a report, an A4 portrait page with a logo and title above and issue
 * date and page number below, and offers it for preview or PDF export. The constructor creates
 * both bands and hooks the print events, which load the logo when printing starts. The logo comes
 * from a function shared by all reports and installed through setLogoSource, so it should be set
 * before the first print.
 */
#include "framework/TF_Relatorio_Default5.h"

#include "lang/LangDispatcher.h"
#include "report/Band.h"
#include "report/Image.h"
#include "report/Label.h"
#include "report/Line.h"
#include "report/SystemData.h"

namespace {

// A static inside a function is created on first use, so the source can be set at any point of
// start-up. Returning a reference lets setLogoSource assign to it.
TF_Relatorio_Default5::LogoSource& logoSource()
{
    static TF_Relatorio_Default5::LogoSource source;
    return source;
}

// Footer texts: Portuguese, Spanish, English, by the dispatcher's language (1 to 3).
QString footerText(const QStringList& texts)
{
    const lang::LangDispatcher* dispatcher = lang::LangDispatcher::main();
    const int language = dispatcher ? dispatcher->activeLanguage() : 1;
    // Language 2 reads index 1, Spanish. A number outside the list, such as 0 or 4, falls back to
    // the first text, so the list must not be empty.
    return texts.value(language - 1, texts.first());
}

// The design's font: Arial 13 pixels; DejaVu Sans stands in where Arial is not installed.
constexpr qreal kFontPoints = 9.75;

} // namespace

void TF_Relatorio_Default5::setLogoSource(LogoSource source)
{
    logoSource() = std::move(source);
}

// The page is set up before the bands, because both builders take their width from it. The QRBand2
// hook must follow createHeader, which assigns that pointer. The lambdas hold this, so the object
// must stay at one address.
TF_Relatorio_Default5::TF_Relatorio_Default5()
{
    m_report.page().setPaperSize(report::PaperSize::A4);
    m_report.page().setOrientation(report::Orientation::Portrait);
    m_report.page().setMargins(10);
    m_report.setTitle(QStringLiteral("Visualização"));
    createHeader();
    createFooter();
    // Printing starts here and again at each header band; both hooks lead to loadLogo, which does
    // its work once.
    m_report.beforePrint = [this](report::Report& r, bool& print) { QuickRepBeforePrint(r, print); };
    QRBand2->beforePrint = [this](report::Band& b, bool& print) { QRBand2BeforePrint(b, print); };
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

void TF_Relatorio_Default5::createHeader()
{
    const qreal width = m_report.page().bandWidthMm();
    QRBand2 = &m_report.band(report::BandKind::PageHeader);
    QRBand2->setHeight(mm(56));
    QRImage1 = &QRBand2->add<report::Image>(QRectF(0, 0, mm(145), mm(47)));
    QRImage1->setName(QStringLiteral("QRImage1"));
    // The logo is stretched to fill the 145 by 47 box whatever its own proportions.
    QRImage1->setKeepAspectRatio(false);
    // Starts 15 units right of the logo box and runs to the right edge, so the title grows
    // leftwards from the margin.
    QRLabel1 = &QRBand2->add<report::Label>(QStringLiteral("Título do Relatório"), QRectF(mm(160), mm(20), width - mm(160), mm(24)));
    QRLabel1->setName(QStringLiteral("QRLabel1"));
    QRLabel1->setFontSize(14);
    QRLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QRShape2 = &QRBand2->add<report::Line>(QRectF(0, mm(52), width, 0));
    QRShape2->setName(QStringLiteral("QRShape2"));
}

// The footer texts are chosen here, so a report keeps the language that was active when it was
// constructed.
void TF_Relatorio_Default5::createFooter()
{
    const qreal width = m_report.page().bandWidthMm();
    QRBand4 = &m_report.band(report::BandKind::PageFooter);
    QRBand4->setHeight(mm(33));
    ShapeRodape = &QRBand4->add<report::Line>(QRectF(0, 0, width, 0));
    ShapeRodape->setName(QStringLiteral("ShapeRodape"));
    const qreal top = mm(8);
    const qreal height = mm(17);
    QRLabel4 = &QRBand4->add<report::Label>(QStringLiteral(" TALVO - Sistemas Corporativos"), QRectF(0, top, mm(300), height));
    QRLabel4->setName(QStringLiteral("QRLabel4"));
    QRLabel4->setFontSize(10);
    QRLabel5 = &QRBand4->add<report::Label>(footerText({QStringLiteral("Emissão:"), QStringLiteral("Emisión:"), QStringLiteral("Issued:")}), QRectF(mm(393), top, mm(58), height));
    QRLabel5->setName(QStringLiteral("QRLabel5"));
    QRSysData1 = &QRBand4->add<report::SystemData>(report::SystemDataKind::DateTime, QRectF(mm(455), top, mm(126), height));
    QRSysData1->setName(QStringLiteral("QRSysData1"));
    QRSysData1->setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    // Placed from the right edge: the label ends at width less 55 and the number starts at width
    // less 50, which leaves a gap of 5 at any page width.
    QRLabel6 = &QRBand4->add<report::Label>(footerText({QStringLiteral("Página:"), QStringLiteral("Página:"), QStringLiteral("Page:")}), QRectF(width - mm(110), top, mm(55), height));
    QRLabel6->setName(QStringLiteral("QRLabel6"));
    QRLabel6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QRSysData2 = &QRBand4->add<report::SystemData>(report::SystemDataKind::PageNumber, QRectF(width - mm(50), top, mm(50), height));
    QRSysData2->setName(QStringLiteral("QRSysData2"));
    QRSysData2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // At 96 pixels per inch, 13 pixels are 13 * 72 / 96 = 9.75 points.
    for (report::Label* l : {QRLabel5, QRLabel6})
        l->setFontSize(kFontPoints);
    for (report::SystemData* s : {QRSysData1, QRSysData2})
        s->setFontSize(kFontPoints);
}

void TF_Relatorio_Default5::QuickRepBeforePrint(report::Report& /*Sender*/, bool& /*PrintReport*/)
{
    loadLogo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint(report::Band& /*Sender*/, bool& /*PrintBand*/)
{
    loadLogo();
}

// A missing logo, or one the database cannot give, leaves the header without
// an image: a listing never fails for want of its logo.
void TF_Relatorio_Default5::loadLogo()
{
    // A hidden image is left unmarked, so it can still load if shown later. A tag already set to
    // another value than 0 suppresses loading.
    if (!QRImage1->isVisible() || QRImage1Tag != 0)
        return;
    // Marked before the attempt, so a source that is absent or throws is not tried again for each
    // page.
    QRImage1Tag = 1;
    if (!logoSource())
        return;
    try {
        // The first call fetches the stored function, the second runs it.
        QRImage1->setImage(logoSource()());
    } catch (...) {
    }
}

bool TF_Relatorio_Default5::preview(QWidget* parent)
{
    return m_report.preview(parent);
}

bool TF_Relatorio_Default5::exportPdf(const QString& path)
{
    return m_report.exportPdf(path);
}
