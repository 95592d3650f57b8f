#include "grid/CellTextCache.h"

#include <algorithm>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>

namespace grid {

namespace {

QString singleLine(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

const QStaticText& CellTextCache::line(const QString& text, const QFont& font, int width)
{
    QFont& known = m_fonts[font.bold() ? 1 : 0];
    if (!(font == known) || m_lines.size() >= kMaximumLines) {
        m_lines.clear();
        known = font;
    }
    const Key key{text, width, font.bold()};
    auto found = m_lines.constFind(key);
    if (found == m_lines.constEnd())
        found = m_lines.insert(key, layOut(text, font, width));
    return *found;
}

// Shaped once when the text fits, which most cells' texts do; when it does not,
// only as much of it as the cell could show is shaped, twice: a description or a
// note of a thousand characters in a cell of two hundred pixels costs no more
// than one of a hundred.
QStaticText CellTextCache::layOut(const QString& text, const QFont& font, int width) const
{
    const QString single = singleLine(text);
    const qsizetype head = headLength(font, width);
    if (single.size() > head) {
        QStaticText start = prepared(single.left(head), font);
        if (start.size().width() > width)
            return prepared(elided(start.text(), font, width), font);
    }
    QStaticText line = prepared(single, font);
    if (line.size().width() <= width)
        return line;
    return prepared(elided(single, font, width), font);
}

// Twice as many characters as the cell holds of the font's average ones: more
// than enough to overflow it, unless most of them are narrow, and then the
// whole text is shaped after all.
qsizetype CellTextCache::headLength(const QFont& font, int width)
{
    const qreal average = std::max<qreal>(1, QFontMetricsF(font).averageCharWidth());
    return qsizetype(2 * width / average) + 16;
}

QStaticText CellTextCache::prepared(const QString& text, const QFont& font)
{
    QStaticText line(text);
    line.setTextFormat(Qt::PlainText);
    line.prepare(QTransform(), font);
    return line;
}

QString CellTextCache::elided(const QString& text, const QFont& font, int width)
{
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width, Qt::TextSingleLine);
}

// Where QPainter::drawText(rect, alignment | Qt::AlignVCenter) puts the line: its
// baseline an ascent below a box of the font's height centred in the cell.
void CellTextCache::draw(QPainter* painter, const QRect& rect, Qt::Alignment alignment, const QStaticText& line)
{
    const qreal width = line.size().width();
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x += rect.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x += (rect.width() - width) / 2;
    const qreal height = QFontMetricsF(painter->font()).height();
    const qreal y = rect.top() + (rect.height() - height) / 2;
    if (height > rect.height())
        painter->setClipRect(rect, Qt::IntersectClip);
    painter->drawStaticText(QPointF(x, y), line);
}

} // namespace grid
