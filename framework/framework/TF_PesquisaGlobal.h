#pragma once

#include "ui/Form.h"

#include <QVariant>
#include <QVariantList>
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
class Edit;
class Label;
class MenuItem;
class Panel;
class PopupMenu;
class RadioButton;
class SpeedButton;
class ToolBar;
}

// The first generation of the lookup dialog. The caller writes the whole select
// into Query (with a text parameter "WordSearch" when it searches), sets
// ResultField and WordSearch, and calls Open. The search sets the parameter from
// the typed text; a title click sorts by the column, ascending then descending.
class TF_PesquisaGlobal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_PesquisaGlobal"));
    ~TF_PesquisaGlobal() override;

    // Column ResultField of the accepted row, or null; every column of that row
    // is kept in Results.
    QVariant Open();
    QVariant GetResults(int index) const;  // from 1; null when out of range

    int ResultField = 1;
    bool WordSearch = false;
    QVariantList Results;

    ui::Panel* Panel1;
    ui::Edit* Word_Search;
    ui::Label* Label1;
    ui::RadioButton* RadioConteudo;
    ui::RadioButton* RadioIniciado;
    ui::RadioButton* RadioFinalizado;
    ui::ToolBar* ToolBar2;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::SpeedButton* B_Localiza;
    grid::TableView* DBGrid1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Pesquisar1;
    ui::MenuItem* OK1;
    ui::MenuItem* Cancela1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem* Localizar1;

    db::Query& Query() const { return *m_query; }

    virtual void FormShow(QObject* Sender);
    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void DBGrid1TitleClick(grid::Column& Column);
    virtual void Localizar1Click(QObject* Sender);

    // The text of a title sort: the select part, the where part again, and the
    // column ascending, or descending when it was sorted ascending already.
    static QString sortedSql(const QString& sql, const QString& fieldName);

private:
    void createControls();
    void createMenus();
    void setSearchParam();

    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<db::DataSource> m_dataSource;
};
