/*
 * Builds a grid of nine read-only figures and fills them from a single query. The constructor lays
 * out three pairs of caption and value columns, and figures() fixes the order in which refresh()
 * matches labels with result columns. refresh() either writes zeros without a query or formats
 * each value it read. hasPendingRequests() works from the text of a label, so its answer is as
 * recent as the last refresh.
 */
#include "purchasing/request/RequestStockPanel.h"

#include "purchasing/request/RequestStatements.h"

#include "db/Format.h"
#include "db/Query.h"
#include "ui/Label.h"

#include <QGridLayout>

RequestStockPanel::RequestStockPanel(QWidget* parent) : ui::GroupBox(parent, QStringLiteral("GrupoEstoque"))
{
    // Columns 0, 2 and 4 hold captions, columns 1, 3 and 5 their values, and row 0 the block
    // titles.
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(8, 4, 8, 4);
    m_grid->setVerticalSpacing(2);
    addBlockTitle(0, QStringLiteral("lblEstoque"), QStringLiteral("Estoque"));
    addBlockTitle(2, QStringLiteral("lblConsumo"), QStringLiteral("Consumo"));
    addBlockTitle(4, QStringLiteral("lblPendentes"), QStringLiteral("Solicitações e Compras Pendentes"));
    stEstoqueInicial = addFigure(1, 0, QStringLiteral("lblAtual"), QStringLiteral("Atual"), QStringLiteral("stEstoqueInicial"));
    stEstoqueMinimo = addFigure(2, 0, QStringLiteral("lblMinimo"), QStringLiteral("Mínimo"), QStringLiteral("stEstoqueMinimo"));
    stEstoqueMaximo = addFigure(3, 0, QStringLiteral("lblMaximo"), QStringLiteral("Máximo"), QStringLiteral("stEstoqueMaximo"));
    stConsumoAtual = addFigure(1, 2, QStringLiteral("lblMesAtual"), QStringLiteral("Mês atual"), QStringLiteral("stConsumoAtual"));
    stConsumoAnterior = addFigure(2, 2, QStringLiteral("lblMesAnterior"), QStringLiteral("Mês anterior"),
                                  QStringLiteral("stConsumoAnterior"));
    stConsumoTrimestral = addFigure(3, 2, QStringLiteral("lblConsumoMedio"), QStringLiteral("Consumo Médio"),
                                    QStringLiteral("stConsumoTrimestral"));
    stSolicitacoesPendentes = addFigure(1, 4, QStringLiteral("lblSolicitacoesPendentes"),
                                        QStringLiteral("Solicitações Pendentes"), QStringLiteral("stSolicitacoesPendentes"));
    stOrdensPendentes = addFigure(2, 4, QStringLiteral("lblOrdensPendentes"), QStringLiteral("Ordens Pendentes"),
                                  QStringLiteral("stOrdensPendentes"));
    stPrecoUltimaCompra = addFigure(3, 4, QStringLiteral("lblPrecoUltimaCompra"), QStringLiteral("Preço da última compra"),
                                    QStringLiteral("stPrecoUltimaCompra"));
    // Only the value columns stretch, so extra width goes to the numbers and the captions stay
    // tight.
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
    m_grid->setColumnStretch(5, 1);
    // The panel only shows figures; it never takes the focus or a click.
    for (ui::Label* figure : figures())
        figure->setText(QStringLiteral("0.00"));
}

// The title spans two grid columns, so that it covers both the captions and the values of its
// block.
void RequestStockPanel::addBlockTitle(int column, const QString& name, const QString& caption)
{
    auto* title = new ui::Label(this, name, caption);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_grid->addWidget(title, 0, column, 1, 2);
}

// The value goes into the column right after the caption, so a caller must leave column + 1 free.
// The panel owns both labels; the returned pointer is just for later updates.
ui::Label* RequestStockPanel::addFigure(int row, int column, const QString& labelName, const QString& caption,
                                        const QString& name)
{
    m_grid->addWidget(new ui::Label(this, labelName, caption), row, column);
    auto* figure = new ui::Label(this, name);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure->setFrameShape(QFrame::StyledPanel);
    figure->setMinimumWidth(90);
    m_grid->addWidget(figure, row, column + 1);
    return figure;
}

// The order must stay that of the column list in refresh(), which pairs the two by index: position
// 6 is stSolicitacoesPendentes here and SOLICITACOES_PENDENTES there.
QList<ui::Label*> RequestStockPanel::figures() const
{
    return {stEstoqueInicial,  stEstoqueMinimo,         stEstoqueMaximo,   stConsumoAtual,     stConsumoAnterior,
            stConsumoTrimestral, stSolicitacoesPendentes, stOrdensPendentes, stPrecoUltimaCompra};
}

QString RequestStockPanel::formatted(const QVariant& value)
{
    return db::formatFloat(QStringLiteral("###,##0.00"), value.isNull() ? 0.0 : value.toDouble());
}

void RequestStockPanel::refresh(double codigoMaterial, const Request& request)
{
    const QList<ui::Label*> shown = figures();
    if (codigoMaterial <= 0) {
        for (ui::Label* figure : shown)
            figure->setText(QStringLiteral("0.00"));
        return;
    }
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::painelEstoque());
    // A request without a warehouse is sent as warehouse 0, while a missing company, year or
    // number below goes out as it is, with its type named beside it.
    const double warehouse = request.codigoAlmoxarifado.isNull() ? 0.0 : request.codigoAlmoxarifado.toDouble();
    query.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(warehouse);
    query.paramByName(QStringLiteral("codigo_material")).setAsFloat(codigoMaterial);
    query.paramByName(QStringLiteral("data_solicitacao")).setTypedValue(request.data, db::FieldType::DateTime);
    query.paramByName(QStringLiteral("codigo_empresa")).setTypedValue(request.codigoEmpresa, db::FieldType::Float);
    query.paramByName(QStringLiteral("ano_solicitacao")).setTypedValue(request.anoSolicitacao, db::FieldType::Float);
    query.paramByName(QStringLiteral("numero_solicitacao")).setTypedValue(request.numeroSolicitacao, db::FieldType::Float);
    const QStringList columns{QStringLiteral("ESTOQUE_ATUAL"),      QStringLiteral("ESTOQUE_MINIMO"),
                              QStringLiteral("ESTOQUE_MAXIMO"),     QStringLiteral("CONSUMO_ATUAL"),
                              QStringLiteral("CONSUMO_ANTERIOR"),   QStringLiteral("CONSUMO_TRIMESTRAL"),
                              QStringLiteral("SOLICITACOES_PENDENTES"), QStringLiteral("ORDENS_PENDENTES"),
                              QStringLiteral("PRECO_ULTIMA_COMPRA")};
    for (const QString& column : columns)
        query.declareField(column, db::FieldType::Float);
    query.open();
    // When the query finds no row, an empty QVariant is passed on, which formatted() turns into
    // zero, so no figure of the previous material stays visible.
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setText(formatted(query.isEmpty() ? QVariant() : query.fieldByName(columns[i]).value()));
}

// Both decimal separators are tested because the fixed text "0.00" is written with a point, while
// a formatted zero may carry a comma. The comparison sees the displayed text, so an amount that
// rounds to 0.00 counts as none.
bool RequestStockPanel::hasPendingRequests() const
{
    const QString text = stSolicitacoesPendentes->text();
    return text != QLatin1String("0,00") && text != QLatin1String("0.00");
}
