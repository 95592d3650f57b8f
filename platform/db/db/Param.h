#pragma once

#include "db/FieldType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// A named statement parameter. The value travels bound, never as SQL text.
// A null value is an invalid QVariant.
class Param {
public:
    explicit Param(const QString& name) : m_name(name) {}

    const QString& name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return !m_value.isValid() || m_value.isNull(); }

    void setAsFloat(double v);
    void setAsInteger(qint64 v);
    void setAsString(const QString& v);
    void setAsDateTime(const QDateTime& v);
    void setAsBlob(const QByteArray& v);
    void setAsMemo(const QString& v);
    // Typed from the variant: int/long -> Integer, double -> Float, QString -> Text,
    // QDateTime/QDate -> DateTime, QByteArray -> Blob, invalid -> null.
    void setValue(const QVariant& v);
    void clear();  // null; keeps the declared type
    void setDataType(FieldType type) { m_type = type; }  // declares the type of a null value
    // The value converted to the given type (null stays null, typed).
    void setTypedValue(const QVariant& v, FieldType type);

    QString asString() const;
    double asFloat() const;

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

} // namespace db
