#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPainter;
class QRect;

namespace grid {

// The one line of text a cell shows, laid out once and drawn from then on.
//
// Laying out a cell's text (shaping it into glyphs) is most of what painting a
// grid costs, and a grid paints the same cells again and again: on showing, on
// every move of the current record, on every scroll back. Drawn as
// QPainter::drawText(rect, Qt::TextSingleLine) would draw it: line breaks read as
// spaces, elided at the right when wider than the cell.
class CellTextCache {
public:
    // The line for a cell width wide, laid out in the painter's current font.
    const QStaticText& line(const QString& text, const QFont& font, int width);
    void clear() { m_lines.clear(); }
    // Drawn in rect where drawText(rect, alignment | Qt::AlignVCenter) would draw it.
    static void draw(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QStaticText& line);

private:
    struct Key {
        QString text;
        int width = 0;
        bool bold = false;
        bool operator==(const Key& other) const
        {
            return width == other.width && bold == other.bold && text == other.text;
        }
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.text, key.width, key.bold); }

    QStaticText layOut(const QString& text, const QFont& font, int width) const;
    static qsizetype headLength(const QFont& font, int width);
    static QStaticText prepared(const QString& text, const QFont& font);
    static QString elided(const QString& text, const QFont& font, int width);

    // A grid shows a few hundred cells at a time; past this many lines (columns
    // resized again and again, long scrolls) the cache starts anew.
    static constexpr int kMaximumLines = 4096;

    // The lines' fonts, regular and bold: a cell in another font starts the cache anew.
    QFont m_fonts[2];
    QHash<Key, QStaticText> m_lines;
};

} // namespace grid
