#pragma once

#include "ui/ControlBase.h"

#include <QPlainTextEdit>

namespace ui {

// A multi-line text box: Enter starts a new line.
class Memo : public ControlBase<QPlainTextEdit> {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TMemo")
    Q_PROPERTY(QString text READ toPlainText WRITE setPlainText)
public:
    explicit Memo(QWidget* parent, const QString& name = {});

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    NotifyEvent onChange;
};

} // namespace ui
