/*
 * Shows the pending purchase requests of one material up to a base date, leaving out one given
 * request, with the quantity totalled in the grid's footer. The constructor prepares the query's
 * text and field types, then builds the grid and its translations, but opens nothing. Rows appear
 * once atualiza_Grid has set the parameters and opened the query, and they reach the grid through
 * DataSource1. A further call replaces the list with that of the new parameters. Column titles are
 * kept apart from the other translations and are set by translateColumns.
 */
#include "purchasing/pending/TF_SolicitacoesPendentes.h"

#include "framework/GridExportCommand.h"

#include "db/Field.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "ui/BusyCursor.h"
#include "ui/SpeedButton.h"

#include <QVBoxLayout>

namespace {

// One entry of the translation tables below: a key and its text in three languages. In captions
// and hints the key is a component's name, in kColumns a key of this form's own.
struct Text {
    const char* key;
    const char* pt;
    const char* es;
    const char* en;
};

// The order Portuguese, Spanish, English is the one used for all texts given to the translation
// component. Swapping two would show the wrong language without any error.
QStringList three(const Text& t)
{
    return {QString::fromUtf8(t.pt), QString::fromUtf8(t.es), QString::fromUtf8(t.en)};
}

// The ampersand marks the access key, which differs by language: S in Portuguese and Spanish, X in
// English.
const Text kCaptions[] = {
    {"F_SolicitacoesPendentes", "Solicitações Pendentes", "Solicitudes Pendientes", "Pending Requests"},
    {"B_Sair", "&Sair", "&Salir", "E&xit"},
    {"Sair1", "&Sair", "&Salir", "E&xit"},
};

const Text kHints[] = {
    {"B_Sair", "Fechar a janela", "Cierra la ventana", "Closes the window"},
};

// These are registered as strings and not as captions, and translateColumns fetches them. A key
// changed here must be changed there too.
const Text kColumns[] = {
    {"COL_Empresa", "Empresa", "Empresa", "Company"},
    {"COL_Data", "Data", "Fecha", "Date"},
    {"COL_Ano", "Ano", "Año", "Year"},
    {"COL_Numero", "Número", "Número", "Number"},
    {"COL_Quantidade", "Quantidade", "Cantidad", "Quantity"},
};

const QString kQuantityFormat = QStringLiteral("###,##0.00");
// The part after the semicolon is for negative totals and puts the minus sign in front.
const QString kFooterFormat = QStringLiteral(" ,0.00;- ,0.00");

} // namespace

// Field types are declared before the query is ever opened. buildTranslations follows buildGrid
// because it ends by titling the columns that buildGrid creates.
TF_SolicitacoesPendentes::TF_SolicitacoesPendentes(QWidget* parent)
    : TF_Consult_Form5(parent, QStringLiteral("F_SolicitacoesPendentes"))
{
    setCaption(QStringLiteral("Solicitações Pendentes"));
    B_Localiza->setVisible(false);
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    Q_SolicitacoesPendentes.sql().setText(sqlText());
    // Computed and united columns carry no type the driver can tell.
    Q_SolicitacoesPendentes.declareField(QStringLiteral("CODIGO_EMPRESA"), db::FieldType::Integer);
    // The list counts by the day: a request's time of entry is not shown.
    Q_SolicitacoesPendentes.declareField(QStringLiteral("DATA"), db::FieldType::DateTime, QStringLiteral("dd/mm/yyyy"));
    Q_SolicitacoesPendentes.declareField(QStringLiteral("ANO_SOLICITACAO"), db::FieldType::Integer);
    Q_SolicitacoesPendentes.declareField(QStringLiteral("NUMERO_SOLICITACAO"), db::FieldType::Integer);
    Q_SolicitacoesPendentes.declareField(QStringLiteral("QUANTIDADE"), db::FieldType::Float, kQuantityFormat);
    DataSource1.setDataSet(&Q_SolicitacoesPendentes);
    buildGrid();
    buildTranslations();
    resize(560, 320);
}

// The view is a child widget, freed only by the base class after this destructor has run. It is
// detached first so that it no longer reads from the data source when the query closes.
TF_SolicitacoesPendentes::~TF_SolicitacoesPendentes()
{
    cxGrid1DBTableView1->setDataSource(nullptr);
    Q_SolicitacoesPendentes.close();
}

void TF_SolicitacoesPendentes::buildGrid()
{
    cxGrid1DBTableView1 = new grid::TableView(clientArea(), QStringLiteral("cxGrid1DBTableView1"));
    grid::TableView& view = *cxGrid1DBTableView1;
    view.setReadOnly(true);
    view.setDataSource(&DataSource1);
    framework::GridExportCommand::addToContextMenu(view);
    // The field name ties a column to the query's result, so it must match a column name in
    // sqlText. The caption is only a start value, which translateColumns replaces.
    auto add = [&](const char* field, const char* name, const char* caption, int width) {
        grid::Column& c = view.addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
        c.setName(QString::fromLatin1(name));
        return &c;
    };
    cxGrid1DBTableView1Empresa = add("CODIGO_EMPRESA", "cxGrid1DBTableView1Empresa", "Empresa", 70);
    cxGrid1DBTableView1Data = add("DATA", "cxGrid1DBTableView1Data", "Data", 90);
    cxGrid1DBTableView1Ano = add("ANO_SOLICITACAO", "cxGrid1DBTableView1Ano", "Ano", 60);
    cxGrid1DBTableView1Numero = add("NUMERO_SOLICITACAO", "cxGrid1DBTableView1Numero", "Número", 90);
    cxGrid1DBTableView1Quantidade = add("QUANTIDADE", "cxGrid1DBTableView1Quantidade", "Quantidade", 110);
    cxGrid1DBTableView1Quantidade->setFooterSummary(grid::SummaryKind::Sum, kFooterFormat);
    view.setFooterVisible(true);
    view.setColumnAutoWidth(true);
    clientLayout()->addWidget(&view, 1);
}

void TF_SolicitacoesPendentes::buildTranslations()
{
    siLang_F_SolicitacoesPendentes = new lang::LangComponent(this, QStringLiteral("siLang_F_SolicitacoesPendentes"));
    lang::LangComponent& t = *siLang_F_SolicitacoesPendentes;
    for (const Text& c : kCaptions)
        t.addCaption(QString::fromLatin1(c.key), three(c));
    for (const Text& h : kHints)
        t.addHint(QString::fromLatin1(h.key), three(h));
    for (const Text& c : kColumns)
        t.addString(QString::fromLatin1(c.key), three(c));
    t.setDispatcher(lang::LangDispatcher::main());
    // Comes last, because it needs the strings registered above and the language known through the
    // dispatcher.
    translateColumns();
}

// Needs the grid's columns and the registered strings, so it can run only after buildGrid and the
// loops in buildTranslations.
void TF_SolicitacoesPendentes::translateColumns()
{
    const struct {
        grid::Column* column;
        const char* key;
    } titles[] = {{cxGrid1DBTableView1Empresa, "COL_Empresa"},
                  {cxGrid1DBTableView1Data, "COL_Data"},
                  {cxGrid1DBTableView1Ano, "COL_Ano"},
                  {cxGrid1DBTableView1Numero, "COL_Numero"},
                  {cxGrid1DBTableView1Quantidade, "COL_Quantidade"}};
    for (const auto& title : titles)
        title.column->setCaption(siLang_F_SolicitacoesPendentes->text(QString::fromLatin1(title.key)));
}

void TF_SolicitacoesPendentes::FormShow(QObject* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    // Looked up again at each showing, so the titles follow a language changed since the window
    // was built.
    translateColumns();
}

// A company or almoxarifado code of 0 means all of them; the material code has no such value and
// must name a real material. The year and number name the one request to leave out.
void TF_SolicitacoesPendentes::atualiza_Grid(double p_codigo_material, double p_codigo_empresa,
                                             double p_codigo_almoxarifado, const QDateTime& p_data_base,
                                             double p_ano_solicitacao, double p_numero_solicitacao)
{
    ui::BusyCursor busy;
    db::Query& q = Q_SolicitacoesPendentes;
    // Closed before the parameters change, so that open runs the statement again with the new
    // values.
    q.close();
    q.paramByName(QStringLiteral("p_codigo_material")).setAsFloat(p_codigo_material);
    q.paramByName(QStringLiteral("p_codigo_empresa")).setAsFloat(p_codigo_empresa);
    q.paramByName(QStringLiteral("p_codigo_almoxarifado")).setAsFloat(p_codigo_almoxarifado);
    // Only the day is passed on, to match the TRUNC comparisons in sqlText. A request entered at
    // 16:45 on the base day is cut to midnight there and still counts.
    q.paramByName(QStringLiteral("p_data_base")).setAsDateTime(QDateTime(p_data_base.date(), QTime(0, 0)));
    q.paramByName(QStringLiteral("p_ano_solicitacao")).setAsFloat(p_ano_solicitacao);
    q.paramByName(QStringLiteral("p_numero_solicitacao")).setAsFloat(p_numero_solicitacao);
    q.open();
}

// Both parts join the one-row configuration on the switch, so only the part of
// the suite's regime gives rows. The settled quantity of the first part counts a
// settlement only up to the base date.
QString TF_SolicitacoesPendentes::sqlText()
{
    // Conditions shared by both parts, with %1 standing for the table's alias. DECODE turns a code
    // of 0 into a comparison of the column with itself, which holds for any filled value, while a
    // code of 3 keeps only rows with 3. The NOT covers year and number together: leaving out
    // number 15 of one year keeps number 15 of another.
    const QString common = QStringLiteral(
        "   AND %1.CODIGO_MATERIAL = :p_codigo_material\n"
        "   AND %1.CODIGO_EMPRESA = DECODE(:p_codigo_empresa,0,%1.CODIGO_EMPRESA,:p_codigo_empresa)\n"
        "   AND %1.CODIGO_ALMOXARIFADO = DECODE(:p_codigo_almoxarifado,0,%1.CODIGO_ALMOXARIFADO,:p_codigo_almoxarifado)\n"
        "   AND %1.APROVADO IN ('S','P')\n"
        "   AND %1.ID_ITEM_COMPRA IS NULL\n"
        "   AND TRUNC(%1.DATA) <= :p_data_base\n"
        "   AND NOT (%1.ANO_SOLICITACAO = :p_ano_solicitacao AND %1.NUMERO_SOLICITACAO = :p_numero_solicitacao)\n");
    // In the first part a request for 10 settled by the base date gives 10 - 10 = 0, and one
    // settled later or not at all gives 10 - 0 = 10. The second part takes the quantity as it
    // stands, for requests without a matching purchase order. The sort goes by position: company,
    // date, number, then year, so both parts must keep the same column order. The two-argument arg
    // fills %1 and %2 in a single pass.
    return QStringLiteral(
               "/*PRG #1598*/\n"
               "SELECT S.CODIGO_EMPRESA, S.DATA, S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO,\n"
               "       SUM(NVL(S.QUANTIDADE_SEM_BAIXAR,0)) - SUM(NVL(S.QUANTIDADE_BAIXADA,0)) QUANTIDADE\n"
               "  FROM (SELECT SC.CODIGO_EMPRESA, SC.DATA, SC.ANO_SOLICITACAO, SC.NUMERO_SOLICITACAO,\n"
               "               SC.QUANTIDADE QUANTIDADE_SEM_BAIXAR,\n"
               "               CASE WHEN SC.DATA_BAIXA IS NOT NULL AND TRUNC(SC.DATA_BAIXA) <= :p_data_base\n"
               "                    THEN SC.QUANTIDADE ELSE 0 END QUANTIDADE_BAIXADA\n"
               "          FROM TALVO_MAT.SOLICITACAO_COMPRA SC\n"
               "          JOIN TALVO.CONFIG_TALVO C ON C.UTILIZA_BAIXA_SOLICIT_COMPRA = 1\n"
               "         WHERE EXISTS (SELECT 1 FROM TALVO_MAT.ESTOQUE E\n"
               "                         JOIN TALVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n"
               "                        WHERE M.CODIGO_MATERIAL = SC.CODIGO_MATERIAL)\n"
               "%1"
               "       ) S\n"
               " GROUP BY S.CODIGO_EMPRESA, S.DATA, S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO\n"
               "UNION ALL\n"
               "SELECT S.CODIGO_EMPRESA, S.DATA, S.ANO_SOLICITACAO, S.NUMERO_SOLICITACAO, S.QUANTIDADE\n"
               "  FROM TALVO_MAT.SOLICITACAO_COMPRA S\n"
               "  JOIN TALVO.CONFIG_TALVO C ON C.UTILIZA_BAIXA_SOLICIT_COMPRA = 0\n"
               " WHERE NOT EXISTS (SELECT 1 FROM TALVO_MAT.ORDEM_COMPRA O\n"
               "                    WHERE O.ANO_ORDEM_COMPRA = S.ANO_PROCESSO\n"
               "                      AND O.NUMERO_ORDEM_COMPRA = S.NUMERO_PROCESSO)\n"
               "%2"
               " ORDER BY 1, 2, 4, 3")
        .arg(common.arg(QStringLiteral("SC")), common.arg(QStringLiteral("S")));
}
