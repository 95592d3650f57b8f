#pragma once

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "ui/MessageDlg.h"

#include <QVariant>
#include <functional>

class QWidget;

namespace grid {
class Column;
class TableView;
}
namespace lang {
class LangComponent;
}
namespace ui {
class MenuItem;
class PopupMenu;
class SpeedButton;
}

// The attachments of the request a form shows, on the form's "Anexos" page:
// the list (Q_Anexos, written through UPD_Anexos as soon as a row is posted or
// deleted), its grid, the add, delete and view buttons and their menu items.
//
// Adding saves the request first (the form's own save), so the file is stored
// under the request's number; a file that cannot be read, or is larger than the
// suite's limit, is refused with a message and nothing is stored. Viewing writes
// a copy to the private folder of AttachmentViewFolder and hands it to the
// desktop through FileOpener. The page is locked with the rest of the form: the
// grid and the buttons are the controls HabilitaControles turns off.
class RequestAttachments {
public:
    struct Hooks {
        std::function<void()> saveRequest;           // only called while the request is being edited
        std::function<bool()> requestEditing;
        std::function<QVariant(const QString&)> requestValue;  // a column of the request row
    };

    RequestAttachments(QWidget* page, ui::PopupMenu* menu, lang::LangComponent& texts, Hooks hooks);
    ~RequestAttachments();
    RequestAttachments(const RequestAttachments&) = delete;
    RequestAttachments& operator=(const RequestAttachments&) = delete;

    db::Query Q_Anexos{QStringLiteral("Data_Base")};
    db::UpdateSql UPD_Anexos;
    db::DataSource DS_Anexos;
    grid::TableView* cxGrid5DBTableView1;
    grid::Column* cxGrid5DBTableView1Descricao;
    grid::Column* cxGrid5DBTableView1NomeArquivo;
    grid::Column* cxGrid5DBTableView1EnviaFornecedor;
    grid::Column* cxGrid5DBTableView1Usuario;
    grid::Column* cxGrid5DBTableView1Data;
    ui::SpeedButton* B_AdicionaAnexo;
    ui::SpeedButton* B_ExcluiAnexo;
    ui::SpeedButton* B_VisualizaAnexo;
    ui::MenuItem* VisualizaAnexo1;

    // The list of the request row's attachments, read again.
    void open();
    void B_AdicionaAnexoClick();
    void B_ExcluiAnexoClick();
    void B_VisualizaAnexoClick();
    // A row left in edit is written (the form is closing).
    void postPending();
    // Column titles in the language component's language.
    void translate();

private:
    void buildGrid(QWidget* page);
    void buildButtons(QWidget* page);
    void bindMenu(ui::PopupMenu* menu);
    void finishGridEdit();
    void openFor(const QVariant& ano, const QVariant& numero);
    void editRow(const QVariant& id);
    QVariant addFile(const QString& path);
    void message(const QString& key, ui::MsgDlgType kind, const QStringList& args = {});
    bool hasCurrentRow() const;

    lang::LangComponent& m_texts;
    Hooks m_hooks;
    QWidget* m_page;
};
