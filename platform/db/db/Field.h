#pragma once

#include "db/Decimal.h"
#include "db/FieldType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {

class Query;

// A typed column of a query's current record. Values are QVariants: null is an
// invalid QVariant; Integer -> qint64, Float -> double, Text/Memo -> QString,
// DateTime -> QDateTime, Blob -> QByteArray. Setting a value needs the query in
// edit or insert state (DbError otherwise) and tells the query's data sources.
class Field {
public:
    Field(Query& query, int index, const QString& name, FieldType type);

    Query& query() const { return m_query; }
    int index() const { return m_index; }
    const QString& fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    bool isBlob() const { return m_type == FieldType::Blob || m_type == FieldType::Memo; }

    QVariant value() const;
    QVariant oldValue() const;  // the value the record had when it was read (null for an inserted row)
    bool isNull() const;

    QString asString() const;   // null -> ""; dates with the short date format (and time when not midnight)
    double asFloat() const;     // null -> 0; text converted, DbError when it is not a number
    qint64 asInteger() const;
    // A number as the decimal it stands for (see Decimal.h): add, subtract and
    // multiply these, never asFloat(), where money or quantities are summed.
    // null -> 0; text converted, DbError when it is not a number.
    Decimal asDecimal() const;
    QDateTime asDateTime() const;  // null -> invalid; a number is read as a Julian day
    QByteArray asBytes() const;
    bool asBoolean() const;

    // Text shown by data-aware controls: the display format applied (see Format.h).
    QString displayText() const;
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }
    int size() const { return m_size; }         // characters, for text fields with a known width
    void setSize(int size) { m_size = size; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void setValue(const QVariant& value);   // converted to the field's type
    void setAsString(const QString& text);  // parsed by type; "" -> null; DbError when not convertible
    void setAsFloat(double v);
    void setAsInteger(qint64 v);
    void setAsDecimal(const Decimal& v);  // kept as a whole number when whole, else as its 15 significant digits
    void setAsDateTime(const QDateTime& v);
    void setAsBytes(const QByteArray& v);
    void clear();

    // Large-object fields: set when the value was changed since the record was read.
    bool isModified() const;

    // Run before a new value is stored (may throw to refuse it) and after it is stored.
    std::function<void(Field&)> onValidate;
    std::function<void(Field&)> onChange;

private:
    friend class QueryPrivate;  // re-binds a kept field to the columns of a reopened query
    Query& m_query;
    int m_index;
    QString m_name;
    FieldType m_type;
    QString m_displayFormat;
    int m_size = 0;
    bool m_readOnly = false;
};

} // namespace db
