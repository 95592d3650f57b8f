/*
 * Lays out the closing report of a lot on Letter paper and exports it as a PDF. The constructor
 * builds the bands once, with boxes measured in millimetres; the detail band is bound to the
 * fields of the query, while the header gets empty labels and check marks that carry names. Just
 * before printing, a hook finds these items by name and writes the values into them. The query is
 * held by address, so it has to outlive the report, and its columns must have the names used here.
 */
#include "purchasing/lotdetail/RelatorioFechamento.h"

#include "db/Query.h"
#include "grid/BgrColor.h"
#include "report/Band.h"
#include "report/CheckMark.h"
#include "report/DataField.h"
#include "report/Image.h"
#include "report/Label.h"
#include "report/Line.h"
#include "report/Memo.h"
#include "report/Report.h"
#include "report/Shape.h"
#include "report/SystemData.h"
#include "shared/U_TALVO.h"

namespace {

using report::BandKind;

constexpr qreal kWidth = 203.2;  // Letter less two margins of 6.35 mm
constexpr qreal kSmall = 7;
constexpr qreal kNormal = 8;
// The part after the semicolon is the format for negative amounts, which keeps the two decimals
// and puts the minus sign in front.
const char* const kMoney = "#,0.00;-#,0.00";
// Shows up to four decimals but no trailing zeros: 2.5 stays 2.5 and 3 stays 3.
const char* const kQuantity = "#,0.####";

// The header's values are the first row's, whatever page is printed: they are
// written into these labels once, before the printing starts.
const struct HeaderValue {
    // Each item is the name of a label made in buildHeader(), and each field a column of the
    // query. A new header value needs both the label and a row here.
    const char* item;
    const char* field;
} kHeaderValues[] = {
    {"vlChaveLote", "CHAVE_LOTE"},       {"vlNumero", "NUMERO"},           {"vlEmpresa", "EMPRESA"},
    {"vlData", "DATA"},                  {"vlDescricao", "DESCRICAO"},     {"vlAlmoxarifado", "ALMOXARIFADO"},
    {"vlSolicitante", "SOLICITANTE"},    {"vlOrdemServico", "ORDEM_SERVICO"}, {"vlUsoInterno", "USO_INTERNO"},
};

// Adds the text to the band and returns the item, so that the caller can go on to name it or align
// it.
report::Label& label(report::Band& band, const QString& text, const QRectF& box, qreal size = kNormal, bool bold = false)
{
    auto& item = band.add<report::Label>(text, box);
    item.setFontSize(size);
    item.setBold(bold);
    return item;
}

// Binds a box in the band to a column of the query; the value is read anew for each row. Callers
// pass only the horizontal alignment, as the vertical centring is added below.
report::DataField& field(report::Band& band, const char* name, const QRectF& box, const char* format = nullptr,
                         Qt::Alignment alignment = Qt::AlignLeft)
{
    auto& item = band.add<report::DataField>(QString::fromLatin1(name), box);
    item.setFontSize(kNormal);
    // Without a format the item is left as it was created, with no display format set on it.
    if (format)
        item.setDisplayFormat(QString::fromLatin1(format));
    item.setAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// A frame is a shape of its own beneath the texts, not a border of theirs, so moving a block means
// moving its frame and its items together.
void frame(report::Band& band, const QRectF& box)
{
    auto& shape = band.add<report::Shape>(box);
    shape.setPenWidth(0.2);
}

} // namespace

// The logo's source is only remembered here and called at the first print, so building the report
// does not fetch the logo.
RelatorioFechamento::RelatorioFechamento(db::Query& data)
    : m_report(std::make_unique<report::Report>()), m_logoSource(&GetLogotipoEmpresa)
{
    m_report->setDataSet(&data);
    m_report->setTitle(QStringLiteral("Solicitação de Compra"));
    buildPage();
    buildHeader();
    buildColumnTitles();
    buildDetail();
    buildFooter();
    // The hook holds a pointer to this object. That is sound because the report belongs to the
    // object and goes with it, but the object must not be moved to another address.
    m_report->beforePrint = [this](report::Report& r, bool& print) { RelatorioFechamentoBeforePrint(r, print); };
}

// Defined here because unique_ptr needs the full type of report::Report to delete it.
RelatorioFechamento::~RelatorioFechamento() = default;

void RelatorioFechamento::exportPdf(const QString& path)
{
    m_report->exportPdf(path);
}

void RelatorioFechamento::buildPage()
{
    m_report->page().setPaperSize(report::PaperSize::Letter);
    m_report->page().setOrientation(report::Orientation::Portrait);
    // Tied to kWidth: 215.9 mm of paper less twice 6.35 is 203.2. A new margin needs a new width,
    // and with it new positions for the right-hand columns.
    m_report->page().setMargins(6.35);
}

// Everything on this band that depends on the lot is created empty and named;
// RelatorioFechamentoBeforePrint() fills it in.
void RelatorioFechamento::buildHeader()
{
    report::Band& header = m_report->band(BandKind::PageHeader);
    header.setHeight(58);
    header.add<report::Image>(QRectF(0, 0, 32, 14)).setName(QStringLiteral("imgLogo"));
    label(header, QStringLiteral("Solicitação de Compra"), QRectF(40, 2, 124, 9), 15, true)
        .setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // The bar is added before the labels that lie on it, so that they come on top of its fill. Its
    // colour has 233 in each of the three bytes, a light grey that reads the same in BGR and RGB
    // order.
    auto& bar = header.add<report::Shape>(QRectF(0, 16, kWidth, 7));
    bar.setFillColor(grid::colorFromBgr(15329769));
    bar.setPenColor(grid::colorFromBgr(15329769));
    label(header, QStringLiteral("Chave:"), QRectF(2, 16.5, 14, 6), 9, true);
    label(header, QString(), QRectF(16, 16.5, 40, 6), 9, true).setName(QStringLiteral("vlChaveLote"));
    label(header, QStringLiteral("Número"), QRectF(140, 16.5, 16, 6), 9, true);
    label(header, QString(), QRectF(157, 16.5, 44, 6), 9, true).setName(QStringLiteral("vlNumero"));

    constexpr qreal left = 2, value = 31;
    // Puts a caption and its value side by side. The caption is value - left = 29 mm wide wherever
    // it starts, so with x = 110 it reaches 139 and the value begins there.
    auto line = [&](qreal y, const char* caption, const char* item, qreal x, qreal width) {
        label(header, QString::fromUtf8(caption), QRectF(x, y, value - left, 4.5), kNormal, true);
        label(header, QString(), QRectF(x + value - left, y, width, 4.5)).setName(QString::fromLatin1(item));
    };
    line(25, "Empresa:", "vlEmpresa", left, 150);
    line(30, "Data:", "vlData", left, 40);
    line(30, "Descrição:", "vlDescricao", 75, 100);
    label(header, QStringLiteral("Tipo Solicitação"), QRectF(left, 35, value - left, 4.5), kNormal, true);
    // The two marks of the request type exclude each other: the hook sets both from the single
    // TIPO column.
    header.add<report::CheckMark>(QRectF(value, 35.5, 3.5, 3.5)).setName(QStringLiteral("chkEstoque"));
    label(header, QStringLiteral("Estoque"), QRectF(value + 5, 35, 20, 4.5));
    header.add<report::CheckMark>(QRectF(value + 26, 35.5, 3.5, 3.5)).setName(QStringLiteral("chkAplicacaoDireta"));
    label(header, QStringLiteral("Aplicação Direta"), QRectF(value + 31, 35, 30, 4.5));
    label(header, QStringLiteral("Prioridade Compra?"), QRectF(110, 35, 32, 4.5), kNormal, true);
    header.add<report::CheckMark>(QRectF(143, 35.5, 3.5, 3.5)).setName(QStringLiteral("chkPrioridade"));
    line(40, "Almoxarifado", "vlAlmoxarifado", left, 80);
    line(40, "Solicitante", "vlSolicitante", 110, 80);
    line(45, "Ordem Serviço", "vlOrdemServico", left, 60);
    line(50, "Uso Interno", "vlUsoInterno", left, 170);
}

// The titles use the same x and width as the first row of fields in buildDetail(), so a column has
// to be moved in both places. Neighbours touch, as in 143 + 19 = 162, except where a right-aligned
// number meets a left-aligned text: there 1 mm is left free.
void RelatorioFechamento::buildColumnTitles()
{
    report::Band& titles = m_report->band(BandKind::ColumnHeader);
    titles.setHeight(6);
    titles.add<report::Line>(QRectF(0, 0.3, kWidth, 0));
    const struct {
        const char* caption;
        qreal x, width;
        Qt::Alignment alignment;
    } columns[] = {
        {"Chave", 0, 12, Qt::AlignLeft},          {"Solicitação", 12, 20, Qt::AlignLeft},
        {"Código", 32, 12, Qt::AlignLeft},        {"Material", 44, 48, Qt::AlignLeft},
        {"Classif.", 92, 11, Qt::AlignLeft},      {"Marca", 103, 17, Qt::AlignLeft},
        {"Qtde", 120, 14, Qt::AlignRight},        {"Und", 135, 8, Qt::AlignLeft},
        {"Custo Médio", 143, 19, Qt::AlignRight}, {"Ult Compra", 162, 19, Qt::AlignRight},
        {"Observação", 182, 21.2, Qt::AlignLeft},
    };
    for (const auto& c : columns)
        label(titles, QString::fromUtf8(c.caption), QRectF(c.x, 1, c.width, 4.5), kSmall, true)
            .setAlignment(c.alignment | Qt::AlignVCenter);
    titles.add<report::Line>(QRectF(0, 5.7, kWidth, 0));
}

// One line of the lot takes 17 mm: the fields from 0.5 to 5, the framed blocks from 6 to 15.5 and
// the closing rule at 16.6. Anything made taller needs the items below it and the band's height
// adjusted.
void RelatorioFechamento::buildDetail()
{
    report::Band& detail = m_report->band(BandKind::Detail);
    detail.setHeight(17);
    field(detail, "CHAVE_SOLICITACAO", QRectF(0, 0.5, 12, 4.5));
    field(detail, "SOLICITACAO", QRectF(12, 0.5, 20, 4.5));
    field(detail, "CODIGO_MATERIAL", QRectF(32, 0.5, 12, 4.5));
    field(detail, "DESCRICAO_MATERIAL", QRectF(44, 0.5, 48, 4.5));
    field(detail, "CLASSIFICACAO", QRectF(92, 0.5, 11, 4.5));
    field(detail, "MARCA", QRectF(103, 0.5, 17, 4.5));
    field(detail, "QUANTIDADE", QRectF(120, 0.5, 14, 4.5), kQuantity, Qt::AlignRight);
    field(detail, "UNIDADE_MEDIDA", QRectF(135, 0.5, 8, 4.5));
    field(detail, "CUSTO_MEDIO", QRectF(143, 0.5, 19, 4.5), kMoney, Qt::AlignRight);
    field(detail, "PRECO_ULTIMA_COMPRA", QRectF(162, 0.5, 19, 4.5), kMoney, Qt::AlignRight);
    auto& notes = detail.add<report::Memo>(QRectF(182, 0.5, 21.2, 4.5));
    notes.setFieldName(QStringLiteral("OBSERVACAO"));
    notes.setFontSize(kSmall);
    // The notes box keeps its height however long the text is; if it grew, it would run into the
    // blocks below.
    notes.setStretch(false);

    // The stock, consumption and pending blocks, each framed with its own caption.
    const qreal top = 6, height = 9.5;
    frame(detail, QRectF(31, top, 73, height));
    label(detail, QStringLiteral("Estoque"), QRectF(32, top, 20, 3.5), kSmall, true);
    const struct {
        const char* caption;
        const char* field;
        qreal x;
    } stock[] = {{"Atual", "ESTOQUE_ATUAL", 32}, {"Mínimo", "ESTOQUE_MINIMO", 56}, {"Máximo", "ESTOQUE_MAXIMO", 80}};
    // Three boxes of 22 mm at steps of 24 end at 102, inside the frame's right edge at 104. The
    // figures start at 6 + 5.7 = 11.7 and end at 15.3, just above the frame's lower edge at 15.5.
    for (const auto& s : stock) {
        label(detail, QString::fromUtf8(s.caption), QRectF(s.x, top + 3.2, 22, 3), kSmall).setAlignment(Qt::AlignRight);
        field(detail, s.field, QRectF(s.x, top + 5.7, 22, 3.6), kQuantity, Qt::AlignRight);
    }
    frame(detail, QRectF(106, top, 52, height));
    label(detail, QStringLiteral("Consumo"), QRectF(107, top, 20, 3.5), kSmall, true);
    const struct {
        const char* caption;
        const char* field;
        qreal x;
    } use[] = {{"Mês Atual", "CONSUMO_MES_ATUAL", 107}, {"Mês Anterior", "CONSUMO_MES_ANTERIOR", 132}};
    for (const auto& u : use) {
        label(detail, QString::fromUtf8(u.caption), QRectF(u.x, top + 3.2, 24, 3), kSmall).setAlignment(Qt::AlignRight);
        field(detail, u.field, QRectF(u.x, top + 5.7, 24, 3.6), kQuantity, Qt::AlignRight);
    }
    frame(detail, QRectF(160, top, 43.2, height));
    label(detail, QStringLiteral("Solicitações Pendentes"), QRectF(161, top, 41, 3.5), kSmall, true);
    // This block has a single figure, so its heading also serves as the caption.
    field(detail, "QTDE_SOLICITACAO_PENDENTE", QRectF(161, top + 5.7, 40, 3.6), kQuantity, Qt::AlignRight);
    auto& rule = detail.add<report::Line>(QRectF(0, 16.6, kWidth, 0));
    rule.setName(QStringLiteral("lnDetalhe"));
}

void RelatorioFechamento::buildFooter()
{
    report::Band& footer = m_report->band(BandKind::PageFooter);
    footer.setHeight(8);
    footer.add<report::Line>(QRectF(0, 1, kWidth, 0));
    label(footer, QStringLiteral("VORLIND Software"), QRectF(0, 2.5, 40, 4.5), kSmall, true);
    // The hook replaces this text as a whole, prefix included, so a change to the prefix has to be
    // made there too.
    label(footer, QStringLiteral("Usuário: "), QRectF(45, 2.5, 60, 4.5), kSmall).setName(QStringLiteral("lblUsuario"));
    label(footer, QStringLiteral("Emissão"), QRectF(112, 2.5, 14, 4.5), kSmall, true);
    auto& issued = footer.add<report::SystemData>(report::SystemDataKind::DateTime, QRectF(126, 2.5, 30, 4.5));
    // In this notation nn stands for the minutes, since mm is already the month.
    issued.setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    issued.setFontSize(kSmall);
    label(footer, QStringLiteral("Pag."), QRectF(178, 2.5, 8, 4.5), kSmall, true);
    auto& page = footer.add<report::SystemData>(report::SystemDataKind::PageNumber, QRectF(186, 2.5, 17.2, 4.5));
    page.setFontSize(kSmall);
    page.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Runs when printing starts, with the query's values at hand. It leaves the print flag alone, so
// it never cancels a print.
void RelatorioFechamento::RelatorioFechamentoBeforePrint(report::Report& r, bool& /*printReport*/)
{
    if (!m_logoLoaded) {
        // Set before the source is called, so a source that fails is not asked again at the next
        // print.
        m_logoLoaded = true;
        try {
            if (m_logoSource)
                m_logo = m_logoSource();
        } catch (...) {
            // A logo is never a reason not to print.
            m_logo = QImage();
        }
    }
    // When there is no logo, an empty image is set and the place stays blank. The casts here and
    // below rely on the names and item types given in buildHeader() and buildFooter().
    static_cast<report::Image*>(r.findItem(QStringLiteral("imgLogo")))->setImage(m_logo);
    for (const HeaderValue& v : kHeaderValues)
        static_cast<report::Label*>(r.findItem(QString::fromLatin1(v.item)))
            ->setText(r.fieldText(QString::fromLatin1(v.field)));
    // Type 1 ticks the stock mark and type 2 the direct use mark. A null type converts to 0 and
    // leaves both empty.
    const QVariant tipo = r.fieldValue(QStringLiteral("TIPO"));
    static_cast<report::CheckMark*>(r.findItem(QStringLiteral("chkEstoque")))->setChecked(tipo.toInt() == 1);
    static_cast<report::CheckMark*>(r.findItem(QStringLiteral("chkAplicacaoDireta")))->setChecked(tipo.toInt() == 2);
    // Null counts as no priority, the same as 0; any other number ticks the mark.
    const QVariant prioridade = r.fieldValue(QStringLiteral("PRIORIDADE_COMPRA"));
    static_cast<report::CheckMark*>(r.findItem(QStringLiteral("chkPrioridade")))
        ->setChecked(prioridade.isValid() && !prioridade.isNull() && prioridade.toDouble() != 0);
    // The user is read at printing time, not when the report object is built.
    static_cast<report::Label*>(r.findItem(QStringLiteral("lblUsuario")))
        ->setText(QStringLiteral("Usuário: ") + GetUsuarioBanco());
}
