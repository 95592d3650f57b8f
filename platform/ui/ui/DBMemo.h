#pragma once

#include "ui/FieldLink.h"
#include "ui/Memo.h"

namespace ui {

// A multi-line text box bound to a (large) text field: as DBEdit, with Enter
// starting a new line.
class DBMemo : public Memo {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TDBMemo")
public:
    explicit DBMemo(QWidget* parent, const QString& name = {});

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
    bool m_loading = false;
};

} // namespace ui
