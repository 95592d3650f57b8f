#pragma once

#include "framework/pgStyle.h"
#include "ui/Form.h"

#include <QVariant>
#include <memory>

namespace db {
class DataSource;
class Query;
}
namespace grid {
class Column;
class TableView;
}
namespace ui {
class Bevel;
class ComboBox;
class Edit;
class MenuItem;
class Panel;
class PopupMenu;
class RadioButton;
class SpeedButton;
class ToolBar;
class ToolButton;
}

// The lookup dialog: lists the rows of a caller's select, narrows them by a word
// search on any column, re-sorts them by a click on a column title and returns
// one column of the row the user accepts.
//
// The caller's select is wrapped in lines of our own ("SELECT * FROM (", the
// select, ")", the WHERE marker, the ORDER BY marker, an optional ORDER BY); a
// search and a sort each replace only their own lines. The searched value is a
// bound parameter; the column is one of the query's own, quoted.
//
// Handlers are virtual members bound to the events in the constructor; a derived
// dialog overrides one and calls the base version first.
class TF_PesquisaGlobal5 : public ui::Form {
    Q_OBJECT
public:
    // The operators of ComboBox2, in list order.
    static const QStringList& operatorNames();
    // Name of the bound parameter that carries the searched value.
    static constexpr char kSearchParam[] = "pPesquisa";

    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_PesquisaGlobal5"));
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of SQL modally; returns column ResultField (from 1) of the row
    // accepted, or null when the user cancels or closes the dialog. A select the
    // database refuses propagates its error and no dialog shows.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField);
    // The same over a select with parameters: Values binds each by name (texts as
    // text, anything else as a number; a null stays a typed null), and the bound
    // values stay with every search and sort of the call.
    QVariant Open(const QString& SQL, const QVariantMap& Values, int ResultField, int DefaultField,
                  int DefaultOperator, pgStyle Style, const QString& OrderField);

    // The comparison of the WHERE line for an operator: "LIKE :pPesquisa" for the
    // three word operators, the operator itself followed by the parameter otherwise.
    QString Predicado(const QString& operador, const QString& valor) const;
    QStringList operatorList() const { return m_operators; }
    // The value bound to the parameter: v trimmed, with "%" where the operator asks.
    static QString ValorPredicado(const QString& operador, const QString& valor);

    int Tag = 0;  // 1 while a word-search call runs, 0 for pgSingle

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::Bevel* Bevel_Panel;
    ui::ToolBar* ToolBar2;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::ToolButton* ToolButton2;
    ui::Panel* Panel2;
    ui::SpeedButton* B_Localiza;
    ui::SpeedButton* B_Tabela;
    ui::Panel* Panel1;
    ui::ComboBox* ComboBox1;
    ui::ComboBox* ComboBox2;
    ui::Edit* Word_Search;
    ui::RadioButton* RadioMaiuscula;
    ui::RadioButton* RadioMinuscula;
    ui::RadioButton* RadioIdentico;
    grid::TableView* DBGrid1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Pesquisar1;
    ui::MenuItem* N1;
    ui::MenuItem* OK1;
    ui::MenuItem* Cancela1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem* Localizar1;

    db::Query& Query() const { return *m_query; }
    db::DataSource& DataSource1() const { return *m_dataSource; }

    virtual void FormShow(QObject* Sender);
    virtual void QueryAfterOpen();
    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void DBGrid1DblClick(QObject* Sender);
    virtual void DBGrid1TitleClick(grid::Column& Column);
    virtual void OK1Click(QObject* Sender);
    virtual void Cancela1Click(QObject* Sender);
    virtual void Pesquisar1Click(QObject* Sender);
    virtual void Localizar1Click(QObject* Sender);
    virtual void Word_SearchChange(QObject* Sender);
    virtual void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

protected:
    // The older generations share the dialog and differ in these steps.
    void setOperatorNames(const QStringList& names);
    void buildStatement(const QString& sql, const QString& orderField);
    void showSearchPanel(bool wordSearch);
    void fitColumns();
    void fillColumnList(int defaultField, bool dropRowId);
    void runSearch();
    void acceptSingleRow();
    QVariant resultOf(int modalResult, int resultField) const;

private:
    void createToolBar();
    void createSearchPanel();
    void createGrid();
    void createMenus();
    void bindHandlers();
    QString searchLine();

    std::unique_ptr<db::Query> m_query;
    QString m_searchValue;
    QStringList m_operators;
    std::unique_ptr<db::DataSource> m_dataSource;
};
