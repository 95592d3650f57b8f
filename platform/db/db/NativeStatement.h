#pragma once

#include "db/FieldType.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

class Param;
class RowWriter;

// A prepared statement. bind() takes the parameter by its name as written in the
// SQL (without the colon, any case). step() moves to the next row; values are read
// from the current row. Values come back typed as in Field.h (dates as QDateTime
// when the column's type is DateTime; Julian REALs are converted by the driver).
class NativeStatement {
public:
    virtual ~NativeStatement() = default;
    virtual QStringList parameterNames() const = 0;  // distinct, in order of first use
    // The statement as the backend runs it (after the dialect adapter), for logs and
    // error reports; a secret the text carries (a role's password) is masked.
    virtual QString sentText() const = 0;
    virtual void bind(const Param& param) = 0;
    virtual void execute() = 0;        // runs to completion (no rows expected)
    virtual bool step() = 0;           // true when a row is available
    virtual int rowsAffected() const = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual FieldType columnType(int column) const = 0;  // Unknown for computed columns
    virtual int columnSize(int column) const = 0;        // declared text width, 0 when unknown
    virtual QVariant value(int column, FieldType asType) const = 0;
    // The current row into the row store, each column read as its type; the same
    // values as value() gives. Drivers replace it to skip the QVariant on the way.
    virtual void readRow(RowWriter& row, const std::vector<FieldType>& asTypes) const;
};

} // namespace db
