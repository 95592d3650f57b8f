#pragma once

#include "framework/ToolBarFrame.h"
#include "ui/Form.h"

#include <QStyle>
#include <memory>

class QVBoxLayout;

namespace db {
class DataSource;
class Query;
class UpdateSql;
}
namespace framework {
class DataSetWatch;
class DetailOperations;
}
namespace grid {
class BandedTableView;
class Column;
class TableView;
}
namespace lang {
class LangComponent;
}
namespace ui {
class Bevel;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
class ToolBar;
class ToolButton;
}

// The base of list screens: the rows of MainTable in a grid of the derived
// screen, and a white tool bar with new, change, delete, search, filter, print,
// export and exit. The base reads the user's rights when shown, enables the commands as
// the list fills and empties and re-sorts MainTable by a column title. What new,
// change and delete do (or the detail form that does it), and the SQL of the
// list, belong to the derived screen.
//
// A list-plus-detail screen gives the list its detail form (setDetailForm) and
// its grid (setMainView) once: new, change and delete, their shortcuts, the
// double click and the title sort are then wired (framework/README.md).
//
// Handlers are virtual members bound to the events in the constructor; a derived
// screen overrides one (B_AlteraClick, FormShow ...) and calls the base version
// first, or assigns the slot (B_Novo->onClick) to replace what it runs.
class TF_FiltroGlobal2;
class TF_Listagem5;

class TF_EntryGrid5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_EntryGrid5"));
    ~TF_EntryGrid5() override;

    ui::Panel* Template_Panel1;
    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::Bevel* Bevel_Panel;
    ui::ToolBar* ToolBar1;
    ui::ToolButton* Template_Separator1;
    ui::SpeedButton* B_Novo;
    ui::SpeedButton* B_Altera;
    ui::SpeedButton* B_Exclui;
    ui::ToolButton* Template_Separator2;
    ui::SpeedButton* B_Localiza;
    ui::SpeedButton* B_Pesquisa_Principal;
    ui::SpeedButton* B_Filtro;
    ui::SpeedButton* B_Print;
    ui::SpeedButton* B_Exporta;
    ui::ToolButton* Template_Separator3;
    ui::SpeedButton* B_Sair;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Novo1;
    ui::MenuItem* Altera1;
    ui::MenuItem* Exclui1;
    ui::MenuItem* N1;
    ui::MenuItem* Filtro1;
    ui::MenuItem* Imprime1;
    ui::MenuItem* Exporta1;
    ui::MenuItem* N2;
    ui::MenuItem* Sair1;
    lang::LangComponent* siLang_F_EntryGrid5;

    db::Query& MainTable() const { return *m_mainTable; }
    db::DataSource& DS_MainTable() const { return *m_dsMainTable; }
    db::UpdateSql& UPD_MainTable() const { return *m_updMainTable; }
    db::Query& Q_Criterio_Filtro2() const { return *m_criterio; }
    db::UpdateSql& Upd_Criterio() const { return *m_updCriterio; }

    // The filter dialog while a filter command runs.
    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid the print command prints, set by the derived screen (first set wins).
    grid::TableView* Grid = nullptr;
    grid::TableView* cxGridTV = nullptr;
    grid::BandedTableView* cxGridBandTV = nullptr;

    // Where the derived screen puts its grid and controls, under the tool bar.
    QWidget* clientArea() const { return m_client.widget; }
    QVBoxLayout* clientLayout() const { return m_client.layout; }

    // New, change and delete run the detail form's operations on MainTable;
    // without a detail form they do nothing: a list may be read-only.
    void setDetailForm(framework::DetailOperations* detail) { m_detail = detail; }
    framework::DetailOperations* detailForm() const { return m_detail; }
    // The grid of the list: it shows MainTable (unless it was given another data
    // source), B_Print prints it (unless a grid to print was set), a double
    // click changes the row when B_Altera is enabled, and a title click sorts
    // MainTable by the column (CliqueTituloCxGrid).
    void setMainView(grid::TableView* view);
    grid::TableView* mainView() const { return m_mainView; }

    void Ativa_Desativa_Botoes();
    void CliqueTitulo(grid::Column& Column);
    // Sorts by the view's focused column: "DESC" when that column is sorted
    // ascending in the view, "ASC" otherwise. Column is not used.
    void CliqueTituloCxGrid(grid::TableView* pGrid, grid::Column* Column);

    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormClose(QObject* Sender, ui::Form::CloseAction& Action);
    virtual void FormDestroy(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void B_NovoClick(QObject* Sender);
    virtual void B_AlteraClick(QObject* Sender);
    virtual void B_ExcluiClick(QObject* Sender);
    virtual void B_LocalizaClick(QObject* Sender);
    virtual void B_FiltroClick(QObject* Sender);
    virtual void B_PrintClick(QObject* Sender);
    // The printed grid written to a spreadsheet (framework::GridExportCommand).
    virtual void B_ExportaClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Novo1Click(QObject* Sender);
    virtual void Altera1Click(QObject* Sender);
    virtual void Exclui1Click(QObject* Sender);
    virtual void Filtro1Click(QObject* Sender);
    virtual void Imprime1Click(QObject* Sender);
    virtual void Exporta1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    virtual void MainTableAfterOpen();
    virtual void MainTableAfterPost();
    virtual void MainTableAfterDelete();

protected:
    // Shows the listing the print command built (a modal preview); a screen that
    // sends its listings elsewhere replaces it.
    virtual void showListing(TF_Listagem5& listing);

private:
    grid::TableView* printedView() const;
    void createDataSets();
    void createToolBar();
    void createMenus();
    void createTranslations();
    void bindHandlers();
    void sortBy(db::Query& query, const QString& orderByLine);
    static void copyCriteria(db::Query& from, db::Query& to);

    std::unique_ptr<db::Query> m_mainTable;
    std::unique_ptr<db::UpdateSql> m_updMainTable;
    std::unique_ptr<db::DataSource> m_dsMainTable;
    std::unique_ptr<db::Query> m_criterio;
    std::unique_ptr<db::UpdateSql> m_updCriterio;
    std::unique_ptr<framework::DataSetWatch> m_commandStates;
    framework::ClientArea m_client;
    framework::DetailOperations* m_detail = nullptr;
    grid::TableView* m_mainView = nullptr;
};
