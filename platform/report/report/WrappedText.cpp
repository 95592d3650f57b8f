/*
 * Breaks text into lines for a given width, measuring in the device's pixels and returning
 * positions in millimetres. wrap first unifies the line breaks, then lets QTextLayout fill one
 * line after another; height reads the total from the last line.
 */
#include "report/WrappedText.h"

#include "report/DeviceMetrics.h"

#include <QTextLayout>

namespace report {

namespace {

QString withLineSeparators(QString text)
{
    // The pair goes first; otherwise \r\n would turn into two breaks and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // QTextLayout breaks lines at this character, not at \n.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

QString lineText(const QString& text, const QTextLine& line)
{
    QString s = text.mid(line.textStart(), line.textLength());
    // A line's range can include its trailing spaces and the separator that ended it; neither
    // belongs in the painted text.
    while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar::LineSeparator))
        s.chop(1);
    return s;
}

} // namespace

QList<WrappedText::Line> WrappedText::wrap(const QString& text, const QFont& font, qreal widthMm,
                                           const DeviceMetrics& metrics)
{
    QList<Line> lines;
    if (text.isEmpty())
        return lines;
    const QString prepared = withLineSeparators(text);
    QTextLayout layout(prepared, font, const_cast<QPaintDevice*>(metrics.device()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal widthPx = metrics.toPixelsX(widthMm);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        line.setPosition(QPointF(0, y));
        // Offsets are taken from prepared, not text, since replacing \r\n shortens the string.
        lines.append({lineText(prepared, line), metrics.toMmY(y), metrics.toMmY(line.height())});
        y += line.height();
    }
    layout.endLayout();
    return lines;
}

qreal WrappedText::height(const QList<Line>& lines)
{
    // Lines are stacked from 0 without gaps, so the last line's bottom is the total height.
    return lines.isEmpty() ? 0 : lines.back().topMm + lines.back().heightMm;
}

} // namespace report
