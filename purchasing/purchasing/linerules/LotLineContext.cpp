/*
 * Gives the line rules one access point to the row being saved, the database and the way out on
 * failure. Field readers go straight to the live row, so a rule sees what an earlier rule wrote to
 * it. Queries are built new for each call and owned by the caller, and a failed rule ends in
 * falha(), which never returns.
 */
#include "purchasing/linerules/LotLineContext.h"

#include "purchasing/linerules/LotLineTexts.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "db/Field.h"
#include "db/Query.h"
#include "shared/U_TALVO.h"
#include "ui/Abort.h"
#include "ui/GroupBox.h"

LotLineContext::LotLineContext(db::Query& line, db::Query& lot, TF_Detalhe_Solicitacao_Compra_Usuario& form)
    : m_line(line), m_lot(lot), m_form(form)
{
    LotLineTexts::ensure(*form.siLang_F_Detalhe_Solicitacao_Compra_Usuario);
}

db::Field& LotLineContext::campo(const QString& name) const
{
    return m_line.fieldByName(name);
}

QVariant LotLineContext::valor(const QString& name) const
{
    return campo(name).value();
}

QString LotLineContext::texto(const QString& name) const
{
    return campo(name).asString();
}

int LotLineContext::tipo() const
{
    const db::Field& field = campo(QStringLiteral("TIPO"));
    // A null TIPO reads as 0, which matches neither the 1 nor the 2 the rules test for.
    return field.isNull() ? 0 : int(field.asInteger());
}

bool LotLineContext::classificacaoVisivel() const
{
    return !m_form.GroupBox1->isHidden();
}

QString LotLineContext::usuario()
{
    if (!m_usuario)
        m_usuario = GetUsuarioBanco();
    return *m_usuario;
}

std::unique_ptr<db::Query> LotLineContext::query(const QString& sql)
{
    auto query = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
    query->sql().setText(sql);
    return query;
}

std::unique_ptr<db::Query> LotLineContext::open(const QString& sql, const QVariantMap& values)
{
    auto q = query(sql);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // The type comes from the variant, not from the column: a QString is bound as text,
        // anything else, an untyped null included, as a float.
        const bool text = it.value().typeId() == QMetaType::QString;
        q->paramByName(it.key()).setTypedValue(it.value(), text ? db::FieldType::Text : db::FieldType::Float);
    }
    q->open();
    return q;
}

void LotLineContext::falha(const QString& key, ui::MsgDlgType kind, QWidget* box, const QStringList& values)
{
    ui::messageDlg(LotLineTexts::format(*m_form.siLang_F_Detalhe_Solicitacao_Compra_Usuario, key, values), kind,
                   ui::MsgDlgBtn::Ok);
    // The focus moves after the message is closed and before the abort, since nothing after
    // abort() runs.
    if (box)
        m_form.falha(box);
    ui::abort();
}
