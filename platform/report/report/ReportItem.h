#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <memory>

namespace report {

class DeviceMetrics;
class RecordContext;
struct PaintContext;

// Something printed in a band, placed in millimetres relative to the band's
// top-left corner.
//
// Printing works on copies: for every band printed, the layout pass clones the
// band's visible items, lets each clone take its content for the row being
// printed (prepare) and keeps the clones for the painting pass. Changes made to
// the items by before-print events therefore affect exactly the bands printed
// after them, and painting never runs user code.
class ReportItem {
public:
    explicit ReportItem(const QRectF& geometryMm);
    virtual ~ReportItem();

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QRectF& geometry() const { return m_geometry; }
    void setGeometry(const QRectF& geometryMm) { m_geometry = geometryMm; }
    void setHeight(qreal mm) { m_geometry.setHeight(mm); }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Grows with its band when the band stretches (frames, vertical rules).
    bool stretchesWithBand() const { return m_stretchWithBand; }
    void setStretchWithBand(bool on) { m_stretchWithBand = on; }

    virtual std::unique_ptr<ReportItem> clone() const = 0;
    // Takes the content for the row being printed and measures it.
    virtual void prepare(const RecordContext& record, const DeviceMetrics& metrics);
    // Height the prepared item needs (millimetres); more than its design height
    // only for items that stretch.
    virtual qreal requiredHeight() const { return m_geometry.height(); }
    // Offsets (millimetres, from the item's top) where the prepared item may be
    // cut between two pages, for bands taller than a page.
    virtual QList<qreal> breakOffsets() const { return {}; }
    // Whether the item prints on the part [topMm, bottomMm) of its band that a
    // page shows when the band is cut between pages. Text prints once, on the
    // page where it starts: clipped text would still be found in the PDF.
    virtual bool printsWithin(qreal topMm, qreal bottomMm) const;
    virtual void paint(PaintContext& context) const = 0;

protected:
    ReportItem(const ReportItem&) = default;
    ReportItem& operator=(const ReportItem&) = default;

private:
    QString m_name;
    QRectF m_geometry;
    bool m_visible = true;
    bool m_stretchWithBand = false;
};

} // namespace report
