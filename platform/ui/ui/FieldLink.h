#pragma once

#include "db/DataLink.h"

#include <QString>

class QObject;
#include <functional>

class QKeyEvent;

namespace db {
class DataSource;
class Field;
}

namespace ui {

// The link of one data-aware control to a field of a data source's query. It
// tells the control to show the field again whenever the query opens, closes,
// scrolls, changes state or changes that field, and asks it to write its
// pending text when the query posts.
class FieldLink : public db::DataLink {
public:
    explicit FieldLink(std::function<void()> refresh, std::function<void()> updateRecord = {});
    ~FieldLink() override;
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    db::DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(db::DataSource* dataSource);
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& name);

    // nullptr while the query is closed or has no field of that name.
    db::Field* field() const;
    // The query is open and modifiable, and the field is not read-only.
    bool canModify() const;
    bool isEditing() const;
    // Puts the query into edit state (from browse) so the field may change;
    // false when it cannot change. Exceptions of the query's events propagate.
    bool edit();
    // edit() for a key the user typed into a control: a failure is reported through
    // the guarded dispatch, and false tells the control to swallow the key.
    bool admitsTyping(QObject* control);

    // A key that changes the text of an edit box (characters, deletions, paste ...).
    static bool isEditingKey(const QKeyEvent* event);

    void activeChanged() override { refresh(); }
    void dataSetChanged() override { refresh(); }
    void dataSetScrolled() override { refresh(); }
    void recordChanged(db::Field* field) override;
    void stateChanged() override { refresh(); }
    void updateRecord() override;
    void dataSourceDestroyed(db::DataSource* source) override;

private:
    void refresh();

    std::function<void()> m_refresh;
    std::function<void()> m_updateRecord;
    db::DataSource* m_dataSource = nullptr;
    QString m_fieldName;
    bool m_editing = false;
};

} // namespace ui
