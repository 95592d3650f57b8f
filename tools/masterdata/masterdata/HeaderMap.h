#pragma once

#include "masterdata/Kind.h"
#include "masterdata/Refusal.h"

#include "sheet/Row.h"

#include <QList>

namespace masterdata {

// Which of a kind's columns each column of a file holds, read from the file's first
// row. A header may be in any of the three languages (a Spanish file loads in a
// Portuguese session), in any order, in any case, with or without accents. Every
// column of the kind must be there once; a header the kind does not know is refused
// (it would otherwise be dropped without a word), and so is a value under a column
// without a header.
class HeaderMap {
public:
    static HeaderMap read(const sheet::Row& header, const Kind& kind, int language);

    bool ok() const { return m_refusals.isEmpty(); }
    const QList<Refusal>& refusals() const { return m_refusals; }
    // The kind's column that file column holds; -1 for a column without a header.
    int columnAt(int fileColumn) const { return fileColumn < m_columns.size() ? m_columns.at(fileColumn) : -1; }
    int fileColumns() const { return int(m_columns.size()); }
    // The file column holding the kind's column.
    int fileColumnOf(int kindColumn) const { return m_fileColumns.at(kindColumn); }
    // The kind's column as the file names it, for refusals.
    const QString& headerOf(int kindColumn) const { return m_headers.at(kindColumn); }

    // A header compared as a user means it: "Código_Família " is CODIGO_FAMILIA.
    static QString normalized(const QString& header);

private:
    QList<int> m_columns;      // per file column
    QList<int> m_fileColumns;  // per kind column
    QStringList m_headers;     // per kind column
    QList<Refusal> m_refusals;
};

} // namespace masterdata
