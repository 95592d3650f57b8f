#pragma once

#include "ui/ComboBox.h"
#include "ui/FieldLink.h"

namespace db {
class DataSource;
class Field;
}

namespace framework {

// A drop-down list bound to a field: it shows the field's text among its items
// and writes the entry the user picks into the field (putting the query into
// edit state), then runs onChange.
class DBComboBox : public ui::ComboBox {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent, const QString& name = {});

    void bind(db::DataSource* dataSource, const QString& fieldName);
    db::Field* field() const { return m_link.field(); }
    bool isDataAware() const override { return true; }

    // Picks the entry as the user would: the field takes it, onChange runs.
    void pick(const QString& text);

private:
    void refresh();
    void write(const QString& text);

    ui::FieldLink m_link;
    bool m_refreshing = false;
};

} // namespace framework
