/*
 * Runs the attachments page of a purchase request: the list, its grid, and the add, delete and
 * view commands, which the buttons and the menu items share. The form is reached only through the
 * hooks, which give the request's key, tell whether it is being edited and save it. Adding writes
 * through AttachmentStore and then reads the list again, while descriptions and deletions go
 * through Q_Anexos and its update statements. Text in an open grid editor is not yet in the
 * dataset, so finishGridEdit() comes before a post, a cancel or a delete.
 */
#include "purchasing/attachments/RequestAttachments.h"

#include "purchasing/attachments/AttachmentSql.h"
#include "purchasing/attachments/AttachmentStore.h"
#include "purchasing/attachments/AttachmentViewFolder.h"
#include "purchasing/common/FileChooser.h"
#include "purchasing/common/FileOpener.h"

#include "db/Field.h"
#include "db/FormatSettings.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "ui/BusyCursor.h"
#include "ui/Component.h"
#include "ui/MenuItem.h"
#include "ui/ModalResult.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

#include <QAbstractItemDelegate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kId = QStringLiteral("ID_SOLICITACAO_COMPRA_ANEXOS");

constexpr double kMegabyte = 1024.0 * 1024.0;

// Rounded up: a file just over the limit never reads as the limit itself.
QString megabytesUp(qint64 bytes)
{
    // With a limit of 10485760 bytes, a file of 10485761 gives just over 100 tenths, which ceil()
    // makes 101, so the text is "10.1" and not "10.0". The point is then replaced by the suite's
    // decimal separator.
    QString text = QString::number(std::ceil(double(bytes) * 10.0 / kMegabyte) / 10.0, 'f', 1);
    return text.replace(QLatin1Char('.'), db::FormatSettings::global().decimalSeparator);
}

} // namespace

RequestAttachments::RequestAttachments(QWidget* page, ui::PopupMenu* menu, lang::LangComponent& texts, Hooks hooks)
    : m_texts(texts)
    , m_hooks(std::move(hooks))
    , m_page(page)
{
    // The order of the steps below matters: the statements and declared fields are in place before
    // the grid is bound, buildButtons() needs the page's layout, and bindMenu() needs the grid.
    Q_Anexos.sql().setText(AttachmentSql::list());
    // Files are added by their own statement, never through the list.
    UPD_Anexos.insertSql().setText(QStringLiteral("/* anexos são incluídos por B_AdicionaAnexoClick */"));
    UPD_Anexos.modifySql().setText(AttachmentSql::modify());
    UPD_Anexos.deleteSql().setText(AttachmentSql::remove());
    // Without cached updates every post and delete is written at once.
    Q_Anexos.setUpdateObject(&UPD_Anexos);
    Q_Anexos.declareField(QStringLiteral("ENVIAR_FORNECEDOR"), db::FieldType::Integer);
    // The day a file was added; a row written elsewhere with a time shows none.
    Q_Anexos.declareField(QStringLiteral("DATA"), db::FieldType::DateTime, QStringLiteral("dd/mm/yyyy"));
    DS_Anexos.setDataSet(&Q_Anexos);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    buildGrid(page);
    layout->addWidget(cxGrid5DBTableView1, 1);
    buildButtons(page);
    bindMenu(menu);
}

RequestAttachments::~RequestAttachments()
{
    // The grid belongs to the page, while DS_Anexos and Q_Anexos are members that end with this
    // object. Detaching first keeps the grid from reading a closed or destroyed source.
    cxGrid5DBTableView1->setDataSource(nullptr);
    Q_Anexos.close();
}

void RequestAttachments::buildGrid(QWidget* page)
{
    cxGrid5DBTableView1 = new grid::TableView(page, QStringLiteral("cxGrid5DBTableView1"));
    grid::TableView& view = *cxGrid5DBTableView1;
    view.setDataSource(&DS_Anexos);
    cxGrid5DBTableView1Descricao = &view.addColumn(QStringLiteral("OBSERVACAO"), QStringLiteral("Descrição"), 205);
    cxGrid5DBTableView1Descricao->setName(QStringLiteral("cxGrid5DBTableView1Descricao"));
    cxGrid5DBTableView1Descricao->setEditable(true);
    // The file name, user and date columns are read-only; only the description and the supplier
    // flag can be changed in the grid.
    cxGrid5DBTableView1NomeArquivo = &view.addColumn(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Nome Arquivo"), 200);
    cxGrid5DBTableView1NomeArquivo->setName(QStringLiteral("cxGrid5DBTableView1NomeArquivo"));
    cxGrid5DBTableView1NomeArquivo->setReadOnly(true);
    cxGrid5DBTableView1EnviaFornecedor =
        &view.addColumn(QStringLiteral("ENVIAR_FORNECEDOR"), QStringLiteral("Envia p/ Fornecedor"), 135);
    cxGrid5DBTableView1EnviaFornecedor->setName(QStringLiteral("cxGrid5DBTableView1EnviaFornecedor"));
    cxGrid5DBTableView1EnviaFornecedor->setCheckBox(1, 0);
    cxGrid5DBTableView1EnviaFornecedor->setImmediatePost(true);
    cxGrid5DBTableView1Usuario = &view.addColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 80);
    cxGrid5DBTableView1Usuario->setName(QStringLiteral("cxGrid5DBTableView1Usuario"));
    cxGrid5DBTableView1Usuario->setReadOnly(true);
    cxGrid5DBTableView1Data = &view.addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 85);
    cxGrid5DBTableView1Data->setName(QStringLiteral("cxGrid5DBTableView1Data"));
    cxGrid5DBTableView1Data->setReadOnly(true);
}

void RequestAttachments::buildButtons(QWidget* page)
{
    auto* column = new QVBoxLayout;
    auto button = [&](const QString& name, const QString& hint, QStyle::StandardPixmap glyph) {
        auto* b = new ui::SpeedButton(page, name);
        b->setIcon(page->style()->standardIcon(glyph));
        b->setToolTip(hint);
        b->setFixedSize(30, 30);
        column->addWidget(b);
        return b;
    };
    B_AdicionaAnexo = button(QStringLiteral("B_AdicionaAnexo"), QStringLiteral("Adiciona Anexo"), QStyle::SP_FileDialogNewFolder);
    B_ExcluiAnexo = button(QStringLiteral("B_ExcluiAnexo"), QStringLiteral("Exclui Anexo"), QStyle::SP_TrashIcon);
    B_VisualizaAnexo =
        button(QStringLiteral("B_VisualizaAnexo"), QStringLiteral("Visualizar Anexo"), QStyle::SP_FileDialogContentsView);
    column->addStretch(1);
    // The cast relies on the constructor having given the page a QHBoxLayout; another kind of
    // layout there would make it invalid.
    static_cast<QHBoxLayout*>(page->layout())->addLayout(column);
    B_AdicionaAnexo->onClick = [this](QObject*) { B_AdicionaAnexoClick(); };
    B_ExcluiAnexo->onClick = [this](QObject*) { B_ExcluiAnexoClick(); };
    B_VisualizaAnexo->onClick = [this](QObject*) { B_VisualizaAnexoClick(); };
}

// The grid's menu is the form's PopupMenu2: Adiciona1 (Insert) and Exclui1
// (Ctrl+Delete) of the base, its Modifica1 hidden, and "Visualiza Anexo".
void RequestAttachments::bindMenu(ui::PopupMenu* menu)
{
    // Items are found by object name, so renaming one in the form silently leaves it without its
    // handler here. Both the menu and the buttons end in the same click methods, which keeps their
    // checks in one place.
    for (ui::MenuItem* item : menu->items()) {
        if (item->objectName() == QLatin1String("Adiciona1"))
            item->onClick = [this](QObject*) { B_AdicionaAnexoClick(); };
        else if (item->objectName() == QLatin1String("Exclui1"))
            item->onClick = [this](QObject*) { B_ExcluiAnexoClick(); };
        else if (item->objectName() == QLatin1String("Modifica1"))
            item->setVisible(false);
    }
    VisualizaAnexo1 = menu->addItem(QStringLiteral("VisualizaAnexo1"), QStringLiteral("Visualiza Anexo"));
    VisualizaAnexo1->onClick = [this](QObject*) { B_VisualizaAnexoClick(); };
    ui::setPopupMenu(cxGrid5DBTableView1, menu);
}

void RequestAttachments::translate()
{
    const struct {
        grid::Column* column;
        const char* key;
    } titles[] = {{cxGrid5DBTableView1Descricao, "COL_Descricao"},
                  {cxGrid5DBTableView1NomeArquivo, "COL_NomeArquivo"},
                  {cxGrid5DBTableView1EnviaFornecedor, "COL_EnviaFornecedor"},
                  {cxGrid5DBTableView1Usuario, "COL_Usuario"},
                  {cxGrid5DBTableView1Data, "COL_Data"}};
    // Each key must exist in the texts AttachmentTexts adds. The captions given in buildGrid()
    // stand until this runs.
    for (const auto& t : titles)
        t.column->setCaption(m_texts.text(QString::fromLatin1(t.key)));
}

// --- the list ---------------------------------------------------------------------

void RequestAttachments::open()
{
    // The key is asked from the form each time, so a number that the request received on being
    // saved is the one used.
    openFor(m_hooks.requestValue(QStringLiteral("ANO_SOLICITACAO")),
            m_hooks.requestValue(QStringLiteral("NUMERO_SOLICITACAO")));
}

void RequestAttachments::openFor(const QVariant& ano, const QVariant& numero)
{
    // Closed before the parameters change, so the rows of the previous request are not kept under
    // the new key.
    Q_Anexos.close();
    Q_Anexos.paramByName(QStringLiteral("ano_solicitacao")).setTypedValue(ano, db::FieldType::Float);
    Q_Anexos.paramByName(QStringLiteral("numero_solicitacao")).setTypedValue(numero, db::FieldType::Float);
    Q_Anexos.open();
}

// Text still in the grid's editor reaches its field first.
void RequestAttachments::finishGridEdit()
{
    grid::TableView& view = *cxGrid5DBTableView1;
    // For a cell being edited, indexWidget() returns its open editor; null means that nothing is
    // being typed.
    QWidget* editor = view.indexWidget(view.currentIndex());
    if (!editor)
        return;
    // These are the signals a delegate sends when the user leaves a cell. The commit has to come
    // first, because closing the editor destroys the text it holds.
    emit view.itemDelegate()->commitData(editor);
    emit view.itemDelegate()->closeEditor(editor);
}

void RequestAttachments::postPending()
{
    if (!Q_Anexos.isActive())
        return;
    // The editor's text must reach the field before checkBrowseMode() ends the edit, or the row
    // would be written without it.
    finishGridEdit();
    Q_Anexos.checkBrowseMode();
}

bool RequestAttachments::hasCurrentRow() const
{
    // The tests run from left to right, so the key is read only from an open list with rows. A row
    // without a key counts as no row, since deleting and viewing both need it.
    return Q_Anexos.isActive() && !Q_Anexos.isEmpty() && !Q_Anexos.fieldByName(kId).isNull();
}

// The new row, or the first one, is put in edit, so a description can be typed at once.
void RequestAttachments::editRow(const QVariant& id)
{
    if (Q_Anexos.isEmpty())
        return;
    // An invalid id means that nothing was added. An id missing from the list read again also
    // falls back to the first row.
    if (!id.isValid() || !Q_Anexos.locate(kId, {id}))
        Q_Anexos.first();
    Q_Anexos.edit();
    cxGrid5DBTableView1->setFocusedColumn(*cxGrid5DBTableView1Descricao);
}

// --- commands ------------------------------------------------------------------------

void RequestAttachments::B_AdicionaAnexoClick()
{
    // A description still being typed is written now, because open() below closes the list and
    // would lose it.
    postPending();
    // This must come before addFile(), which stores the file under the request's year and number
    // as the hooks give them after the save.
    if (m_hooks.requestEditing())
        m_hooks.saveRequest();
    const QString path = FileChooser::current().chooseFile(m_page);
    QVariant added;
    // A cancelled choice skips only the storing: the list is still read again and its first row
    // put in edit.
    if (!path.trimmed().isEmpty()) {
        ui::BusyCursor busy;
        added = addFile(path);
    }
    open();
    editRow(added);
}

// The new key, or null when nothing was stored.
QVariant RequestAttachments::addFile(const QString& path)
{
    // Only the file's own name is stored, not the folders it came from.
    const QString name = QFileInfo(path).fileName();
    const qint64 limit = AttachmentStore::sizeLimitBytes();
    QByteArray bytes;
    switch (AttachmentStore::readFile(path, limit, bytes)) {
    case AttachmentStore::ReadResult::Missing:
        // A missing file ends here without a message; the caller sees the same null as for a
        // refused file.
        return {};
    case AttachmentStore::ReadResult::Unreadable:
        message(QStringLiteral("MSG_ANEXO_ILEGIVEL"), ui::MsgDlgType::Error, {name});
        return {};
    case AttachmentStore::ReadResult::TooLarge:
        // The size is rounded up to a tenth and the limit cut to whole megabytes. With a limit of
        // 10485760 bytes, a file one byte larger is reported as 10.1 against 10.
        message(QStringLiteral("MSG_ANEXO_GRANDE"), ui::MsgDlgType::Warning,
                {name, megabytesUp(QFileInfo(path).size()), QString::number(qint64(double(limit) / kMegabyte))});
        return {};
    case AttachmentStore::ReadResult::Ok:
        break;
    }
    return AttachmentStore::insert(m_hooks.requestValue(QStringLiteral("ANO_SOLICITACAO")).toDouble(),
                                   m_hooks.requestValue(QStringLiteral("NUMERO_SOLICITACAO")).toDouble(), name, bytes);
}

void RequestAttachments::B_ExcluiAnexoClick()
{
    // Checked before the question, so an empty list does not ask the user to confirm deleting
    // nothing.
    if (!hasCurrentRow())
        return;
    if (ui::messageDlg(m_texts.text(QStringLiteral("MSG_EXCLUI_ANEXO")), ui::MsgDlgType::Confirmation,
                       ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No)
        != ui::mrYes)
        return;
    // The editor is closed first, so it cannot hand its text to the dataset after the row is gone.
    // The edit is then cancelled instead of posted, as there is no use in writing a row about to
    // be deleted.
    finishGridEdit();
    if (Q_Anexos.state() != db::DataSetState::Browse)
        Q_Anexos.cancel();
    Q_Anexos.deleteRecord();
}

void RequestAttachments::B_VisualizaAnexoClick()
{
    if (!hasCurrentRow())
        return;
    ui::BusyCursor busy;
    const qint64 id = Q_Anexos.fieldByName(kId).asInteger();
    const QString storedName = Q_Anexos.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString();
    QString path;
    {
        // The block limits the life of the bytes: a large attachment is released from memory
        // before the desktop is asked to open the copy.
        QByteArray bytes;
        // The row can be in the list while its content is no longer found; the message then names
        // the file and no copy is written.
        if (!AttachmentStore::content(id, bytes)) {
            message(QStringLiteral("MSG_ANEXO_INEXISTENTE"), ui::MsgDlgType::Warning, {storedName});
            return;
        }
        path = AttachmentViewFolder::write(id, storedName, bytes);
    }
    // The copy stays on disk when nothing opens it, and the message gives its path beside the
    // stored name.
    if (!FileOpener::current().openFile(path, m_page))
        message(QStringLiteral("MSG_ANEXO_SEM_PROGRAMA"), ui::MsgDlgType::Warning, {storedName, path});
}

void RequestAttachments::message(const QString& key, ui::MsgDlgType kind, const QStringList& args)
{
    // One arg() call with every value: a value holding "%1" is not taken for a place.
    QString text = m_texts.text(key);
    // The number of arguments must match the places in the text. With none the text is shown as it
    // is, and more than three would leave its places unfilled.
    if (args.size() == 1)
        text = text.arg(args[0]);
    else if (args.size() == 2)
        text = text.arg(args[0], args[1]);
    else if (args.size() == 3)
        text = text.arg(args[0], args[1], args[2]);
    ui::messageDlg(text, kind, ui::MsgDlgBtn::Ok);
}
