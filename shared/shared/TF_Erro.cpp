/*
 * Turns an exception into either the message window or the list of accounting inconsistencies.
 * Translate chooses by the raw text: showError keeps that text and its context, asks the server
 * for the wording and shows it, while handleAccountingFailure runs the server's blocks around the
 * list window. What goes wrong on either route comes back to Translate, which shows it through
 * showFailure. The copy command later reads the two stored strings together with the text still in
 * Memo1.
 */
#include "shared/TF_Erro.h"

#include "TalvoVersion.h"

#include "shared/ErrorArtwork.h"
#include "shared/TF_ProcessarContabilizacaoInconsistencia.h"

#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "ui/Application.h"
#include "ui/Component.h"
#include "ui/Image.h"
#include "ui/Memo.h"
#include "ui/MenuItem.h"
#include "ui/ModalResult.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>

namespace {

// Must equal the name TDataModule_Library gives its Database1, since queries find their connection
// by it.
const QString kConnection = QStringLiteral("Data_Base");
// Matched with case, anywhere in the message.
const QString kAccountingMarker = QStringLiteral("CTB_ONLINE");
const QColor kNavy(0, 0, 128);

void runBlock(const QString& block)
{
    db::Query query(kConnection);
    query.sql().add(block);
    query.execSql();
}

// The server's wording keeps its own line ends; the text box wants one kind.
QString withPlainLineBreaks(QString text)
{
    // The pair goes first: replacing single CRs first would turn "a\r\nb" into "a\n\nb", with an
    // empty line between.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// For support: where a database error came from. Values never appear here (the
// engine keeps none) and a role's password is masked by the engine already.
QString technicalContextOf(const std::exception& failure)
{
    // The pointer form of the cast gives null for other exception types, which then have no
    // context to report.
    const auto* error = dynamic_cast<const db::DbError*>(&failure);
    if (!error)
        return {};
    QStringList lines;
    // Each item is added only when the error has it, so the result has no empty lines and may
    // itself be empty.
    if (error->nativeCode() != 0)
        lines << QStringLiteral("Código nativo: %1").arg(error->nativeCode());
    if (!error->statement().isEmpty())
        lines << QStringLiteral("Comando: ") + error->statement();
    if (!error->sentStatement().isEmpty())
        lines << QStringLiteral("Comando enviado: ") + error->sentStatement();
    if (!error->parameterNames().isEmpty())
        lines << QStringLiteral("Parâmetros: ") + error->parameterNames().join(QStringLiteral(", "));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent, const QString& name) : ui::Form(parent, name)
{
    setCaption(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // One row less than the 209 of the background picture, whose frame is drawn to fit this
    // height.
    setFixedSize(479, 208);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // The controls come first because createMenu attaches the menu to Memo1; the handlers below
    // need the objects from both.
    createControls();
    createMenu();
    SpeedButton1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
    Copiarinformaestcnicas1->onClick = [this](QObject* s) { Copiarinformaestcnicas1Click(s); };
    Fechar1->onClick = [this](QObject* s) { SpeedButton1Click(s); };
}

void TF_Erro::createControls()
{
    // Created before the other controls so that it lies beneath them: Qt stacks later siblings on
    // top.
    Image1 = new ui::Image(this, QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(errorArtwork::background());

    SpeedButton1 = new ui::SpeedButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setCursor(Qt::PointingHandCursor);

    Image2 = new ui::Image(this, QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setPixmap(errorArtwork::icon());

    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    // Read-only, yet the user may still select with the keyboard and copy, and the
    // box keeps the focus so that Enter reaches its menu.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QPalette navy = Memo1->palette();
    navy.setColor(QPalette::Text, kNavy);
    navy.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(navy);
    Memo1->setFocus();
}

void TF_Erro::createMenu()
{
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 =
        PopupMenu1->addItem(QStringLiteral("Copiarinformaestcnicas1"), QStringLiteral("Copiar informações técnicas"));
    // Return closes the window from the text box through this item, which shares the OK button's
    // handler.
    Fechar1 = PopupMenu1->addItem(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Return));
    ui::setPopupMenu(Memo1, PopupMenu1);
}

void TF_Erro::Translate(QObject* /*Sender*/, const std::exception& E) noexcept
{
    const QString message = ui::Application::messageOf(E);
    try {
        // The accounting route shows no text from this exception. A SilentAbort raised on either
        // route ends quietly here; other standard exceptions become the message shown instead.
        if (message.contains(kAccountingMarker))
            handleAccountingFailure();
        else
            showError(message, technicalContextOf(E));
    } catch (const db::SilentAbort&) {
    } catch (const std::exception& failure) {
        showFailure(failure);
    } catch (...) {
        qWarning("F_Erro: an error could not be handled");
    }
}

// Goes straight to showError rather than back to Translate, so a failure whose text holds the
// accounting marker cannot start that route again. If even this throws, only a log line remains.
void TF_Erro::showFailure(const std::exception& failure) noexcept
{
    try {
        showError(ui::Application::messageOf(failure), technicalContextOf(failure));
    } catch (...) {
        qWarning("F_Erro: the error window could not be shown");
    }
}

void TF_Erro::showError(const QString& message, const QString& context)
{
    // Both strings are replaced together with the text, so the copy command describes the error
    // now on screen, not the one before it.
    sMensagemTecnica = message;
    sContextoTecnico = context;
    Memo1->setPlainText(withPlainLineBreaks(wordingOf(message)));
    Memo1->moveCursor(QTextCursor::Start);
    // An error raised while the window is already up only replaces its text.
    if (!isVisible())
        showModal();
}

QString TF_Erro::wordingOf(const QString& message)
{
    // Without the server's wording (the connection is lost, say) the error must
    // still be seen: the raw text is shown instead of nothing.
    try {
        // The raw message travels as a bound parameter, so quotes in it cannot break the
        // statement.
        db::Query query(kConnection);
        query.sql().add(QStringLiteral("select talvo.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        query.declareField(QStringLiteral("MENSAGEM"), db::FieldType::Text);
        query.paramByName(QStringLiteral("1")).setAsString(message);
        query.open();
        return query.fieldByName(QStringLiteral("MENSAGEM")).asString();
    } catch (const std::exception& failure) {
        // Only logged: raising it would replace the user's original error with one about the
        // wording.
        qWarning().noquote() << "F_Erro: no wording from the server:" << ui::Application::messageOf(failure);
        return message;
    }
}

void TF_Erro::handleAccountingFailure()
{
    // Runs before the list is read. If it throws, neither the list nor the reset below runs, and
    // the error goes to Translate.
    runBlock(QStringLiteral("BEGIN") + QStringLiteral("  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
             + QStringLiteral("END;"));
    // Holds a failure of the list window until the reset has been tried, then it is thrown again
    // with its own type.
    std::exception_ptr failure;
    try {
        showInconsistencies();
    } catch (...) {
        failure = std::current_exception();
    }
    // The server's list must not survive into the next failure, whatever became of
    // this one; when both fail, the first failure is the one worth showing.
    try {
        runBlock(QStringLiteral("BEGIN") + QStringLiteral("  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
                 + QStringLiteral("  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    } catch (...) {
        // A failed reset is passed on only when the list itself went well; otherwise it is dropped
        // in favour of the stored failure.
        if (!failure)
            throw;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::showInconsistencies()
{
    // QPointer turns null if the form is destroyed meanwhile, and the guard checks that before
    // releasing it. The guard covers every exit, including an exception from the query.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> form = new TF_ProcessarContabilizacaoInconsistencia();
    ui::Application::instance()->own(form);
    const auto releaseForm = qScopeGuard([&form] {
        if (form)
            form->release();
    });
    form->runCreate();
    // FormCreate opens this query too, so it is closed first and the rows are fetched anew. With
    // no rows the window is not shown at all.
    form->Q_Inconsistencia.close();
    form->Q_Inconsistencia.open();
    if (!form->Q_Inconsistencia.isEmpty())
        form->showModal();
}

void TF_Erro::SpeedButton1Click(QObject* /*Sender*/)
{
    setModalResult(ui::mrOk);
}

QString TF_Erro::technicalInformation() const
{
    const QString lineEnd = QStringLiteral("\r\n");
    const QString shown = Memo1->toPlainText();
    // For example, "a\nb" becomes "a\r\nb\r\n", while an empty text adds no line of its own; the
    // context is treated alike.
    const QString shownLines = shown.isEmpty() ? QString() : shown.split(QLatin1Char('\n')).join(lineEnd) + lineEnd;
    const QString contextLines =
        sContextoTecnico.isEmpty() ? QString() : sContextoTecnico.split(QLatin1Char('\n')).join(lineEnd) + lineEnd;
    return QStringLiteral("****** Mensagem Exibida ******") + lineEnd + shownLines + lineEnd + lineEnd
           + QStringLiteral("****** Mensagem Técnica ******") + lineEnd + sMensagemTecnica + lineEnd + contextLines
           + QStringLiteral("Versão: ") + QStringLiteral(TALVO_VERSION) + lineEnd;
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject* /*Sender*/)
{
    QGuiApplication::clipboard()->setText(technicalInformation());
}
