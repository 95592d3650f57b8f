#pragma once

#include "report/TextItem.h"
#include "report/WrappedText.h"

namespace report {

// Word-wrapped text, fixed or taken from a column of the row being printed.
// A stretching memo (the default) grows downwards with its text and its band
// grows with it; a band taller than a page is cut between two lines of text.
// A memo that does not stretch cuts its text at the bottom of its box.
class Memo : public TextItem {
public:
    explicit Memo(const QRectF& geometryMm);

    const QString& text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    const QString& fieldName() const { return m_fieldName; }
    void setFieldName(const QString& fieldName) { m_fieldName = fieldName; }  // "" = fixed text
    bool stretches() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    std::unique_ptr<ReportItem> clone() const override;
    void prepare(const RecordContext& record, const DeviceMetrics& metrics) override;
    QList<qreal> breakOffsets() const override;
    bool printsWithin(qreal topMm, qreal bottomMm) const override;
    void paint(PaintContext& context) const override;

protected:
    QString textToPaint(const PaintContext& context) const override;

private:
    QString m_text;
    QString m_fieldName;
    bool m_stretch = true;
    QList<WrappedText::Line> m_lines;
};

} // namespace report
