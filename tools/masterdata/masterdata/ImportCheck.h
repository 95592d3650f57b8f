#pragma once

#include "masterdata/HeaderMap.h"
#include "masterdata/Kind.h"
#include "masterdata/KeyLedger.h"
#include "masterdata/Refusal.h"
#include "masterdata/RowLookup.h"

#include <QList>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Database;
}

namespace masterdata {

// The first pass of an import: the whole file read and checked, nothing written.
// Every refusal is handed on as it is found (a file with a million faults is not
// held in memory): the file and its header, each cell, each key the file repeats,
// each key the database already holds (unless updating), each reference to a row
// that exists neither in the database nor, for a kind naming itself, in the file.
class ImportCheck {
public:
    using RefusalSink = std::function<void(const Refusal&)>;

    struct Result {
        qint64 rows = 0;       // rows of data read
        qint64 present = 0;    // of them, keys the database holds (updated with --update)
        qint64 refusals = 0;
        bool ok() const { return refusals == 0; }
    };

    ImportCheck(db::Database& database, const Kind& kind, bool update, int language);
    ~ImportCheck();

    Result run(const QString& path, const RefusalSink& refused);

private:
    struct ReferenceCheck {
        const Reference* reference;
        const Kind* target;
        QList<int> columns;  // in this kind
        std::unique_ptr<RowLookup> lookup;
    };

    void prepareLookups();
    void checkRow(const sheet::Row& row, const QVariantList& values, const QList<bool>& parsed);
    void checkKey(const sheet::Row& row, const QVariantList& key);
    void checkReference(const sheet::Row& row, const QVariantList& values, const QList<bool>& parsed,
                        ReferenceCheck& check);
    void refuse(const Refusal& refusal);
    QString headerOfKey() const;

    db::Database& m_database;
    const Kind& m_kind;
    bool m_update;
    int m_language;
    const HeaderMap* m_header = nullptr;
    RefusalSink m_refused;
    Result m_result;
    KeyLedger m_ledger;
    bool m_tableHadRows = false;
    std::unique_ptr<RowLookup> m_keyLookup;
    std::vector<ReferenceCheck> m_references;
};

} // namespace masterdata
