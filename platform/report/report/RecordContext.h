#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Query;
}

namespace report {

// The row of the report's dataset that the band being laid out stands for.
// Rows are read with Query::valueAt, so printing never moves the dataset's
// current record nor fires its scroll events. recNo 0 means "no row" (no
// dataset, or an empty one): data-bound items then print nothing.
class RecordContext {
public:
    db::Query* dataSet() const { return m_dataSet; }
    void setDataSet(db::Query* dataSet) { m_dataSet = dataSet; }
    int recNo() const { return m_recNo; }
    void setRecNo(int recNo) { m_recNo = recNo; }
    bool hasRow() const { return m_dataSet && m_recNo > 0; }

    // The value of a column in the current row; null when there is no row.
    // An unknown field name is a DbError (NotFound) naming it.
    QVariant value(const QString& fieldName) const;
    // The column's text with the field's own display format.
    QString displayText(const QString& fieldName) const;
    // The column's text with the given picture format (numbers and dates);
    // an empty format means the field's own display format.
    QString formattedText(const QString& fieldName, const QString& displayFormat) const;

private:
    int fieldIndex(const QString& fieldName) const;

    db::Query* m_dataSet = nullptr;
    int m_recNo = 0;
};

} // namespace report
