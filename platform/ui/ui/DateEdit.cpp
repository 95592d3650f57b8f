/*
 * Date entry over a line edit with an input mask, converting between the masked text and QDate.
 */
#include "ui/DateEdit.h"

#include "db/Format.h"
#include "ui/Application.h"

namespace ui {

DateEdit::DateEdit(QWidget* parent, const QString& name) : ControlBase(parent, name)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (onChange)
            guarded([this] { onChange(this); }, this);
    });
}

// An untouched mask still reads as "//", so the text counts as typed only once it holds a digit; a
// partial entry such as "12//" is returned as it stands.
QString DateEdit::dateText() const
{
    const QString typed = text().trimmed();
    for (const QChar c : typed)
        if (c.isDigit())
            return typed;
    return {};
}

QDate DateEdit::date() const
{
    const QString typed = dateText();
    return typed.isEmpty() ? QDate() : db::parseDateTime(typed).date();
}

void DateEdit::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

} // namespace ui
