#pragma once

#include "report/BandKind.h"
#include "report/ReportItem.h"

#include <QColor>
#include <functional>
#include <memory>
#include <vector>

namespace report {

// A horizontal strip of the page holding items placed relative to its top-left
// corner, as wide as the page inside its margins. Its height is its design
// height, or more when a stretching memo needs more.
class Band {
public:
    explicit Band(BandKind kind);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return m_kind; }
    qreal height() const { return m_heightMm; }
    void setHeight(qreal mm) { m_heightMm = mm; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }  // off: never printed
    const QColor& backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color) { m_background = color; }  // invalid: none

    // Creates an item in this band: band.add<Label>("Empresa", QRectF(0, 0, 20, 5)).
    template <class T, class... Args>
    T& add(Args&&... args)
    {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *item;
        m_items.push_back(std::move(item));
        return ref;
    }
    void addItem(std::unique_ptr<ReportItem> item);
    void removeItem(const ReportItem* item);
    const std::vector<std::unique_ptr<ReportItem>>& items() const { return m_items; }
    ReportItem* findItem(const QString& name) const;
    // Right edge (millimetres) of the rightmost item; 0 when the band is empty.
    qreal rightmostEdge() const;

    // Runs before each printing of the band (for a detail band: once per row),
    // after the report's current row has been set. printBand starts true; setting
    // it false skips this one printing. The event may change the band and its
    // items; the changes show in this printing and the following ones.
    std::function<void(Band& band, bool& printBand)> beforePrint;

private:
    BandKind m_kind;
    qreal m_heightMm = 0;
    bool m_visible = true;
    QColor m_background;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};

} // namespace report
