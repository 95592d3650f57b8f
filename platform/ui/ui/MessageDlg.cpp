/*
 * Shows message dialogs and turns the button pressed into a modal result. messageDlg and
 * showMessage pack their arguments into a MessageDlgCall, and dispatch hands it to the
 * process-wide interceptor when one is set, otherwise to runBox. There, one table supplies the
 * caption, role and result of each button asked for.
 */
#include "ui/MessageDlg.h"

#include "ui/Application.h"
#include "ui/ModalResult.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

MessageDlgInterceptor& interceptor()
{
    // Built on first use, so a caller that runs during static initialisation still finds a
    // constructed object.
    static MessageDlgInterceptor s_interceptor;
    return s_interceptor;
}

QMessageBox::Icon iconOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QMessageBox::Warning;
    case MsgDlgType::Error: return QMessageBox::Critical;
    case MsgDlgType::Information: return QMessageBox::Information;
    case MsgDlgType::Confirmation: return QMessageBox::Question;
    case MsgDlgType::Custom: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonEntry {
    MsgDlgBtn button;
    const char* caption;
    QMessageBox::ButtonRole role;
    int result;
};

// Left to right, as the suite's dialogs have always placed them: users find
// "Sim" first.
const ButtonEntry kButtons[] = {
    {MsgDlgBtn::Yes, "&Sim", QMessageBox::YesRole, mrYes},
    {MsgDlgBtn::No, "&Não", QMessageBox::NoRole, mrNo},
    {MsgDlgBtn::Ok, "OK", QMessageBox::AcceptRole, mrOk},
    {MsgDlgBtn::Cancel, "Cancelar", QMessageBox::RejectRole, mrCancel},
};

int escapeResult(MsgDlgButtons buttons)
{
    if (buttons.testFlag(MsgDlgBtn::Cancel))
        return mrCancel;
    if (buttons.testFlag(MsgDlgBtn::No))
        return mrNo;
    return mrOk;
}

int defaultResult(MsgDlgButtons buttons)
{
    // OK wins over Yes: Yes|No gives mrYes, while Ok|Cancel and Yes|Ok give mrOk.
    return buttons.testFlag(MsgDlgBtn::Ok) || !buttons.testFlag(MsgDlgBtn::Yes) ? mrOk : mrYes;
}

int runBox(const MessageDlgCall& call)
{
    QMessageBox box(iconOf(call.type), call.caption, call.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // An empty set becomes a lone OK, so the box still has a button to close it.
    const MsgDlgButtons buttons = call.buttons ? call.buttons : MsgDlgButtons(MsgDlgBtn::Ok);
    QHash<QAbstractButton*, int> results;
    for (const ButtonEntry& entry : kButtons) {
        if (!buttons.testFlag(entry.button))
            continue;
        QPushButton* button = box.addButton(QString::fromUtf8(entry.caption), entry.role);
        // Results are kept per button because exec() returns an opaque value for buttons added
        // with their own captions.
        results.insert(button, entry.result);
        if (entry.result == escapeResult(buttons))
            box.setEscapeButton(button);
        if (entry.result == defaultResult(buttons))
            box.setDefaultButton(button);
    }
    box.exec();
    // When the clicked button is not in the table, the Esc result stands in, such as mrNo for
    // Yes|No.
    return results.value(box.clickedButton(), escapeResult(buttons));
}

int dispatch(const MessageDlgCall& call)
{
    // No box is built in this case; the interceptor's number goes back to the caller as is.
    if (interceptor())
        return interceptor()(call);
    return runBox(call);
}

} // namespace

QString messageDlgCaption(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QStringLiteral("Aviso");
    case MsgDlgType::Error: return QStringLiteral("Erro");
    case MsgDlgType::Information: return QStringLiteral("Informação");
    case MsgDlgType::Confirmation: return QStringLiteral("Confirmação");
    case MsgDlgType::Custom: break;
    }
    // Custom has no caption of its own and takes the application title.
    return Application::instance()->title();
}

int messageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int /*helpContext*/)
{
    return dispatch({messageDlgCaption(type), text, type, buttons});
}

void showMessage(const QString& text)
{
    dispatch({Application::instance()->title(), text, MsgDlgType::Custom, MsgDlgBtn::Ok});
}

MessageDlgInterceptor setMessageDlgInterceptor(MessageDlgInterceptor newInterceptor)
{
    // The old interceptor is moved out before it is overwritten, so the caller can put it back
    // later; setting an empty one brings the real boxes back.
    MessageDlgInterceptor previous = std::move(interceptor());
    interceptor() = std::move(newInterceptor);
    return previous;
}

} // namespace ui
