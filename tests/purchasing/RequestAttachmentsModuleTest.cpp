// Attachments and the pending list as the host reaches them through the module on
// the demo database: the lot list opens a single request, a file is added and
// viewed on its "Anexos" page, the pending list opens from the form, and the
// viewed copies are gone once the host has released and unloaded the module.
#include "LotListHost.h"

#include "purchasing/attachments/AttachmentViewFolder.h"
#include "purchasing/common/FileChooser.h"
#include "purchasing/common/FileOpener.h"
#include "purchasing/attachments/RequestAttachments.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"
#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "purchasing/pending/TF_SolicitacoesPendentes.h"

#include "db/Field.h"
#include "db/Query.h"
#include "support/UiDriver.h"
#include "ui/PageControl.h"
#include "ui/SpeedButton.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stands in for the file dialog: answers with path at once, so adding a file needs no user.
class OneFileChooser final : public FileChooser {
public:
    QString path;
    QString chooseFile(QWidget*) override { return path; }
};

// Takes the content while the copy exists, since the copies are gone when the host has released
// the module. It reports success, which keeps the form from saying that no program opened the
// file.
class KeepingOpener final : public FileOpener {
public:
    QStringList paths;
    QByteArray content;
    bool openFile(const QString& path, QWidget*) override
    {
        paths << path;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        content = file.readAll();
        return true;
    }
};

// The first single request of the list that is not approved.
bool goToEditableSingleRequest(db::Query& list)
{
    const int origin = list.fieldByName(QStringLiteral("DESC_ORIGEM")).index();
    const int approval = list.fieldByName(QStringLiteral("APROVADO")).index();
    for (int row = 1; row <= list.recordCount(); ++row) {
        if (qEnvironmentVariableIsSet("TALVO_DEBUG_LIST"))
            qInfo() << list.valueAt(row, origin) << list.valueAt(row, approval);
        if (list.valueAt(row, origin).toString() == QStringLiteral("Padrão")
            && list.valueAt(row, approval).toString() != QLatin1String("S")) {
            // Makes the found row current, so B_AlteraClick later opens this request. When no row
            // fits, the list is left where it was.
            list.setRecNo(row);
            return true;
        }
    }
    return false;
}

} // namespace

TEST(RequestAttachmentsModule, AddViewAndPendingListThroughTheModule)
{
    QTemporaryDir files;
    const QString source = files.filePath(QStringLiteral("cotação.pdf"));
    {
        // The inner block closes the file, so all 300000 bytes are on disk before it is attached.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300000, 'q'));
    }
    OneFileChooser chooser;
    chooser.path = source;
    KeepingOpener opener;
    // Both are put in place before the host opens the screen, and put back after the host is gone
    // and before these locals end.
    FileChooser* previousChooser = FileChooser::replace(&chooser);
    FileOpener* previousOpener = FileOpener::replace(&opener);
    QString viewedRoot;
    {
        // The host lives in this block: its end releases the module, and the check on the viewed
        // copies comes after it.
        LotListHost host;
        test::UiDriver driver;
        TF_SolicitacaoCompraLote& screen = host.openScreen();
        ASSERT_TRUE(goToEditableSingleRequest(screen.MainTable()));
        const qint64 number = screen.MainTable().fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).asInteger();
        int attachments = -1;
        QString pendingCaption;
        // Runs while B_AlteraClick is still waiting on the modal request form; the handler for the
        // pending list is set inside it, just before the click that shows that list. Each handler
        // closes its own form, or the clicks would not return.
        driver.whenModalShown([&](ui::Form& form) {
            auto& request = dynamic_cast<TF_Detalhe_Solicitacao_Compra_Usuario&>(form);
            request.PageControl1->setActivePage(request.TabAnexos);
            request.anexos().B_AdicionaAnexo->click();
            attachments = request.anexos().Q_Anexos.recordCount();
            request.anexos().B_VisualizaAnexo->click();
            driver.whenModalShown([&](ui::Form& list) {
                pendingCaption = list.caption();
                dynamic_cast<TF_SolicitacoesPendentes&>(list).B_Sair->click();
            });
            request.B_SolicitacoesPendentes->click();
            request.B_Sair->click();
        });
        screen.B_AlteraClick(&screen);
        EXPECT_TRUE(driver.dialogs().isEmpty()) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
        // At least one, not exactly one: the request found in the demo data may have had
        // attachments already.
        EXPECT_GE(attachments, 1);
        EXPECT_EQ(host.suite()
                      .nativeValue(QStringLiteral("select length(anexo) from talvo_mat__solicitacao_compra_anexos"
                                                  " where numero_solicitacao = ?1 and nome_arquivo = 'cotação.pdf'"),
                                   {number})
                      .toInt(),
                  300000);
        ASSERT_EQ(opener.paths.size(), 1);
        EXPECT_EQ(QFileInfo(opener.paths.first()).fileName(), QStringLiteral("cotação.pdf"));
        EXPECT_EQ(opener.content.size(), 300000);
        EXPECT_EQ(pendingCaption, QStringLiteral("Solicitações Pendentes"));
        // The path is kept outside the block, and the copy is checked to exist now, so that its
        // absence afterwards means it was removed.
        viewedRoot = AttachmentViewFolder::root();
        EXPECT_TRUE(QFileInfo::exists(opener.paths.first()));
    }
    FileChooser::replace(previousChooser);
    FileOpener::replace(previousOpener);
    ASSERT_FALSE(viewedRoot.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(viewedRoot)) << "the module's release removes the viewed copies";
}
