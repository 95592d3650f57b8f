/*
 * Builds the consult screen on top of the single form by adding a divider and four buttons to the
 * tool bar it inherits. Only the search button gets a click handler here; title clicks are handed
 * to the shared sort helper.
 */
#include "framework/TF_Consult_Form5.h"

#include "framework/TitleSort.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"

#include <QPrintDialog>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent, const QString& name) : TF_Single_Form5(parent, name)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    ToolButton1 = new ui::ToolButton(ToolBar1, QStringLiteral("ToolButton1"), ui::ToolButton::Style::Divider, 8);
    ToolBar1->addControl(ToolButton1);
    B_Localiza = addSpeedButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    b_detalhe = addSpeedButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                               QStringLiteral("Exibir detalhes do item selecionado"), QStyle::SP_FileDialogDetailedView);
    b_imprime = addSpeedButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                               QStringLiteral("Imprimir os dados da consulta"), QStyle::SP_DialogSaveButton);
    b_grafico = addSpeedButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                               QStringLiteral("Exibir o gráfico da consulta"), QStyle::SP_ComputerIcon);
    // Built but hidden, so a screen with a chart has to show it as well as handle its click.
    b_grafico->setVisible(false);
    // The lambda makes a virtual call at click time, so a derived screen's B_LocalizaClick runs
    // without being bound again.
    B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
}

// The dialog is created once and kept, so later calls return the same one with its settings; the
// form is its parent and deletes it.
QPrintDialog* TF_Consult_Form5::PrintDialog1()
{
    if (!m_printDialog)
        m_printDialog = new QPrintDialog(this);
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick(QObject* /*Sender*/)
{
    setActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(grid::Column& Column)
{
    framework::sortByColumnTitle(Column);
}
