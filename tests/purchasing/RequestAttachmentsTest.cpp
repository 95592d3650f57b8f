// The attachments of a request on the request form's "Anexos" page, on the demo
// database: adding (the request saved first, the file stored whole under its
// number), the chooser cancelled, deleting, viewing through the private folder,
// the send-to-supplier box written at once, the size limit and unreadable files,
// the page locked with the form, and every write rolled back under injected faults.
#include "RequestFormFixture.h"
#include "ScriptedChooser.h"

#include "purchasing/attachments/AttachmentStore.h"
#include "purchasing/attachments/AttachmentViewFolder.h"
#include "purchasing/common/FileChooser.h"
#include "purchasing/common/FileOpener.h"
#include "purchasing/attachments/RequestAttachments.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FaultHook.h"
#include "db/Field.h"
#include "db/FormatSettings.h"
#include "db/Julian.h"
#include "grid/Column.h"
#include "grid/GridModel.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "shared/U_TALVO.h"
#include "ui/Component.h"
#include "ui/MenuItem.h"
#include "ui/ModalResult.h"
#include "ui/PageControl.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <deque>

namespace {

using Form = TF_Detalhe_Solicitacao_Compra_Usuario;

// The opener keeps what each opened file held at the moment it was opened.
class RecordingOpener final : public FileOpener {
public:
    struct Opened {
        QString path;
        QByteArray content;
    };
    QList<Opened> opened;
    // What openFile answers; false makes the form say that no program opened the copy.
    bool succeeds = true;
    bool openFile(const QString& path, QWidget*) override
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        opened.append({path, file.readAll()});
        return succeeds;
    }
};

// Empty when no dialog has been shown, so a comparison fails instead of reading from an empty
// list.
QString lastText(const test::UiDriver& driver)
{
    return driver.dialogs().isEmpty() ? QString() : driver.dialogs().last().text;
}

} // namespace

// Puts a scripted chooser and a recording opener in place of the dialogs and programs of a real
// session, and writes its files to a temporary folder. Tests pick a request with openEditable,
// script the chooser's answers, then act on the form inside withRequest or withNewRequest. Checks
// made through suite read the database over another connection, so they see what the form has
// committed.
class RequestAttachmentsTest : public RequestFormFixture {
protected:
    // The previous chooser and opener are kept, as the replacement holds beyond this object: the
    // destructor puts them back before the members that took their place are destroyed.
    RequestAttachmentsTest()
    {
        m_previousChooser = FileChooser::replace(&chooser);
        m_previousOpener = FileOpener::replace(&opener);
    }
    ~RequestAttachmentsTest() override
    {
        FileChooser::replace(m_previousChooser);
        FileOpener::replace(m_previousOpener);
        // Removes the viewed copies too, so one test's private folder does not carry over to the
        // next.
        AttachmentViewFolder::removeAll();
    }

    // The relative path may name folders, which are created; two files of the same name can thus
    // exist side by side, as a/desenho.dwg and b/desenho.dwg do. The file is closed on return,
    // when its QFile is destroyed.
    QString writeFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = files.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // A stored request of company 1 that may still be changed, with or without files.
    // An editable single request of company 1; with attachments, it is given one
    // of its own first (the demo attaches files to a few requests at random).
    std::pair<qint64, qint64> openEditable(bool withAttachments)
    {
        // Excluding requests that already have files makes the counts known: the request chosen
        // has 0 attachments, or exactly 1 when openEditable adds its own. It also means that a
        // second call skips a request given a file by the first.
        const auto key = requestWhere(
            QStringLiteral("s.codigo_empresa = 1 and ifnull(s.aprovado, 'P') <> 'S' and ifnull(s.numero_processo, 0) = 0"
                           " and s.id_solicitacao_lote is null and not exists (select 1 from"
                           " talvo_mat__solicitacao_compra_anexos a where a.ano_solicitacao = s.ano_solicitacao and"
                           " a.numero_solicitacao = s.numero_solicitacao)"));
        // Stored before the request is opened, so the form finds the file when it lists the
        // attachments.
        if (withAttachments)
            storeAttachment(key, QStringLiteral("orcamento.txt"), "orcamento");
        openRequest(key.first, key.second);
        form->vOrigem = QStringLiteral("P");
        return key;
    }

    // Written by another connection: the form's half-read queries must let it commit.
    qint64 storeAttachment(std::pair<qint64, qint64> key, const QString& name, const QByteArray& bytes)
    {
        database->finishPendingReads();
        // 1000 above the highest stored id, so it matches no existing row; two calls in a row give
        // ids 1000 apart, the later one higher.
        const qint64 id = suite.nativeValue(QStringLiteral("select max(id_solicitacao_compra_anexos) + 1000"
                                                           " from talvo_mat__solicitacao_compra_anexos"))
                              .toLongLong();
        // The row starts ticked for the supplier and with no description, which the tests on
        // unticking and typing rely on.
        suite.execNative(QStringLiteral("insert into talvo_mat__solicitacao_compra_anexos (id_solicitacao_compra_anexos,"
                                        " ano_solicitacao, numero_solicitacao, nome_arquivo, anexo, enviar_fornecedor,"
                                        " usuario, data) values (?1, ?2, ?3, ?4, ?5, 1, 'TALVO', ?6)"),
                         {id, key.first, key.second, name, bytes, 2461000.0});
        return id;
    }

    // Counts in the database and not in the form's list, so a row shown but not yet committed
    // makes the two differ.
    int attachmentCount(std::pair<qint64, qint64> key)
    {
        return suite
            .nativeValue(QStringLiteral("select count(*) from talvo_mat__solicitacao_compra_anexos"
                                        " where ano_solicitacao = ?1 and numero_solicitacao = ?2"),
                         {key.first, key.second})
            .toInt();
    }

    // A column name cannot be a bound parameter, so it is put into the statement's text: pass
    // literal names. The id is bound as usual.
    QVariant attachmentColumn(qint64 id, const char* column)
    {
        return suite.nativeValue(QStringLiteral("select %1 from talvo_mat__solicitacao_compra_anexos"
                                                " where id_solicitacao_compra_anexos = ?1")
                                     .arg(QLatin1String(column)),
                                 {id});
    }

    static RequestAttachments& anexos(Form& f) { return f.anexos(); }
    static int columnIndex(const grid::Column* column) { return column->index(); }

    QTemporaryDir files;
    // Gives its answers in order, one per click on add; an empty path is a cancelled dialog.
    ScriptedChooser chooser;
    RecordingOpener opener;

private:
    FileChooser* m_previousChooser = nullptr;
    FileOpener* m_previousOpener = nullptr;
};

// --- adding ----------------------------------------------------------------------------

TEST_F(RequestAttachmentsTest, AddingToANewRequestSavesItFirstAndStoresTheFileUnderItsNumber)
{
    const qint64 material = materialWhere(QStringLiteral("1 = 1"));
    // Nine header bytes and then each byte value from 0 to 255, 265 bytes in all. A zero byte, or
    // one that is not valid text, would be lost or changed if the file were handled as a string on
    // the way.
    QByteArray bytes("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // Accents and a space in the path: the folder is dropped and the file name alone is stored.
    const QString path = writeFile(QStringLiteral("cotações/orçamento final.pdf"), bytes);
    chooser.answers = {path};
    std::pair<qint64, qint64> key;
    withNewRequest([&](Form& f) {
        // Read while the new request is still open in the form; the key is needed after the form
        // has closed, to find the stored rows.
        key = {field(QStringLiteral("ANO_SOLICITACAO")).asInteger(), field(QStringLiteral("NUMERO_SOLICITACAO")).asInteger()};
        field(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(material));
        field(QStringLiteral("QUANTIDADE")).setAsFloat(2);
        // The request is not stored yet, and an attachment needs its year and number. The add
        // therefore saves the request, writes the file, then puts both the request and the new row
        // in edit so the user can go on.
        f.B_AdicionaAnexoClick(f.anexos().B_AdicionaAnexo);
        EXPECT_EQ(query.state(), db::DataSetState::Edit) << "the request is put back in edit after its save";
        db::Query& list = anexos(f).Q_Anexos;
        ASSERT_EQ(list.recordCount(), 1);
        EXPECT_EQ(list.state(), db::DataSetState::Edit) << "the new row waits for its description";
        EXPECT_EQ(list.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(), QStringLiteral("orçamento final.pdf"));
    });
    EXPECT_TRUE(driver.dialogs().isEmpty()) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select count(*) from talvo_mat__solicitacao_compra"
                                               " where ano_solicitacao = ?1 and numero_solicitacao = ?2"),
                                {key.first, key.second})
                  .toInt(),
              1);
    const qint64 id = suite.nativeValue(QStringLiteral("select id_solicitacao_compra_anexos from"
                                                       " talvo_mat__solicitacao_compra_anexos where ano_solicitacao = ?1"
                                                       " and numero_solicitacao = ?2"),
                                        {key.first, key.second})
                          .toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(attachmentColumn(id, "nome_arquivo").toString(), QStringLiteral("orçamento final.pdf"));
    EXPECT_EQ(attachmentColumn(id, "anexo").toByteArray(), bytes);
    EXPECT_TRUE(attachmentColumn(id, "observacao").isNull());
    EXPECT_EQ(attachmentColumn(id, "enviar_fornecedor").toInt(), 1);
    EXPECT_EQ(attachmentColumn(id, "usuario").toString(), GetUsuarioBanco());
    // The date is stored without its time: the server's day at midnight.
    EXPECT_EQ(db::fromJulian(attachmentColumn(id, "data").toDouble()),
              QDateTime(GetDataHoraServidor().date(), QTime(0, 0)));
}

TEST_F(RequestAttachmentsTest, TheAddedFileIsTheRowPutInEditNotTheFirst)
{
    // The request already has orcamento.txt, so the list holds two rows after the add and its
    // first row need not be the new one.
    const auto key = openEditable(true);
    const QString path = writeFile(QStringLiteral("novo.txt"), "novo");
    chooser.answers = {path};
    withRequest([&](Form& f) {
        f.B_AdicionaAnexoClick(f.anexos().B_AdicionaAnexo);
        db::Query& list = anexos(f).Q_Anexos;
        EXPECT_GT(list.recordCount(), 1);
        EXPECT_EQ(list.state(), db::DataSetState::Edit);
        EXPECT_EQ(list.fieldByName(QStringLiteral("NOME_ARQUIVO")).asString(), QStringLiteral("novo.txt"));
        // The quotes would break a statement that pasted the text in; the value has to arrive as
        // typed. Nothing posts it here: closing the form does.
        list.fieldByName(QStringLiteral("OBSERVACAO")).setAsString(QStringLiteral("COTAÇÃO 'B'"));
    });
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select observacao from talvo_mat__solicitacao_compra_anexos"
                                               " where ano_solicitacao = ?1 and numero_solicitacao = ?2"
                                               " and nome_arquivo = 'novo.txt'"),
                                {key.first, key.second})
                  .toString(),
              QStringLiteral("COTAÇÃO 'B'"))
        << "a description left in edit is written when the form closes";
}

struct CancelCase {
    const char* name;
    bool withAttachments;
};

class CancelledChooser : public RequestAttachmentsTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledChooser, ReloadsTheListAndEditsTheFirstRowOnlyWhenThereIsOne)
{
    const auto key = openEditable(GetParam().withAttachments);
    const int before = attachmentCount(key);
    // An empty path is what a cancelled dialog returns. The list is read again all the same: with
    // one stored file it goes to row 1 in edit, with none it stays in browse, since there is no
    // row to edit.
    chooser.answers = {QString()};
    withRequest([&](Form& f) {
        f.B_AdicionaAnexoClick(f.anexos().B_AdicionaAnexo);
        db::Query& list = anexos(f).Q_Anexos;
        EXPECT_EQ(chooser.calls, 1);
        EXPECT_EQ(list.recordCount(), before);
        EXPECT_EQ(list.state(), GetParam().withAttachments ? db::DataSetState::Edit : db::DataSetState::Browse);
        if (before > 0)
            EXPECT_EQ(list.recNo(), 1);
    });
    EXPECT_EQ(attachmentCount(key), before);
    EXPECT_TRUE(driver.dialogs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(RequestAttachments, CancelledChooser,
                         ::testing::Values(CancelCase{"WithAttachments", true}, CancelCase{"WithoutAttachments", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file gone since it was chosen, or a blank path, adds nothing and says nothing.
TEST_F(RequestAttachmentsTest, AVanishedFileAddsNothingSilently)
{
    const auto key = openEditable(false);
    // The path lies in the temporary folder but no file was written there.
    chooser.answers = {files.filePath(QStringLiteral("apagado.txt"))};
    withRequest([&](Form& f) { f.B_AdicionaAnexoClick(f.anexos().B_AdicionaAnexo); });
    EXPECT_EQ(attachmentCount(key), 0);
    EXPECT_TRUE(driver.dialogs().isEmpty());
}

struct RefusedCase {
    const char* name;
    int limitMb;       // TAMANHO_MAXIMO_ANEXO; 0 leaves it unset
    qint64 size;       // bytes of the chosen file; -1: a file whose reading fails
    const char* text;
};

class RefusedFile : public RequestAttachmentsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, SaysWhyAndInsertsNothing)
{
    const RefusedCase& c = GetParam();
    if (c.limitMb > 0)
        setSwitch(QStringLiteral("tamanho_maximo_anexo"), c.limitMb);
    // Tests may run as root, whom no file permission stops: the read error comes
    // from a file whose reading fails.
    const QString path = c.size < 0 ? QStringLiteral("/proc/self/mem")
                                    : writeFile(QStringLiteral("grande.bin"), QByteArray(c.size, 'x'));
    const auto key = openEditable(false);
    chooser.answers = {path};
    withRequest([&](Form& f) { f.anexos().B_AdicionaAnexo->click(); });
    EXPECT_EQ(attachmentCount(key), 0);
    ASSERT_EQ(driver.dialogs().size(), 1);
    // The expected texts hold a marker in place of the decimal mark, which follows the program's
    // format settings.
    EXPECT_EQ(lastText(driver), QString::fromUtf8(c.text).replace(QStringLiteral("<sep>"), db::FormatSettings::global().decimalSeparator));
}

// The second file is 1 MB and one byte, 1048577 bytes, or about 1.000001 MB. It is shown rounded
// up as 1.1: rounded to the nearest tenth, the message would claim that a file of 1.0 MB breaks a
// limit of 1 MB.
INSTANTIATE_TEST_SUITE_P(
    RequestAttachments, RefusedFile,
    ::testing::Values(RefusedCase{"Unreadable", 0, -1, "Não foi possível ler o arquivo \"mem\". Nada foi anexado."},
                      RefusedCase{"OverTheSuitesLimit", 1, 1024 * 1024 + 1,
                                  "O arquivo \"grande.bin\" tem 1<sep>1 MB; o limite para anexos é de 1 MB. Nada foi anexado."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestAttachmentsTest, WithoutASettingTheLimitIs100MB)
{
    // With no setting, 100 MB is 104857600 bytes; the second call sees the new setting at once,
    // 250 MB being 262144000 bytes.
    EXPECT_EQ(AttachmentStore::sizeLimitBytes(), 100LL * 1024 * 1024);
    setSwitch(QStringLiteral("tamanho_maximo_anexo"), 250);
    EXPECT_EQ(AttachmentStore::sizeLimitBytes(), 250LL * 1024 * 1024);
}

// --- deleting ------------------------------------------------------------------------------

struct DeleteCase {
    const char* name;
    int answer;
    int removed;
};

class DeleteAnswer : public RequestAttachmentsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteAnswer, AsksAndRemovesTheRowAtOnceOnlyOnYes)
{
    const auto key = openEditable(true);
    // One, the file openEditable stored: Yes leaves 0 and No leaves 1.
    const int before = attachmentCount(key);
    driver.answer(GetParam().answer);
    withRequest([&](Form& f) {
        f.B_ExcluiAnexoClick(f.anexos().B_ExcluiAnexo);
        EXPECT_EQ(attachmentCount(key), before - GetParam().removed) << "written before the form closes";
        EXPECT_EQ(anexos(f).Q_Anexos.recordCount(), before - GetParam().removed);
    });
    ASSERT_EQ(driver.dialogs().size(), 1);
    EXPECT_EQ(driver.dialogs().first().text, QStringLiteral("Deseja excluir o arquivo?"));
    EXPECT_EQ(driver.dialogs().first().type, ui::MsgDlgType::Confirmation);
    EXPECT_EQ(driver.dialogs().first().buttons, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No);
}

INSTANTIATE_TEST_SUITE_P(RequestAttachments, DeleteAnswer,
                         ::testing::Values(DeleteCase{"Yes", ui::mrYes, 1}, DeleteCase{"No", ui::mrNo, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestAttachmentsTest, DeleteAndViewOnAnEmptyListDoNothing)
{
    openEditable(false);
    // With no current row neither command asks or opens a thing: the delete stops before its
    // question.
    withRequest([&](Form& f) {
        f.B_ExcluiAnexoClick(f.anexos().B_ExcluiAnexo);
        f.B_VisualizaAnexoClick(f.anexos().B_VisualizaAnexo);
    });
    EXPECT_TRUE(driver.dialogs().isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
}

// --- viewing ---------------------------------------------------------------------------------

// Both copies are kept, each in its own folder: the program still showing the
// first is not handed the second's bytes.
TEST_F(RequestAttachmentsTest, TwoAttachmentsNamedAlikeAreBothKeptAndEachShowsItsOwnContent)
{
    const auto key = openEditable(false);
    // Same name, different folders and contents: after the folder is dropped both rows are called
    // desenho.dwg, so the name cannot tell them apart.
    chooser.answers = {writeFile(QStringLiteral("a/desenho.dwg"), "primeiro"),
                       writeFile(QStringLiteral("b/desenho.dwg"), "segundo")};
    withRequest([&](Form& f) {
        f.B_AdicionaAnexoClick(f.anexos().B_AdicionaAnexo);
        // The first new row is still in edit, waiting for its description, when the second add
        // begins; both must end up stored.
        f.B_AdicionaAnexoClick(f.anexos().B_AdicionaAnexo);
        db::Query& list = anexos(f).Q_Anexos;
        ASSERT_EQ(list.recordCount(), 2);
        list.first();
        f.B_VisualizaAnexoClick(f.anexos().B_VisualizaAnexo);
        list.last();
        f.B_VisualizaAnexoClick(f.anexos().B_VisualizaAnexo);
    });
    EXPECT_EQ(attachmentCount(key), 2);
    ASSERT_EQ(opener.opened.size(), 2);
    EXPECT_EQ(opener.opened[0].content, QByteArray("primeiro"));
    EXPECT_EQ(opener.opened[1].content, QByteArray("segundo"));
    EXPECT_EQ(QFileInfo(opener.opened[0].path).fileName(), QStringLiteral("desenho.dwg"));
    EXPECT_NE(opener.opened[0].path, opener.opened[1].path);
    // Read again from disk after the second viewing. The content kept by the opener would not show
    // that the first copy was overwritten later.
    QFile first(opener.opened[0].path);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("primeiro"));
    // The folder is the user's alone.
    const QString rootPath = AttachmentViewFolder::root();
    const QFileInfo root(rootPath);
    // No permission bit for group or others may be set, whatever the owner has.
    EXPECT_EQ(root.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                    | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    AttachmentViewFolder::removeAll();
    EXPECT_FALSE(QFileInfo::exists(rootPath)) << "the copies go when the module is released";
}

struct NameCase {
    const char* name;
    const char* stored;
    const char* written;
};

class StoredName : public RequestAttachmentsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(StoredName, CannotLeadTheCopyOutOfThePrivateFolder)
{
    const auto key = openEditable(false);
    // Put straight into the table, since a file added through the form would already have lost its
    // folders.
    const qint64 id = storeAttachment(key, QString::fromUtf8(GetParam().stored), "conteudo");
    withRequest([&](Form& f) {
        ASSERT_EQ(anexos(f).Q_Anexos.recordCount(), 1);
        f.B_VisualizaAnexoClick(f.anexos().B_VisualizaAnexo);
    });
    ASSERT_EQ(opener.opened.size(), 1);
    const QFileInfo written(opener.opened[0].path);
    EXPECT_EQ(written.fileName(), QString::fromUtf8(GetParam().written));
    // The copy must lie in the folder named after the attachment's id under the private root. Both
    // sides are canonical, with links and .. resolved, so a path that climbs out differs, and a
    // temporary folder reached through a link does not.
    EXPECT_EQ(written.canonicalPath(), QFileInfo(QDir(AttachmentViewFolder::root()).filePath(QString::number(id))).canonicalFilePath());
    EXPECT_EQ(opener.opened[0].content, QByteArray("conteudo"));
    EXPECT_TRUE(driver.dialogs().isEmpty()) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
}

// What follows the last separator is the name, and a backslash counts as one here too: the Windows
// path gives orcamento.xls. When that leaves nothing, as with pasta/../, or just dots, the copy is
// called anexo.
INSTANTIATE_TEST_SUITE_P(
    RequestAttachments, StoredName,
    ::testing::Values(NameCase{"Plain", "cotacao.pdf", "cotacao.pdf"},
                      NameCase{"ParentFolders", "../../../../tmp/talvo-escapou.txt", "talvo-escapou.txt"},
                      NameCase{"WindowsPath", "C:\\Users\\ana\\..\\orcamento.xls", "orcamento.xls"},
                      NameCase{"OnlyDots", "..", "anexo"},
                      NameCase{"TrailingSeparator", "pasta/../", "anexo"},
                      NameCase{"AbsolutePath", "/etc/cron.d/talvo", "talvo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestAttachmentsTest, ACopyNoProgramOpensSaysWhereItIs)
{
    const auto key = openEditable(false);
    storeAttachment(key, QStringLiteral("x.desconhecido"), "x");
    // The copy is written, but the opener answers false, which leads to one message. The test
    // compares its start and leaves out what follows the file's name.
    opener.succeeds = false;
    withRequest([&](Form& f) { f.B_VisualizaAnexoClick(f.anexos().B_VisualizaAnexo); });
    ASSERT_EQ(driver.dialogs().size(), 1);
    EXPECT_TRUE(lastText(driver).startsWith(QStringLiteral("Nenhum programa abriu o arquivo \"x.desconhecido\"")));
}

// --- changes in the grid ---------------------------------------------------------------

TEST_F(RequestAttachmentsTest, UntickingSendToSupplierWritesZeroAtOnce)
{
    const auto key = openEditable(false);
    const qint64 id = storeAttachment(key, QStringLiteral("a.pdf"), "a");
    withRequest([&](Form& f) {
        RequestAttachments& a = anexos(f);
        // The row starts ticked, 1 in the table. toggleCheck counts rows from 1, unlike the
        // model's index used further down, which counts from 0.
        ASSERT_TRUE(a.cxGrid5DBTableView1->gridModel().toggleCheck(1, columnIndex(a.cxGrid5DBTableView1EnviaFornecedor)));
        EXPECT_EQ(a.Q_Anexos.state(), db::DataSetState::Browse);
        EXPECT_EQ(attachmentColumn(id, "enviar_fornecedor").toInt(), 0);
        // A second toggle takes it from 0 back to 1, so the first write has not left the row
        // stuck.
        a.cxGrid5DBTableView1->gridModel().toggleCheck(1, columnIndex(a.cxGrid5DBTableView1EnviaFornecedor));
        EXPECT_EQ(attachmentColumn(id, "enviar_fornecedor").toInt(), 1);
    });
}

// The description is typed in the grid itself; the other columns take nothing.
TEST_F(RequestAttachmentsTest, OnlyTheDescriptionIsTypedInTheGrid)
{
    const auto key = openEditable(false);
    const qint64 id = storeAttachment(key, QStringLiteral("a.pdf"), "a");
    withRequest([&](Form& f) {
        RequestAttachments& a = anexos(f);
        QAbstractItemModel& model = a.cxGrid5DBTableView1->gridModel();
        const QModelIndex description = model.index(0, columnIndex(a.cxGrid5DBTableView1Descricao));
        const QModelIndex name = model.index(0, columnIndex(a.cxGrid5DBTableView1NomeArquivo));
        EXPECT_TRUE(model.flags(description) & Qt::ItemIsEditable);
        EXPECT_FALSE(model.flags(name) & Qt::ItemIsEditable);
        // The flags keep the view from opening an editor; setData must refuse as well, since code
        // can call it without asking for the flags.
        EXPECT_FALSE(model.setData(name, QStringLiteral("outro.exe"), Qt::EditRole));
        EXPECT_TRUE(model.setData(description, QStringLiteral("DESENHO REV. 2"), Qt::EditRole));
        // Unlike the tick, a typed description leaves the row in edit. The checks after the block
        // find it stored because closing the form posts it.
        EXPECT_EQ(a.Q_Anexos.state(), db::DataSetState::Edit);
    });
    EXPECT_EQ(attachmentColumn(id, "observacao").toString(), QStringLiteral("DESENHO REV. 2"));
    EXPECT_EQ(attachmentColumn(id, "nome_arquivo").toString(), QStringLiteral("a.pdf"));
}

// As a user types it: a key on the description cell opens its editor, Enter
// writes the text to the row, and the editor holds no more than the column does.
TEST_F(RequestAttachmentsTest, TypingADescriptionInItsCell)
{
    const auto key = openEditable(false);
    const qint64 id = storeAttachment(key, QStringLiteral("a.pdf"), "a");
    withRequest([&](Form& f) {
        RequestAttachments& a = anexos(f);
        // The grid must be on the visible page of an active window, or it gets no focus and no
        // editor opens on the key.
        f.PageControl1->setActivePage(f.TabAnexos);
        grid::TableView& view = *a.cxGrid5DBTableView1;
        ASSERT_TRUE(test::UiDriver::activate(&f));
        view.setFocus();
        view.setCurrentIndex(view.model()->index(0, columnIndex(a.cxGrid5DBTableView1Descricao)));
        // The key that opens the editor is also its first letter: N, then OTA FISCAL, gives NOTA
        // FISCAL.
        QTest::keyClick(&view, 'N');
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->maxLength(), 250);
        QTest::keyClicks(editor, QStringLiteral("OTA FISCAL"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter has already moved the text to the row; the check after the block shows that it
        // reached the table.
        EXPECT_EQ(a.Q_Anexos.fieldByName(QStringLiteral("OBSERVACAO")).asString(), QStringLiteral("NOTA FISCAL"));
    });
    EXPECT_EQ(attachmentColumn(id, "observacao").toString(), QStringLiteral("NOTA FISCAL"));
}

// --- commands, locking, languages -------------------------------------------------------

TEST_F(RequestAttachmentsTest, ButtonsHintsAndTheGridsMenu)
{
    openEditable(true);
    withRequest([&](Form& f) {
        RequestAttachments& a = anexos(f);
        EXPECT_EQ(a.B_AdicionaAnexo->toolTip(), QStringLiteral("Adiciona Anexo"));
        EXPECT_EQ(a.B_ExcluiAnexo->toolTip(), QStringLiteral("Exclui Anexo"));
        EXPECT_EQ(a.B_VisualizaAnexo->toolTip(), QStringLiteral("Visualizar Anexo"));
        ui::PopupMenu* menu = ui::popupMenu(a.cxGrid5DBTableView1);
        // The grid uses the form's own PopupMenu2, so Insert and Ctrl+Delete are found there as
        // the add and delete items; the modify item is hidden.
        ASSERT_EQ(menu, f.PopupMenu2);
        EXPECT_EQ(menu->findShortCut(QKeyCombination(Qt::Key_Insert)), f.Adiciona1);
        EXPECT_EQ(menu->findShortCut(QKeyCombination(Qt::CTRL, Qt::Key_Delete)), f.Exclui1);
        EXPECT_FALSE(f.Modifica1->isVisible());
        EXPECT_EQ(a.VisualizaAnexo1->text(), QStringLiteral("Visualiza Anexo"));
        QStringList titles;
        for (int i = 0; i < a.cxGrid5DBTableView1->columnCount(); ++i)
            titles << a.cxGrid5DBTableView1->column(i).caption();
        EXPECT_EQ(titles, (QStringList{QStringLiteral("Descrição"), QStringLiteral("Nome Arquivo"),
                                       QStringLiteral("Envia p/ Fornecedor"), QStringLiteral("Usuário"),
                                       QStringLiteral("Data")}));
        driver.answer(ui::mrNo);
        f.Exclui1->performClick();
    });
    EXPECT_EQ(lastText(driver), QStringLiteral("Deseja excluir o arquivo?"));
}

struct AttachmentLanguageCase {
    const char* name;
    int language;
    const char* hint;
    const char* column;
    const char* question;
};

class AttachmentLanguage : public RequestAttachmentsTest, public ::testing::WithParamInterface<AttachmentLanguageCase> {};

TEST_P(AttachmentLanguage, HintsTitlesAndQuestion)
{
    const AttachmentLanguageCase& c = GetParam();
    openEditable(true);
    setLanguage(c.language);
    withRequest([&](Form& f) {
        RequestAttachments& a = anexos(f);
        EXPECT_EQ(a.B_AdicionaAnexo->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(a.cxGrid5DBTableView1EnviaFornecedor->caption(), QString::fromUtf8(c.column));
        f.B_ExcluiAnexoClick(a.B_ExcluiAnexo);
    });
    EXPECT_EQ(lastText(driver), QString::fromUtf8(c.question));
}

INSTANTIATE_TEST_SUITE_P(
    RequestAttachments, AttachmentLanguage,
    ::testing::Values(AttachmentLanguageCase{"Spanish", 2, "Agrega Anexo", "Envía al Proveedor", "¿Desea borrar el archivo?"},
                      AttachmentLanguageCase{"English", 3, "Adds an attachment", "Send to Supplier", "Delete the file?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestAttachmentsTest, AnApprovedRequestLocksThePage)
{
    // The approval is part of the demo data, so this needs an approved request that already has
    // files; openEditable would pass it over.
    const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 1 and s.aprovado = 'S' and exists (select 1 from"
                                                 " talvo_mat__solicitacao_compra_anexos a where a.ano_solicitacao ="
                                                 " s.ano_solicitacao and a.numero_solicitacao = s.numero_solicitacao)"));
    openRequest(key.first, key.second);
    ASSERT_FALSE(query.isEmpty());
    withRequest([&](Form& f) {
        RequestAttachments& a = anexos(f);
        EXPECT_GT(a.Q_Anexos.recordCount(), 0) << "the list still shows the files";
        // The list names QWidget* because the grid and the buttons have different types, from
        // which no common one would be deduced. Viewing is locked along with the changes.
        for (QWidget* locked : std::initializer_list<QWidget*>{a.cxGrid5DBTableView1, a.B_AdicionaAnexo, a.B_ExcluiAnexo,
                                                               a.B_VisualizaAnexo})
            EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    });
}

TEST_F(RequestAttachmentsTest, ViewOnlyLocksThePageAndAReusedFormListsTheNextRequestsFiles)
{
    const auto with = openEditable(true);
    // The mode stays with the form, which is used twice here; it has to be set back below for the
    // second request.
    form->setModoOperacao(tmVisualizacao);
    withRequest([&](Form& f) {
        EXPECT_FALSE(anexos(f).B_AdicionaAnexo->isEnabled());
        EXPECT_FALSE(anexos(f).cxGrid5DBTableView1->isEnabled());
        EXPECT_EQ(anexos(f).Q_Anexos.recordCount(), attachmentCount(with));
    });
    // A different request from the first one, which now has a file and so no longer fits the
    // search.
    openEditable(false);
    form->setModoOperacao(tmInsertUpdate);
    withRequest([&](Form& f) {
        EXPECT_TRUE(anexos(f).B_AdicionaAnexo->isEnabled());
        EXPECT_TRUE(anexos(f).cxGrid5DBTableView1->isEnabled());
        EXPECT_EQ(anexos(f).Q_Anexos.recordCount(), 0);
    });
}

// A form reused for the next request (as the lot detail reuses it for its lines)
// lists that request's files even when a rule stops its showing: the list of the
// previous request used to stay, and "Exclui" then deleted another request's file.
TEST_F(RequestAttachmentsTest, AShowingStoppedByARuleStillListsThisRequestsFiles)
{
    openEditable(true);
    withRequest([&](Form& f) { EXPECT_GT(anexos(f).Q_Anexos.recordCount(), 0); });
    form->vOrigem = QStringLiteral("L");
    // Wraps the handler already there: inner takes a copy before the assignment replaces it, so
    // the usual handler runs first and the employee is set after it. Number 999 is refused as a
    // missing employee, and that rule stops the showing.
    query.afterInsert = [inner = query.afterInsert](db::Query& q) {
        inner(q);
        q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setAsInteger(999);
    };
    withNewRequest([&](Form& f) {
        EXPECT_EQ(anexos(f).Q_Anexos.recordCount(), 0);
        // An empty list means no question, so the sole dialog expected below is the rule's
        // message.
        f.B_ExcluiAnexoClick(f.anexos().B_ExcluiAnexo);
    });
    EXPECT_EQ(driver.dialogTexts(), QStringList{QStringLiteral("Funcionário Inexistente !")});
}

// --- injected faults ----------------------------------------------------------------------

// An add on a request in edit runs: the request's save, the size setting, the
// sequence, the user, the server date, the insert; then the list is read again.
constexpr int kAddStatements = 7;
// Place of the insert in that order. The seventh statement, the reading, comes when the file is
// already stored, so failing it could not satisfy the fault test, which expects nothing stored.
constexpr int kInsertStatement = 6;

// The parameter is the number of the statement that fails, counted from the moment the fault is
// set.
class AttachmentFault : public RequestAttachmentsTest, public ::testing::WithParamInterface<int> {};

TEST_F(RequestAttachmentsTest, AnAddRunsTheStatementsTheFaultTableCovers)
{
    openEditable(false);
    chooser.answers = {writeFile(QStringLiteral("f.txt"), "contagem")};
    int statements = 0;
    withRequest([&](Form& f) {
        // Counting starts with the form already open, so the statements that open it are left out.
        // If an add gains or loses a statement, this test fails: both constants above and the list
        // of steps then need changing.
        db::FaultHook::count(*database);
        f.anexos().B_AdicionaAnexo->click();
        statements = db::FaultHook::statementsSince(*database);
        db::FaultHook::disarm(*database);
    });
    EXPECT_EQ(statements, kAddStatements);
}

// Each statement up to the insert fails in turn: nothing is stored, one message
// says so, and the next try stores the file once.
TEST_P(AttachmentFault, AddStoresNothingAndTheNextTrySucceeds)
{
    const auto key = openEditable(false);
    const QString path = writeFile(QStringLiteral("f.txt"), "falha");
    withRequest([&](Form& f) {
        chooser.answers = {path};
        db::FaultHook::failStatement(*database, GetParam());
        f.anexos().B_AdicionaAnexo->click();
        // Taken off before the second try, which has to run without a fault.
        db::FaultHook::disarm(*database);
        EXPECT_EQ(attachmentCount(key), 0);
        EXPECT_EQ(driver.dialogs().size(), 1);
        // A transaction left open would hold the failed work and get in the way of the next add.
        EXPECT_FALSE(database->inTransaction());
        // The first try used up the answer, though it failed.
        chooser.answers = {path};
        f.anexos().B_AdicionaAnexo->click();
        EXPECT_EQ(attachmentCount(key), 1);
        EXPECT_EQ(anexos(f).Q_Anexos.recordCount(), 1);
    });
    EXPECT_EQ(driver.dialogs().size(), 1) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
}

// Range leaves out its end: 1 to 6, from the request's save to the insert.
INSTANTIATE_TEST_SUITE_P(RequestAttachments, AttachmentFault, ::testing::Range(1, kInsertStatement + 1),
                         [](const auto& info) { return "Statement" + std::to_string(info.param); });

TEST_F(RequestAttachmentsTest, AFailingDeleteOrTickKeepsTheRowAndTheNextTrySucceeds)
{
    const auto key = openEditable(false);
    const qint64 id = storeAttachment(key, QStringLiteral("a.pdf"), "a");
    withRequest([&](Form& f) {
        RequestAttachments& a = anexos(f);
        db::FaultHook::failStatement(*database, 1);
        a.cxGrid5DBTableView1->gridModel().toggleCheck(1, columnIndex(a.cxGrid5DBTableView1EnviaFornecedor));
        db::FaultHook::disarm(*database);
        EXPECT_EQ(attachmentColumn(id, "enviar_fornecedor").toInt(), 1);
        EXPECT_EQ(driver.dialogs().size(), 1);
        // The failed write leaves the tick changed in the row but not in the table. Dropping that
        // change makes the next toggle start from the stored 1 and write 0.
        a.Q_Anexos.cancel();
        a.cxGrid5DBTableView1->gridModel().toggleCheck(1, columnIndex(a.cxGrid5DBTableView1EnviaFornecedor));
        EXPECT_EQ(attachmentColumn(id, "enviar_fornecedor").toInt(), 0);

        driver.answer(ui::mrYes);
        db::FaultHook::failStatement(*database, 1);
        a.B_ExcluiAnexo->click();
        db::FaultHook::disarm(*database);
        EXPECT_EQ(attachmentCount(key), 1);
        EXPECT_EQ(a.Q_Anexos.recordCount(), 1);
        // Three so far: the failed tick's message, the question about the delete, and the message
        // that it failed.
        EXPECT_EQ(driver.dialogs().size(), 3);
        driver.answer(ui::mrYes);
        a.B_ExcluiAnexo->click();
        EXPECT_EQ(attachmentCount(key), 0);
        EXPECT_EQ(a.Q_Anexos.recordCount(), 0);
    });
}

// --- screenshot ------------------------------------------------------------------------------

TEST_F(RequestAttachmentsTest, ScreenshotOfTheAttachmentsPage)
{
    const QString dir = qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TALVO_SCREENSHOT_DIR not set";
    const auto key = openEditable(false);
    storeAttachment(key, QStringLiteral("cotacao_fornecedor_A.pdf"), "a");
    storeAttachment(key, QStringLiteral("desenho_tecnico_rev2.dwg"), "b");
    // One row stays ticked and without description, the other is unticked and has one, so the
    // picture shows both states. Written before withRequest, as the form reads the list when it is
    // shown.
    suite.execNative(QStringLiteral("update talvo_mat__solicitacao_compra_anexos set observacao = 'COTAÇÃO ACEITA',"
                                    " enviar_fornecedor = 0 where nome_arquivo = 'desenho_tecnico_rev2.dwg'"));
    withRequest([&](Form& f) {
        f.PageControl1->setActivePage(f.TabAnexos);
        test::UiDriver::settle();
        QDir().mkpath(dir);
        EXPECT_TRUE(f.grab().save(QDir(dir).filePath(QStringLiteral("request_attachments_pt.png"))));
    });
}
