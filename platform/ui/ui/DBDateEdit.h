#pragma once

#include "ui/DateEdit.h"
#include "ui/FieldLink.h"

namespace ui {

// A masked date box bound to a date field; an empty mask writes null. The typed
// date is written when the control is left and when the query posts.
class DBDateEdit : public DateEdit {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TDBDateEdit")
public:
    explicit DBDateEdit(QWidget* parent, const QString& name = {});

    db::DataSource* dataSource() const { return m_link.dataSource(); }
    QString dataField() const { return m_link.fieldName(); }
    db::Field* field() const { return m_link.field(); }
    void bind(db::DataSource* dataSource, const QString& fieldName);

    bool isDataAware() const override { return true; }
    void updateRecord() override;
    bool isModified() const { return m_modified; }
    void refresh();

protected:
    void controlKeyPress(QKeyEvent* event) override;

private:
    FieldLink m_link;
    bool m_modified = false;
};

} // namespace ui
