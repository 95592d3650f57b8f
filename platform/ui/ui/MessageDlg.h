#pragma once

#include <QFlags>
#include <QString>
#include <functional>

namespace ui {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum class MsgDlgBtn { Yes = 0x1, No = 0x2, Ok = 0x4, Cancel = 0x8 };
Q_DECLARE_FLAGS(MsgDlgButtons, MsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgDlgButtons)

// One message dialog as asked for: what a test driver sees and answers.
struct MessageDlgCall {
    QString caption;
    QString text;
    MsgDlgType type = MsgDlgType::Custom;
    MsgDlgButtons buttons;
};

// Answers a dialog instead of showing it; returns the modal result (mrYes ...).
using MessageDlgInterceptor = std::function<int(const MessageDlgCall&)>;

// Shows a modal message with a caption of its kind ("Aviso", "Erro", "Informação",
// "Confirmação") and Portuguese buttons; returns the modal result of the button
// pressed (mrYes 6, mrNo 7, mrOk 1, mrCancel 2). Esc gives Cancel, else No, else OK.
int messageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext = 0);
// A plain message with an OK button, captioned with the application title.
void showMessage(const QString& text);

QString messageDlgCaption(MsgDlgType type);

// Process-wide: while set, every dialog goes to the interceptor. Returns the previous one.
MessageDlgInterceptor setMessageDlgInterceptor(MessageDlgInterceptor interceptor);

} // namespace ui
