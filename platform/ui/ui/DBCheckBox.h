#pragma once

#include "ui/CheckBox.h"
#include "ui/FieldLink.h"

namespace ui {

// A check box bound to a field: checked when the field's text equals the checked
// value (several values may be given separated by ';', compared without regard
// to case). Toggling writes the checked or unchecked value at once; the box does
// not toggle when the field cannot change.
class DBCheckBox : public CheckBox {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TDBCheckBox")
public:
    explicit DBCheckBox(QWidget* parent, const QString& name = {}, const QString& caption = {});

    db::Field* field() const { return m_link.field(); }
    void bind(db::DataSource* dataSource, const QString& fieldName);
    QString valueChecked() const { return m_valueChecked; }
    void setValueChecked(const QString& value);
    QString valueUnchecked() const { return m_valueUnchecked; }
    void setValueUnchecked(const QString& value);

    bool isDataAware() const override { return true; }
    void refresh();

protected:
    void nextCheckState() override;

private:
    static bool matches(const QString& values, const QString& text);
    static QString firstValue(const QString& values);
    void toggleField();

    FieldLink m_link;
    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
};

} // namespace ui
