#pragma once

#include "ui/Form.h"

#include <QString>
#include <exception>

namespace ui {
class Image;
class Memo;
class MenuItem;
class PopupMenu;
class SpeedButton;
}

// The module's one error window and the application's exception handler.
//
// The window does not word errors itself: the suite's server function
// talvo.pkg_erro.mensagem_erro turns the raw text into what the user reads, and
// the raw text stays behind as the technical message the user can copy for
// support. A refusal of the online accounting (its text carries "CTB_ONLINE")
// is not a message at all: the server records what went wrong, the user gets the
// inconsistency list, and the server's state is reset whatever happens to it.
//
// Created hidden at load and reused for every error; shown modally.
class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_Erro"));

    ui::Image* Image1;
    ui::SpeedButton* SpeedButton1;
    ui::Image* Image2;
    ui::Memo* Memo1;
    ui::PopupMenu* PopupMenu1;
    ui::MenuItem* Copiarinformaestcnicas1;
    ui::MenuItem* Fechar1;

    // The raw message of the last error shown.
    QString sMensagemTecnica;
    // What the engine knew of it (native code, statements, parameter names), one
    // item per line; empty for an error that did not come from a statement.
    QString sContextoTecnico;

    // The unhandled-exception handler. Never throws: a failure while handling an
    // error (the accounting package refusing, say) is shown here as the error.
    void Translate(QObject* Sender, const std::exception& E) noexcept;

    virtual void SpeedButton1Click(QObject* Sender);
    virtual void Copiarinformaestcnicas1Click(QObject* Sender);

    // What Copiarinformaestcnicas1Click puts on the clipboard: the displayed and
    // the technical message under their headers, then the technical context when
    // there is one, every line ended by CR LF.
    QString technicalInformation() const;

private:
    void createControls();
    void createMenu();
    void showError(const QString& message, const QString& context);
    void showFailure(const std::exception& failure) noexcept;
    static QString wordingOf(const QString& message);
    static void handleAccountingFailure();
    static void showInconsistencies();
};
