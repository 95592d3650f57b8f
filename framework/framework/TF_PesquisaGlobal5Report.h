#pragma once

#include "framework/TParametrosPesquisa.h"
#include "ui/Form.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace db {
class DataSource;
class Query;
class UpdateSql;
}
namespace grid {
class Column;
class CustomDrawCellEvent;
class TableView;
}
namespace lang {
class LangComponent;
}
namespace ui {
class CheckBox;
class ComboBox;
class Edit;
class MenuItem;
class Panel;
class PopupMenu;
class RadioButton;
class SpeedButton;
}

// The lookup for report parameters: the rows of the caller's select, searched
// by word, optionally restricted to active or inactive rows, with one row
// chosen or several ticked. Ticks live only in the query's cache (column SEL).
// As in the other lookups, the searched value is a bound parameter and the
// column one of the query's own, quoted, and the keys are those of the lookup's
// menus: F3 searches, Enter in the search text searches and moves to the grid,
// Enter elsewhere accepts, Esc cancels.
class TF_PesquisaGlobal5Report : public ui::Form {
    Q_OBJECT
public:
    static constexpr char kSearchParam[] = "pPesquisa";
    static constexpr int kGridColumns = 11;  // 0 the tick, 1 to 9 the data, 10 the active flag

    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr,
                                      const QString& name = QStringLiteral("F_PesquisaGlobal5Report"));
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // After OK: single choice, the current row's columns as text; several ticked
    // rows, the ResultField column of each. Nothing on cancel or any failure.
    std::optional<QStringList> Open();

    int Tag = 0;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::SpeedButton* B_Localiza;
    ui::Panel* Panel1;
    ui::ComboBox* ComboBox1;
    ui::ComboBox* ComboBox2;
    ui::Edit* Word_Search;
    ui::RadioButton* RadioMaiuscula;
    ui::RadioButton* RadioMinuscula;
    ui::RadioButton* RadioIdentico;
    ui::Panel* pnlAtivo;
    ui::CheckBox* chkAtivos;
    ui::CheckBox* chkInativos;
    ui::Panel* pnlMultiplasSelecao;
    ui::SpeedButton* b_SelecionarTodos;
    ui::SpeedButton* b_DesmarcarTodos;
    ui::SpeedButton* b_InverterSelecao;
    grid::TableView* cxGrid1DBTableView1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Pesquisar1;
    ui::MenuItem* N1;
    ui::MenuItem* OK1;
    ui::MenuItem* Cancela1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem* Localizar1;
    lang::LangComponent* siLang_F_PesquisaGlobal5Report;

    db::Query& Query() const { return *m_query; }
    grid::Column& gridColumn(int index) const;

    virtual void FormShow(QObject* Sender);
    virtual void FormCloseQuery(QObject* Sender, bool& CanClose);
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void chkAtivosClick(QObject* Sender);
    virtual void chkInativosClick(QObject* Sender);
    virtual void cxGrid1DBTableView1DblClick(QObject* Sender);
    virtual void cxGrid1DBTableView1CustomDrawCell(grid::CustomDrawCellEvent& ACanvas);
    virtual void b_SelecionarTodosClick(QObject* Sender);
    virtual void b_DesmarcarTodosClick(QObject* Sender);
    virtual void b_InverterSelecaoClick(QObject* Sender);
    virtual void OK1Click(QObject* Sender);
    virtual void Cancela1Click(QObject* Sender);
    virtual void Pesquisar1Click(QObject* Sender);
    virtual void Localizar1Click(QObject* Sender);
    virtual void Word_SearchChange(QObject* Sender);
    virtual void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

private:
    void createControls();
    void createMenus();
    void createTranslations();
    void bindHandlers();
    void buildBase();
    void prepareColumns();
    QStringList result(int modalResult);
    QStringList rowTexts() const;
    void setTicks(int mode);  // 1 all, 0 none, -1 invert
    bool activeRestricted() const;

    std::unique_ptr<db::Query> m_query;
    std::unique_ptr<db::UpdateSql> m_updQuery;
    std::unique_ptr<db::DataSource> m_dataSource;
    QString m_activeColumn;
};
