#pragma once

#include "report/ReportItem.h"

#include <QColor>
#include <QFont>

namespace report {

// An item that prints one line of text in its box: font, colour, optional
// background, alignment (horizontal and vertical Qt flags). Text wider than the
// box is cut at the box's edges, as a printed form would.
class TextItem : public ReportItem {
public:
    explicit TextItem(const QRectF& geometryMm);

    // DejaVu Sans: installed everywhere the system runs and has every accented
    // letter the captions use, so PDF text stays searchable.
    static QFont defaultFont();

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    void setFontSize(qreal points) { m_font.setPointSizeF(points); }
    void setBold(bool on) { m_font.setBold(on); }
    void setItalic(bool on) { m_font.setItalic(on); }
    void setUnderline(bool on) { m_font.setUnderline(on); }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    const QColor& backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color) { m_background = color; }  // invalid: transparent

    bool printsWithin(qreal topMm, qreal bottomMm) const override;
    void paint(PaintContext& context) const override;

protected:
    // The font as printed: without ligatures, so that a search for "fiscal" in
    // the PDF finds the word (a ligature glyph would read as U+FB01).
    QFont printFont() const;
    virtual QString textToPaint(const PaintContext& context) const = 0;
    void paintBackground(PaintContext& context) const;

private:
    QFont m_font = defaultFont();
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor m_color = Qt::black;
    QColor m_background;
};

} // namespace report
