#pragma once

#include "ui/FieldLink.h"
#include "ui/RadioGroup.h"

namespace ui {

// A radio group bound to a field: item i stands for values[i] (the caption when
// no values are given). Picking an item writes its value at once; the field's
// value selects the item (none when it matches no item).
class DBRadioGroup : public RadioGroup {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TDBRadioGroup")
public:
    explicit DBRadioGroup(QWidget* parent, const QString& name = {}, const QString& caption = {});

    db::Field* field() const { return m_link.field(); }
    void bind(db::DataSource* dataSource, const QString& fieldName);
    QStringList values() const { return m_values; }
    void setValues(const QStringList& values);
    QString valueOf(int index) const;

    void refresh();

protected:
    void itemClicked(int index) override;

private:
    FieldLink m_link;
    QStringList m_values;
};

} // namespace ui
