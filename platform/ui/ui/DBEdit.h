#pragma once

#include "ui/Edit.h"
#include "ui/FieldLink.h"

namespace ui {

// An edit box bound to a field. It shows the field's display text, and its edit
// text while it has the focus; typing puts the query into edit state (keys are
// refused when the field cannot change); the typed text is written to the field
// when the control is left, before its exit handler, and when the query posts.
class DBEdit : public Edit {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TDBEdit")
public:
    explicit DBEdit(QWidget* parent, const QString& name = {});

    db::DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(db::DataSource* dataSource) { m_link.setDataSource(dataSource); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    db::Field* field() const { return m_link.field(); }
    void bind(db::DataSource* dataSource, const QString& fieldName);

    bool isDataAware() const override { return true; }
    void updateRecord() override;
    bool isModified() const { return m_modified; }
    void refresh();

protected:
    void controlKeyPress(QKeyEvent* event) override;
    void editEntered() override { if (!m_modified) refresh(); }
    void editLeft() override { if (!m_modified) refresh(); }

private:
    FieldLink m_link;
    bool m_modified = false;
};

} // namespace ui
