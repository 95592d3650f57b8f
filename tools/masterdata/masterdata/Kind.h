#pragma once

#include "masterdata/Column.h"
#include "masterdata/Reference.h"
#include "masterdata/Texts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace masterdata {

// One kind of master data, as import, export and template all read it: one table,
// its columns in the file's order, its key, and the rows of other kinds it names.
struct Kind {
    QString name;        // as the command line names it: "materials"
    QString table;       // schema.table: "talvo_mat.material"
    Texts subject;       // one row, %1... its key values: "o grupo %2 da família %1"
    QStringList key;     // the key's columns
    QList<Column> columns;
    QList<Reference> references;

    int columnIndex(const QString& column) const;  // -1 when the kind has none
    QList<int> keyIndexes() const;
    QList<int> indexesOf(const QStringList& columnNames) const;
    // The subject of the row whose key holds these values, in the language.
    QString subjectOf(const QVariantList& keyValues, int language) const;
};

} // namespace masterdata
