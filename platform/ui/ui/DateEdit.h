#pragma once

#include "ui/ControlBase.h"

#include <QDate>
#include <QLineEdit>

namespace ui {

// A date typed through the mask dd/mm/yyyy. An untouched mask is no date.
class DateEdit : public ControlBase<QLineEdit> {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TDateEdit")
public:
    explicit DateEdit(QWidget* parent, const QString& name = {});

    // The typed text with the blanks of the mask removed; "" when nothing is typed.
    QString dateText() const;
    // Invalid when empty or not a date.
    QDate date() const;
    void setDate(const QDate& date);  // an invalid date empties the box

    NotifyEvent onChange;
};

} // namespace ui
