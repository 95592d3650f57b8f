#pragma once

#include "masterdata/HeaderMap.h"
#include "masterdata/Kind.h"
#include "masterdata/Refusal.h"

#include "sheet/Row.h"

#include <QList>
#include <QVariantList>

namespace masterdata {

// The typed values of one row of a kind's file, one per column of the kind (null
// for an empty optional cell), or the refusals of its cells, every one of them:
// values the column cannot hold (a code too long, more decimals than it keeps, a
// text longer than its size, a letter it does not know, a date that does not
// exist), cells a spreadsheet computed or merged, and values under no header.
class RowParser {
public:
    RowParser(const Kind& kind, const HeaderMap& header, int language);

    // False when a cell is refused (the refusals are appended); `parsed` says which
    // columns' values could be read.
    bool parse(const sheet::Row& row, QVariantList& values, QList<bool>& parsed, QList<Refusal>& refusals) const;
    // One cell of a column, as the template's example row and the checks use it.
    bool parseCell(int kindColumn, const sheet::Cell& cell, QVariant& value, QString& why) const;

    // A blank row (every cell empty) is not a row of data.
    static bool isBlank(const sheet::Row& row);
    // A column as a spreadsheet letters it: 0 -> A, 26 -> AA.
    static QString columnLetters(int fileColumn);

private:
    bool cellIsPlain(const sheet::Cell& cell, QString& why) const;
    bool parseValue(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const;
    bool parseCode(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const;
    bool parseDecimal(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const;
    bool parseText(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const;
    bool parseLetter(const Column& column, const sheet::Cell& cell, QVariant& value, QString& why) const;
    bool parseDate(const sheet::Cell& cell, QVariant& value, QString& why) const;

    const Kind& m_kind;
    const HeaderMap& m_header;
    int m_language;
};

} // namespace masterdata
