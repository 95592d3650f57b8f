#pragma once

#include "report/TextItem.h"

namespace report {

// Fixed text; before-print events may change it for the bands printed after.
class Label : public TextItem {
public:
    Label(const QString& text, const QRectF& geometryMm);

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    std::unique_ptr<ReportItem> clone() const override;

protected:
    QString textToPaint(const PaintContext& context) const override;

private:
    QString m_text;
};

} // namespace report
