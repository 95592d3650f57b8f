#pragma once

#include "db/Query.h"
#include "db/RowStore.h"

#include <QHash>

#include <map>
#include <memory>
#include <vector>

namespace db {

class NativeStatement;

// The state and the work of a Query: statement, fields, rows, cursor, edit buffer,
// cached updates and notifications. Query's public operations forward here.
class QueryPrivate {
public:
    struct FieldDeclaration {
        FieldType type;
        QString displayFormat;
        int size;
    };

    explicit QueryPrivate(Query& query);
    ~QueryPrivate();

    // --- open and close ---
    void open();
    void close(bool runEvents);
    void execSql();
    void declareField(const QString& name, const FieldDeclaration& declaration);
    Database* openedDatabase() const { return m_database; }

    // --- rows ---
    bool fetchRow();
    void fetchAll();
    bool ensureFetched(int visibleCount);
    RowStore::RowId currentId() const;
    QVariant fieldValue(int column) const;
    QVariant fieldOldValue(int column) const;
    bool fieldModified(int column) const;
    void setFieldValue(Field& field, const QVariant& converted);
    QVariant valueAt(int recNo, int column);

    // --- cursor ---
    void moveTo(int position, bool forward);
    void moveBy(int distance);
    void first();
    void last();
    void gotoPosition(int position);
    bool locate(const QStringList& names, const QVariantList& values, LocateOption options);

    // --- editing ---
    void edit();
    void insertAt(int position);
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();
    bool canModify() const;
    bool isModified();
    UpdateStatus updateStatusOf(RowStore::RowId id) const;

    // --- cached updates ---
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();
    void revertRecord();

    // --- notifications ---
    template <typename F> void notify(F f);
    void disableControls();
    void enableControls();

    Query& q;
    QString databaseName;
    QString sessionName = QStringLiteral("Default");
    SqlLines sql;
    Params params;
    std::map<QString, FieldDeclaration> declarations;  // by upper-case name
    std::vector<std::unique_ptr<Field>> fields;
    // The same fields by name as written and by case-folded name: screens find
    // fields by name while painting every cell, and a query may have a hundred
    // columns. Most lookups spell the name as the query does, without folding it.
    QHash<QString, Field*> fieldsByExactName;
    QHash<QString, Field*> fieldsByName;
    bool cachedUpdates = false;
    UpdateSql* updateObject = nullptr;
    bool readOnly = false;
    int rowsAffected = -1;
    std::vector<DataSource*> sources;

    bool active = false;
    bool allFetched = true;
    DataSetState state = DataSetState::Inactive;
    RowStore rows;
    int position = -1;
    bool atBof = true;
    bool atEof = true;
    int disableCount = 0;

private:
    void sqlChanged();
    std::unique_ptr<NativeStatement> prepare(Database& database, const QString& text);
    void bindParams(NativeStatement& statement);
    void buildFields(const NativeStatement& statement);
    Field& keptOrNewField(int column, const QString& name, FieldType type);
    void releaseStatement();
    void resetRows();
    void finishEditing();
    void requireEditing() const;
    void requireModifiable() const;
    void writeRow(RowStore::RowId id, bool inserting);
    void writeDelete(RowStore::RowId id);
    void runUpdate(const SqlLines& statement, const std::vector<QVariant>& newValues,
                   const std::vector<QVariant>& oldValues, const char* what);
    void applyChanges(Database& database);
    void setState(DataSetState newState);
    void scrolled(int newPosition);
    bool matches(RowStore::RowId id, const std::vector<int>& columns, const QVariantList& values,
                 LocateOption options) const;

    Database* m_database = nullptr;
    std::unique_ptr<NativeStatement> m_statement;
    std::vector<FieldType> m_fetchTypes;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_changedInBuffer;
    RowStore::RowId m_editId = -1;
    bool m_modified = false;
    bool m_activeWhenDisabled = false;
    DataSetState m_stateWhenDisabled = DataSetState::Inactive;
};

} // namespace db
