/*
 * Turns a column's value into text in prepare() and keeps that text, so that painting needs
 * neither the dataset nor the row.
 */
#include "report/DataField.h"

#include "report/RecordContext.h"

namespace report {

DataField::DataField(const QString& fieldName, const QRectF& geometryMm)
    : TextItem(geometryMm)
    , m_fieldName(fieldName)
{
}

std::unique_ptr<ReportItem> DataField::clone() const
{
    return std::make_unique<DataField>(*this);
}

void DataField::prepare(const RecordContext& record, const DeviceMetrics&)
{
    m_preparedText = record.formattedText(m_fieldName, m_displayFormat);
}

QString DataField::textToPaint(const PaintContext&) const
{
    return m_preparedText;
}

} // namespace report
