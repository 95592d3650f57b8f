#pragma once

#include "ui/FieldLink.h"
#include "ui/Label.h"

namespace ui {

// A label showing a field's display text.
class DBText : public Label {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TDBText")
public:
    explicit DBText(QWidget* parent, const QString& name = {});

    db::Field* field() const { return m_link.field(); }
    void bind(db::DataSource* dataSource, const QString& fieldName);
    void refresh();

private:
    FieldLink m_link;
};

} // namespace ui
