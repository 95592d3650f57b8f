#pragma once

#include "framework/DetailEditor.h"
#include "framework/DetailOperations.h"
#include "framework/ToolBarFrame.h"
#include "ui/Form.h"

class QVBoxLayout;

namespace db {
class DataSource;
class Query;
}
namespace grid {
class Column;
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

// The detail editing form: shows one row of a caller's query (never owned) for
// insertion or change, saves it inside a transaction, deletes it on request and
// keeps users from changing what they have no right to change.
//
// A derived screen puts its data-aware controls in clientLayout(), bound once to
// DS_MainTable() (which follows the query of each opening), and extends handlers
// by overriding them and calling the base first (FormShow runs again after each
// save-and-new). See the recipe in framework/README.md.
class TF_DetailGrid5 : public ui::Form, public framework::DetailOperations {
    Q_OBJECT
public:
    static constexpr int kSavedObjectsSize = framework::DetailEditor::kSavedObjectsSize;

    explicit TF_DetailGrid5(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_DetailGrid5"));

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::Bevel* Bevel_Panel;
    ui::ToolBar* ToolBar1;
    ui::ToolButton* Template_Separator1;
    ui::SpeedButton* B_Novo;
    ui::SpeedButton* B_Grava;
    ui::ToolButton* Template_Separator2;
    ui::SpeedButton* B_Sair;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Novo1;
    ui::MenuItem* Grava1;
    ui::MenuItem* N1;
    ui::MenuItem* Sair1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem* Adiciona1;
    ui::MenuItem* Modifica1;
    ui::MenuItem* Exclui1;
    lang::LangComponent* siLang_F_DetailGrid5;

    // The control focused when the form is shown; left unset, the control
    // focused in the screen's constructor.
    QWidget* FirstTabField = nullptr;
    // Run inside the transaction after the changes are applied and before the
    // commit; true for a deletion. The default does nothing.
    framework::DetailEditor::CommitHook OnCommit;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;

    // The caller's query of the current opening (never owned), nullptr before the first.
    db::Query* MainTable() const { return m_editor.mainTable(); }
    // A data source over MainTable(), following it from opening to opening.
    db::DataSource& DS_MainTable() { return m_editor.dataSource(); }
    // Entries of the view-only saved-state table in use (0 when nothing is saved).
    int SavedObjectsCount() const { return m_editor.savedObjectsCount(); }

    QWidget* clientArea() const { return m_client.widget; }
    QVBoxLayout* clientLayout() const { return m_client.layout; }

    // --- for callers ---
    void NovoRegistro(db::Query& MTable);
    void AlteraRegistro(db::Query& MTable);
    void ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(db::Query& MTable);

    // --- for a list form (DetailOperations) ---
    void newRecord(db::Query& query) override { NovoRegistro(query); }
    void changeRecord(db::Query& query) override { AlteraRegistro(query); }
    void deleteRecord(db::Query& query) override { ExcluiRegistro(query, true, 0); }

    // --- for the form and derived screens ---
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    void CliqueTitulo(grid::Column& Column);

    // --- handlers ---
    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Novo1Click(QObject* Sender);
    virtual void Grava1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    virtual void FormActivate(QObject* Sender);
    virtual void FormClose(QObject* Sender, ui::Form::CloseAction& Action);
    virtual void FormCreate(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void FormShow(QObject* Sender);

private:
    void buildToolBar();
    void buildMenus();
    void buildTranslations();
    void bindHandlers();
    void open(db::Query& MTable);

    framework::ToolBarFrame m_toolBar;
    framework::ClientArea m_client;
    framework::DetailEditor m_editor;
};
