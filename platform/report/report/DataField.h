#pragma once

#include "report/TextItem.h"

namespace report {

// The value of a column of the report's dataset in the row being printed,
// formatted with the item's display format (numbers "#,##0.00", dates
// "dd/mm/yyyy") or, when it has none, with the field's own.
class DataField : public TextItem {
public:
    DataField(const QString& fieldName, const QRectF& geometryMm);

    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& fieldName) { m_fieldName = fieldName; }
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format) { m_displayFormat = format; }

    std::unique_ptr<ReportItem> clone() const override;
    void prepare(const RecordContext& record, const DeviceMetrics& metrics) override;

protected:
    QString textToPaint(const PaintContext& context) const override;

private:
    QString m_fieldName;
    QString m_displayFormat;
    QString m_preparedText;
};

} // namespace report
