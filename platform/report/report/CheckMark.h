#pragma once

#include "report/ReportItem.h"

#include <QColor>
#include <QVariant>

namespace report {

// A small box, ticked or not. Bound to a column (setDataField) it is ticked when
// the row's value equals the checked value (numbers compared as numbers, so 1,
// 1.0 and "1" agree); unbound it shows setChecked, which before-print events set.
class CheckMark : public ReportItem {
public:
    explicit CheckMark(const QRectF& geometryMm);

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    const QString& fieldName() const { return m_fieldName; }
    const QVariant& checkedValue() const { return m_checkedValue; }
    void setDataField(const QString& fieldName, const QVariant& checkedValue);
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    std::unique_ptr<ReportItem> clone() const override;
    void prepare(const RecordContext& record, const DeviceMetrics& metrics) override;
    void paint(PaintContext& context) const override;

    static bool sameValue(const QVariant& a, const QVariant& b);

private:
    bool m_checked = false;
    QString m_fieldName;
    QVariant m_checkedValue;
    QColor m_color = Qt::black;
};

} // namespace report
