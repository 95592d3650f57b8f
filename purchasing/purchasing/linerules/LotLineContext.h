#pragma once

#include "ui/MessageDlg.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QWidget;
class TF_Detalhe_Solicitacao_Compra_Usuario;

namespace db {
class Field;
class Query;
}

// One save of a lot's line: the line row, the lot row and the request form, with
// what the rules share — fresh one-off queries with their values bound, the
// connected user's name read once per save, and the failure that shows the rule's
// message, moves the focus and aborts silently.
class LotLineContext {
public:
    LotLineContext(db::Query& line, db::Query& lot, TF_Detalhe_Solicitacao_Compra_Usuario& form);

    db::Query& line() const { return m_line; }
    db::Query& lot() const { return m_lot; }
    TF_Detalhe_Solicitacao_Compra_Usuario& form() const { return m_form; }

    db::Field& campo(const QString& name) const;
    QVariant valor(const QString& name) const;
    // The line's code as its message shows it ("" when empty).
    QString texto(const QString& name) const;
    int tipo() const;
    bool classificacaoVisivel() const;  // GroupBox1 shown
    QString usuario();

    // A query on Data_Base over sql; open() binds every parameter named in values
    // (numbers as floating point, text as text, null as a null number).
    static std::unique_ptr<db::Query> query(const QString& sql);
    static std::unique_ptr<db::Query> open(const QString& sql, const QVariantMap& values);

    // Shows the message (key of LotLineTexts) and aborts; focus goes to box when
    // it can take it.
    [[noreturn]] void falha(const QString& key, ui::MsgDlgType kind, QWidget* box, const QStringList& values = {});

private:
    db::Query& m_line;
    db::Query& m_lot;
    TF_Detalhe_Solicitacao_Compra_Usuario& m_form;
    std::optional<QString> m_usuario;
};
